/*
 * Keeps what is known of an extraction folder's copies and of the archive's last listing, behind
 * one mutex per folder. SaveRecord writes this to the record file through ZQCopyRecord whenever it
 * is marked unsaved. Describe, NoteCopy, ForgetCopy, RenameExtracted and NoteSaved only mark it
 * unsaved, while AddUsers, RemoveUsers and SetWriting save at once. The destructor deletes the
 * folder inline, or, after DeleteInBackground(true) has started a FolderRemover, hands it to that
 * thread, which works through folders in the order they came. DeleteInBackground(false) drains
 * that thread and stops it.
 */
#include "filelist/virtual/ZQExtractionFolder.h"

#include "filelist/virtual/ZQCopyRecord.h"
#include "platform/FileApi.h"
#include "platform/OwnRenames.h"
#include "platform/ProcessApi.h"
#include "workers/ZQWorkThread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>

// One folder's state, guarded by the folder's m_lock; it is kept apart so that the FolderRemover
// can take it over and let it go on its own thread.
struct ZQExtractionRecords {
    std::map<std::string, ZQTakenOutCopy> copies;
    // Set by NoteCopy when a copy goes into an empty copies map; 0 until then.
    std::uint64_t renameMark = 0;
    // Member name to the write time of the copy whose change was kept elsewhere; written to the
    // record as that copy's saved value.
    std::map<std::string, std::uint64_t> saved;
    ZQArchiveStamp listed;
    // The last listing in archive order, used up by GetListing when it builds listing; listing is
    // null until then and again after each KeepListing.
    ZQListedMembers unordered;
    std::shared_ptr<const ZQMemberListing> listing;
    // What the record file says besides the copies.
    std::string shown;
    std::string file;
    // Count of this process's writes of the archive still under way; the record names a writer
    // while it is above zero.
    int writing = 0;
    std::vector<std::string> users;
    // The record file differs from what is known, and whether there is one.
    bool unsaved = false;
    // The destructor deletes a record file only when this is set.
    bool recorded = false;
};

namespace {

// Deletes the folders handed to it, and lets go of their records, one
// after the other, on a thread of its own, until it is told to finish:
// then it deletes what is left and ends. It is no registered worker, so it
// never holds up closing the program; the program waits for it on its way
// out instead.
class FolderRemover final : public ZQWorkThread {
public:
    FolderRemover() : ZQWorkThread("ZQExtractionFolder remover") {}

    /// `folder` may be null: only the records go. `record`, when not
    /// empty, is the record file, removed once the folder is gone.
    void Add(std::unique_ptr<ZQTempDir> folder, std::unique_ptr<ZQExtractionRecords> records, std::string record)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_folders.push_back({std::move(folder), std::move(records), std::move(record)});
        }
        m_added.notify_one();
    }

    /// Returns once every folder handed over is deleted and the thread has ended.
    void Finish()
    {
        RequestStop();
        {
            // Taking m_lock after the stop request leaves Run in one of two places. Either it has
            // not yet checked its predicate and will see the request, or it is already waiting and
            // gets the notify. Without this, the notify could fall between check and wait, and the
            // thread would sleep for good.
            std::lock_guard<std::mutex> hold(m_lock);
        }
        m_added.notify_one();
        StopAndWait();
    }

protected:
    bool Run() override
    {
        while (true) {
            Leftover next;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_added.wait(hold, [this] { return !m_folders.empty() || StopRequested(); });
                // Run returns only once the queue is empty, so every folder handed over before the
                // stop is still deleted.
                if (m_folders.empty())
                    return true;
                next = std::move(m_folders.front());
                m_folders.pop_front();
            }
            // The folder's destructor deletes it with everything in it;
            // the record goes after it, so that a crash halfway still
            // finds a folder with its record.
            next.folder.reset();
            next.records.reset();
            if (!next.record.empty())
                plat::DeleteFile(next.record);
        }
    }

private:
    struct Leftover {
        std::unique_ptr<ZQTempDir> folder;
        std::unique_ptr<ZQExtractionRecords> records;
        std::string record;
    };

    std::mutex m_lock;
    std::condition_variable m_added;
    std::deque<Leftover> m_folders;
};

std::mutex g_removerLock;
// The running remover while folders are deleted in the background.
ZQWorkThreadRef g_remover;

// "docs" ⇒ true for "docs" and "docs\a.txt", false for "docs2\a.txt".
bool IsOrInside(const std::string& name, const std::string& folder)
{
    return name.starts_with(folder) && (name.size() == folder.size() || name[folder.size()] == '\\');
}

}  // namespace

std::optional<ZQFileState> FileStateOf(const std::string& path)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    // A directory at the path counts as no file.
    if (!plat::GetFileAttributesEx(path, &data) || (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    // The high and low halves make one 64-bit value: high 1 and low 5 give 4294967301.
    const std::uint64_t written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                  data.ftLastWriteTime.dwLowDateTime;
    return ZQFileState{written, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

ZQExtractionFolder::ZQExtractionFolder()
    : m_folder(std::make_unique<ZQTempDir>()), m_records(std::make_unique<ZQExtractionRecords>())
{
}

ZQExtractionFolder::~ZQExtractionFolder()
{
    // A kept folder stays on disk, so its record is brought up to date once more for a later
    // start.
    if (m_kept)
        SaveRecord();
    // record is set only for a folder that is not kept and has had a record file written.
    const std::string record =
        m_kept || !m_records->recorded ? std::string() : ZQCopyRecord::PathFor(GetPath().GetText());
    {
        std::lock_guard<std::mutex> hold(g_removerLock);
        if (g_remover) {
            // Most folder objects never extract anything (snapshots and
            // clones make a folder before they take over another's): an
            // empty one goes here.
            const bool gone = m_kept || GetPath().IsEmpty() || plat::RemoveDirectory(GetPath());
            if (gone && !record.empty())
                plat::DeleteFile(record);
            // The records of thousands of copies take a while to let go of, too.
            static_cast<FolderRemover*>(g_remover.Get())
                ->Add(gone ? nullptr : std::move(m_folder), std::move(m_records), gone ? std::string() : record);
            return;
        }
    }
    // Without a remover, resetting m_folder runs its destructor here on the calling thread, and
    // the record file goes after it.
    m_folder.reset();
    if (!record.empty())
        plat::DeleteFile(record);
}

void ZQExtractionFolder::DeleteInBackground(bool background)
{
    ZQWorkThreadRef finishing;
    {
        std::lock_guard<std::mutex> hold(g_removerLock);
        // A remover already running makes true do nothing. When Start fails, g_remover stays empty
        // and destructors keep deleting inline.
        if (background && !g_remover) {
            auto* remover = new FolderRemover;
            ZQWorkThreadRef ref = remover->GetSelfRef();
            if (remover->Start()) {
                g_remover = ref;
            } else {
                ref.Reset();
                delete remover;
            }
        } else if (!background) {
            // g_remover is taken out under the lock, so later destructors delete inline. Finish
            // runs after the lock is released, so those destructors are not held up while the
            // queue drains.
            finishing = std::move(g_remover);
        }
    }
    if (finishing)
        static_cast<FolderRemover*>(finishing.Get())->Finish();
}

void ZQExtractionFolder::Keep()
{
    m_kept = true;
    m_folder->Keep();
}

void ZQExtractionFolder::AddUsers(const std::vector<std::string>& programs)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Programs are appended as given, duplicates included; RemoveUsers erases one occurrence
        // for each key it is given.
        m_records->users.insert(m_records->users.end(), programs.begin(), programs.end());
        m_records->unsaved = true;
    }
    SaveRecord();
}

void ZQExtractionFolder::RemoveUsers(const std::vector<std::string>& programs)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::string>& users = m_records->users;
        for (const std::string& program : programs) {
            if (const auto found = std::find(users.begin(), users.end(), program); found != users.end())
                users.erase(found);
        }
        m_records->unsaved = true;
    }
    SaveRecord();
}

void ZQExtractionFolder::Describe(const std::string& shown, const std::string& file)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // An unchanged description leaves unsaved alone, so repeated calls do not rewrite the record;
    // a change is written only by the next SaveRecord.
    if (m_records->shown == shown && m_records->file == file)
        return;
    m_records->shown = shown;
    m_records->file = file;
    m_records->unsaved = true;
}

bool ZQExtractionFolder::SaveRecord()
{
    // m_lock is held through the file write, so each file matches one state of the records and two
    // saves never interleave.
    std::lock_guard<std::mutex> hold(m_lock);
    ZQExtractionRecords& records = *m_records;
    // With no folder path there is no record path; true reports that there is nothing to do.
    if (!records.unsaved || GetPath().IsEmpty())
        return true;
    const std::string path = ZQCopyRecord::PathFor(GetPath().GetText());
    // With no copies, no write under way and no users, the record has nothing to say, so an
    // existing file is deleted. When deleting fails, false is returned with unsaved still set, so
    // the next save tries again.
    if (records.copies.empty() && records.writing == 0 && records.users.empty()) {
        if (records.recorded && !plat::DeleteFile(path))
            return false;
        records.recorded = false;
        records.unsaved = false;
        return true;
    }
    ZQCopyRecord record;
    record.owner = plat::GetProcessKey(0);
    record.archive = records.shown;
    record.file = records.file;
    // owner and writer both carry GetProcessKey(0); writer is empty while no write is under way.
    record.writer = records.writing > 0 ? record.owner : std::string();
    record.users = records.users;
    for (const auto& [name, copy] : records.copies) {
        const auto saved = records.saved.find(name);
        // A copy without a saved entry is written with 0, which the record reads as none.
        record.copies.push_back({name, copy.copy, saved == records.saved.end() ? 0 : saved->second});
    }
    // On failure unsaved stays set, so a later SaveRecord writes again.
    if (!plat::ReplaceFileContents(path, record.Format()))
        return false;
    records.recorded = true;
    records.unsaved = false;
    return true;
}

void ZQExtractionFolder::SetWriting(bool writing)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Nested writes count up and down: two nested writes leave 2, and the record names a
        // writer until both have called SetWriting(false).
        m_records->writing += writing ? 1 : -1;
        m_records->unsaved = true;
    }
    SaveRecord();
}

std::map<std::string, ZQTakenOutCopy> ZQExtractionFolder::GetCopies() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_records->copies;
}

void ZQExtractionFolder::NoteCopy(const std::string& member, const ZQTakenOutCopy& copy)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The mark is taken only when a copy goes into an empty map, so it stands for the oldest copy
    // present; noting over an existing copy keeps the mark.
    if (m_records->copies.empty())
        m_records->renameMark = plat::GetOwnRenameMark();
    m_records->copies[member] = copy;
    m_records->unsaved = true;
}

void ZQExtractionFolder::CarryCopies(const ZQMemberListing& members, const ZQArchiveStamp& to)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [name, copy] : m_records->copies) {
        const auto listed = members.find(name);
        // A copy is carried only when its member is listed once, as a file, with the state it had
        // when taken out. A member held twice, turned into a folder or changed keeps the old
        // stamp, so its change never goes into the new file. Archive stamps are not in the record
        // file, so nothing is marked unsaved here or in FollowRename.
        if (copy.member && listed != members.end() && !listed->second.directory && listed->second.holders == 1 &&
            listed->second.state == *copy.member)
            copy.archive = to;
    }
}

void ZQExtractionFolder::FollowRename(const ZQArchiveStamp& from, const ZQArchiveStamp& to)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [name, copy] : m_records->copies) {
        if (copy.archive == from)
            copy.archive = to;
    }
}

std::uint64_t ZQExtractionFolder::GetRenameMark() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_records->renameMark;
}

void ZQExtractionFolder::ForgetCopy(const std::string& member)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_records->copies.erase(member);
    m_records->unsaved = true;
}

void ZQExtractionFolder::RenameExtracted(const std::string& member, const std::string& renamed)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::map<std::string, ZQTakenOutCopy>& copies = m_records->copies;
    std::map<std::string, ZQTakenOutCopy> carried;
    for (auto it = copies.begin(); it != copies.end();) {
        if (!IsOrInside(it->first, member)) {
            ++it;
            continue;
        }
        // Example: member "docs" renamed "papers" turns "docs\a.txt" into "papers\a.txt" and
        // "docs" into "papers", while "docs2\b.txt" stays in copies.
        carried[renamed + it->first.substr(member.size())] = it->second;
        it = copies.erase(it);
    }
    // merge moves each untouched entry across, except one whose name a renamed entry already took.
    // That one stays behind in the old map, which after the swap holds only such leftovers and is
    // destroyed on return.
    carried.merge(copies);
    copies.swap(carried);
    m_records->unsaved = true;
}

bool ZQExtractionFolder::IsSavedAlready(const std::string& member, std::uint64_t writeTime) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_records->saved.find(member);
    // Only the exact write time matches: a copy written again after its change was kept elsewhere
    // counts as not saved.
    return found != m_records->saved.end() && found->second == writeTime;
}

void ZQExtractionFolder::NoteSaved(const std::string& member, std::uint64_t writeTime)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_records->saved[member] = writeTime;
    m_records->unsaved = true;
}

std::shared_ptr<const ZQMemberListing> ZQExtractionFolder::GetListing(const ZQArchiveStamp& stamp)
{
    std::lock_guard<std::mutex> hold(m_lock);
    ZQExtractionRecords& records = *m_records;
    // A listing kept for any other stamp is never returned.
    if (!(stamp == records.listed))
        return nullptr;
    if (!records.listing) {
        auto listing = std::make_shared<ZQMemberListing>();
        // Names are moved out of unordered, which is cleared afterwards. A name met again keeps
        // the first entry's state and directory flag and only raises holders, so a name listed
        // twice gets holders 2.
        for (auto& [name, member] : records.unordered) {
            const auto [at, first] = listing->try_emplace(std::move(name), member);
            if (!first)
                ++at->second.holders;
        }
        records.unordered.clear();
        records.listing = std::move(listing);
    }
    // Callers share the built map, so a later KeepListing replaces it without touching the map
    // they hold.
    return records.listing;
}

void ZQExtractionFolder::KeepListing(const ZQArchiveStamp& stamp, ZQListedMembers members)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_records->listed = stamp;
    m_records->unordered = std::move(members);
    // Dropping the built map makes the next GetListing build one from the new members.
    m_records->listing.reset();
}
