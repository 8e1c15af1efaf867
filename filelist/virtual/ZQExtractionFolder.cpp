#include "filelist/virtual/ZQExtractionFolder.h"

#include "platform/FileApi.h"
#include "platform/OwnRenames.h"
#include "workers/ZQWorkThread.h"

#include <condition_variable>
#include <deque>

struct ZQExtractionRecords {
    std::map<std::string, ZQTakenOutCopy> copies;
    std::uint64_t renameMark = 0;
    std::map<std::string, std::uint64_t> saved;
    ZQArchiveStamp listed;
    ZQListedMembers unordered;
    std::shared_ptr<const ZQMemberListing> listing;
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

    /// `folder` may be null: only the records go.
    void Add(std::unique_ptr<ZQTempDir> folder, std::unique_ptr<ZQExtractionRecords> records)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_folders.emplace_back(std::move(folder), std::move(records));
        }
        m_added.notify_one();
    }

    /// Returns once every folder handed over is deleted and the thread has ended.
    void Finish()
    {
        RequestStop();
        {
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
                if (m_folders.empty())
                    return true;
                next = std::move(m_folders.front());
                m_folders.pop_front();
            }
            // The folder's destructor deletes it with everything in it.
            next = Leftover();
        }
    }

private:
    using Leftover = std::pair<std::unique_ptr<ZQTempDir>, std::unique_ptr<ZQExtractionRecords>>;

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

ZQExtractionFolder::ZQExtractionFolder()
    : m_folder(std::make_unique<ZQTempDir>()), m_records(std::make_unique<ZQExtractionRecords>())
{
}

ZQExtractionFolder::~ZQExtractionFolder()
{
    std::lock_guard<std::mutex> hold(g_removerLock);
    if (!g_remover)
        return;
    // Most folder objects never extract anything (snapshots and clones make
    // a folder before they take over another's): an empty one goes here.
    const bool gone = m_kept || GetPath().IsEmpty() || plat::RemoveDirectory(GetPath());
    // The records of thousands of copies take a while to let go of, too.
    static_cast<FolderRemover*>(g_remover.Get())->Add(gone ? nullptr : std::move(m_folder), std::move(m_records));
}

void ZQExtractionFolder::DeleteInBackground(bool background)
{
    ZQWorkThreadRef finishing;
    {
        std::lock_guard<std::mutex> hold(g_removerLock);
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

std::map<std::string, ZQTakenOutCopy> ZQExtractionFolder::GetCopies() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_records->copies;
}

void ZQExtractionFolder::NoteCopy(const std::string& member, const ZQTakenOutCopy& copy)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_records->copies.empty())
        m_records->renameMark = plat::GetOwnRenameMark();
    m_records->copies[member] = copy;
}

void ZQExtractionFolder::CarryCopies(const ZQMemberListing& members, const plat::FileIdentity& to)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [name, copy] : m_records->copies) {
        const auto listed = members.find(name);
        if (copy.member && listed != members.end() && !listed->second.directory && listed->second.holders == 1 &&
            listed->second.state == *copy.member)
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
        carried[renamed + it->first.substr(member.size())] = it->second;
        it = copies.erase(it);
    }
    carried.merge(copies);
    copies.swap(carried);
}

bool ZQExtractionFolder::IsSavedAlready(const std::string& member, std::uint64_t writeTime) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_records->saved.find(member);
    return found != m_records->saved.end() && found->second == writeTime;
}

void ZQExtractionFolder::NoteSaved(const std::string& member, std::uint64_t writeTime)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_records->saved[member] = writeTime;
}

std::shared_ptr<const ZQMemberListing> ZQExtractionFolder::GetListing(const ZQArchiveStamp& stamp)
{
    std::lock_guard<std::mutex> hold(m_lock);
    ZQExtractionRecords& records = *m_records;
    if (!(stamp == records.listed))
        return nullptr;
    if (!records.listing) {
        auto listing = std::make_shared<ZQMemberListing>();
        for (auto& [name, member] : records.unordered) {
            const auto [at, first] = listing->try_emplace(std::move(name), member);
            if (!first)
                ++at->second.holders;
        }
        records.unordered.clear();
        records.listing = std::move(listing);
    }
    return records.listing;
}

void ZQExtractionFolder::KeepListing(const ZQArchiveStamp& stamp, ZQListedMembers members)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_records->listed = stamp;
    m_records->unordered = std::move(members);
    m_records->listing.reset();
}
