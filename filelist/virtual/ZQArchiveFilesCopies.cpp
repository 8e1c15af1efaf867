// The archive folder's side of the life of its extracted copies: what was
// taken out and put back, which copies are stale or hold the user's
// changes, when they go back (the folder's close, or the end of the last
// program they were given), where they are kept when they cannot, and the
// record a later start reads. The copies themselves are the extraction
// folder's (ZQExtractionFolder); who else holds them is ZQCopyUsers', where
// changes are kept ZQKeptChanges', what a start finds ZQLeftoverCopies'.

#include "filelist/virtual/ZQArchiveFiles.h"

#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/virtual/ZQCopyUsers.h"
#include "filelist/virtual/ZQKeptChanges.h"
#include "filelist/virtual/detail/ZQMemberNames.h"
#include "platform/FileApi.h"
#include "platform/FileReplace.h"
#include "platform/FileStamp.h"
#include "platform/LastError.h"
#include "platform/OwnRenames.h"
#include "platform/VolumeApi.h"
#include "workers/ZQLaunchProcess.h"

#include <algorithm>
#include <optional>

using zqarchive::detail::ForEachAtOrInside;
using zqarchive::detail::HoldsOrInside;
using zqarchive::detail::StampOf;
using zqarchive::detail::Trimmed;

namespace {

// Whether `now` is the file `then` was, moved by a rename: only the change
// time moves with it.
bool IsRenamed(const ZQArchiveStamp& now, const ZQArchiveStamp& then)
{
    return now.identity == then.identity && now.size == then.size && now.writeTime == then.writeTime;
}

// Why a copy that changed was not put back, by what became of its member.
const char* WhyNotPutBack(ZQArchiveFiles::Stale stale)
{
    switch (stale) {
    case ZQArchiveFiles::Stale::kArchive:
        return "取り出した後で書庫ファイルが移動、削除または別のファイルに置き換えられたため、書庫には戻していません。";
    case ZQArchiveFiles::Stale::kShared:
        return "書庫の中に同じ名前のファイルが複数あり、どれに戻すか決められないため、書庫には戻していません。";
    default:
        return "取り出した後で書庫の中のファイルが置き換えられたか削除されたため、書庫には戻していません。";
    }
}

// The copies programs were given, held for them by a folder object of the
// archive of their own (NewKeeper), which puts the changes back when closed.
class CopiesInUse final : public ZQCopyUsers::Holder {
public:
    /// `programs`: the process keys the extraction folder's record names
    /// as its users, until they have ended.
    CopiesInUse(std::unique_ptr<ZQArchiveFiles> keeper, std::vector<std::string> lines,
                std::vector<std::string> programs)
        : m_keeper(std::move(keeper)), m_lines(std::move(lines)), m_programs(std::move(programs))
    {
        m_keeper->GetExtractionFolder()->AddUsers(m_programs);
    }

    void ProgramsEnded() override
    {
        m_keeper->Close();
        m_keeper->GetExtractionFolder()->RemoveUsers(m_programs);
    }
    void OutlivedBy(const std::vector<std::string>& programs) override
    {
        // What was saved so far goes back now; what is saved later is
        // found by the next start, once they have ended.
        m_keeper->Close();
        std::vector<std::string> ended;
        for (const std::string& program : m_programs) {
            if (std::find(programs.begin(), programs.end(), program) == programs.end())
                ended.push_back(program);
        }
        m_keeper->GetExtractionFolder()->RemoveUsers(ended);
        m_keeper->GetExtractionFolder()->Keep();
    }
    std::vector<std::string> Describe() const override { return m_lines; }
    std::string KeptIn() const override { return m_keeper->GetRealPath().GetText(); }

private:
    std::unique_ptr<ZQArchiveFiles> m_keeper;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_programs;
};

}  // namespace

void ZQArchiveFiles::WriteBack()
{
    // An archive opened from inside another one lies in that one's
    // extraction folder: a change goes back level by level, out to the
    // archive on disk, or stops, kept and told, where a level cannot take it.
    for (ZQArchiveFiles* level = this; level != nullptr;
         level = dynamic_cast<ZQArchiveFiles*>(level->GetParent().Get())) {
        level->FollowOwnRename();
        level->SettleAllCopies();
        if (!level->UpdateArchive()) {
            level->KeepUnwrittenChanges();
            return;
        }
    }
}

void ZQArchiveFiles::KeepUnwrittenChanges()
{
    std::string place;
    bool outOfRoom = false;
    {
        std::lock_guard<std::mutex> hold(m_folder->RepackLock());
        const std::vector<std::string> changed = ChangedMembers();
        outOfRoom = IsOutOfRoom(changed);
        place = KeepCopies(changed);
    }
    if (place.empty())
        return;
    const bool updatable = (GetCapabilities() & kRepackable) != 0;
    std::string why = updatable ? Trimmed(m_lastOutput) : "この形式の書庫はここでは書き換えられません。";
    // The library says only that it could not write the archive.
    if (updatable && outOfRoom)
        why += (why.empty() ? "" : "\n") + plat::FormatMessage(plat::ERROR_DISK_FULL);
    ZQKeptChanges::TellNotPutBack(ShownPath(), why, place);
}

bool ZQArchiveFiles::IsOutOfRoom(const std::vector<std::string>& changed) const
{
    // A rewrite needs room for the whole new archive beside the old one.
    std::uint64_t needed = GetFileSize64(GetArchivePath());
    for (const std::string& name : changed)
        needed += FileStateOf(ZQPath::Join(GetRealPath(), name)).value_or(ZQFileState{}).size;
    plat::ULONGLONG free = 0;
    return plat::GetDiskFreeSpaceEx(GetArchivePath().GetParent(), &free, nullptr, nullptr) && free < needed;
}

std::string ZQArchiveFiles::KeepCopies(const std::vector<std::string>& names)
{
    // Another folder object of the archive may have kept these very copies.
    std::vector<std::pair<std::string, std::uint64_t>> copies;
    std::vector<std::string> keeping;
    for (const std::string& name : names) {
        const std::optional<ZQFileState> copy = FileStateOf(ZQPath::Join(GetRealPath(), name));
        if (copy && !m_folder->IsSavedAlready(name, copy->writeTime)) {
            copies.emplace_back(name, copy->writeTime);
            keeping.push_back(name);
        }
    }
    if (copies.empty())
        return {};
    const ZQPath place = ZQKeptChanges::Copy(GetArchivePath().GetFileName(), GetRealPath(), keeping);
    if (place.IsEmpty()) {
        m_folder->Keep();
        return GetRealPath().GetText();
    }
    for (const auto& [name, written] : copies)
        m_folder->NoteSaved(name, written);
    SaveCopyRecord();
    return place.GetText();
}

std::string ZQArchiveFiles::ShownPath() const
{
    // An archive inside another one lies in that one's extraction folder,
    // which means nothing to the user.
    return GetParent() && !GetPath().IsEmpty() ? GetPath().GetText() : GetArchivePath().GetText();
}

ZQArchiveFiles::WritingArchive::WritingArchive(ZQArchiveFiles& archive) : m_folder(archive.m_folder)
{
    m_folder->Describe(archive.ShownPath(), archive.GetArchivePath().GetText());
    m_folder->SetWriting(true);
}

ZQArchiveFiles::WritingArchive::~WritingArchive()
{
    m_folder->SetWriting(false);
}

void ZQArchiveFiles::SaveCopyRecord()
{
    m_folder->Describe(ShownPath(), GetArchivePath().GetText());
    m_folder->SaveRecord();
}

int ZQArchiveFiles::HoldingPrograms(const std::function<int()>& launch)
{
    ZQLaunchWatch watch;
    const int answer = launch();
    HandToPrograms(watch.Take(), TargetMembers());
    return answer;
}

void ZQArchiveFiles::HandToPrograms(std::vector<plat::PROCESS_INFORMATION> programs,
                                    const std::vector<std::string>& members)
{
    if (programs.empty())
        return;
    // A crash from here on still finds what the copies were.
    SaveCopyRecord();
    std::vector<std::string> lines;
    for (const std::string& member : members)
        lines.push_back(ZQPath::Join(ShownPath(), member));
    std::vector<std::string> keys;
    for (const plat::PROCESS_INFORMATION& program : programs) {
        if (std::string key = plat::GetProcessKey(program.dwProcessId); !key.empty())
            keys.push_back(std::move(key));
    }
    ZQCopyUsers::Hold(std::move(programs),
                      std::make_unique<CopiesInUse>(NewKeeper(), std::move(lines), std::move(keys)));
}

std::unique_ptr<ZQArchiveFiles> ZQArchiveFiles::NewKeeper() const
{
    std::unique_ptr<ZQFileOperator> made = NewEmpty();
    std::unique_ptr<ZQArchiveFiles> keeper(dynamic_cast<ZQArchiveFiles*>(made.release()));
    keeper->SetPath(GetPath());
    keeper->SetArchivePath(GetArchivePath());
    keeper->ShareExtractedCopies(*this);
    keeper->SetModified(true);
    // Its library is taken now: the program may outlive the services that
    // hand libraries out.
    keeper->Open();
    // A keeper of its own for each archive around this one: the live ones
    // may be closing on another thread at the same time.
    if (const auto* parent = dynamic_cast<const ZQArchiveFiles*>(GetParent().Get()))
        keeper->SetParent(ZQSharedCountedPtr<ZQFileList>(parent->NewKeeper().release()));
    return keeper;
}

void ZQArchiveFiles::CarryRenamedCopies()
{
    // Only what the archive shows renamed: the library may have refused a
    // name it was given, or failed as a whole.
    static const Listing kUnlisted;
    const std::shared_ptr<const Listing> listed = ListMembers();
    const Listing& members = listed ? *listed : kUnlisted;
    const std::map<std::string, ZQTakenOutCopy> copies = m_folder->GetCopies();
    for (const auto& [member, renamed] : m_renames) {
        if (!HoldsOrInside(copies, member) || HoldsOrInside(members, member) || !HoldsOrInside(members, renamed))
            continue;
        const ZQPath copy(ZQPath::Join(GetRealPath(), member));
        const ZQPath carried(ZQPath::Join(GetRealPath(), renamed));
        const bool copied = plat::GetFileAttributes(copy) != plat::INVALID_FILE_ATTRIBUTES;
        if (copied && !(CreateDirectoryTree(carried.GetParent()) &&
                        plat::MoveFileEx(copy, carried, plat::MOVEFILE_REPLACE_EXISTING))) {
            m_folder->Keep();
            ThreadMessageBox("名前を変えた " + renamed + " の取り出してあった写しを新しい名前に移せませんでした。\n" +
                                 copy.GetText() + " に残っています。",
                             GetArchivePath().GetFileName(), MB_OK | MB_ICONERROR);
            continue;
        }
        m_folder->RenameExtracted(member, renamed);
    }
    m_renames.clear();
    SaveCopyRecord();
}

void ZQArchiveFiles::NoteTakenOut(const std::vector<std::string>& names, const Listing* members)
{
    const std::optional<ZQArchiveStamp> archive = members != nullptr ? m_listedFile : std::nullopt;
    const auto note = [&](const std::string& name, const std::optional<ZQFileState>& member) {
        if (const std::optional<ZQFileState> copy = FileStateOf(ZQPath::Join(GetRealPath(), name)))
            m_folder->NoteCopy(name, {member, *copy, archive});
    };
    for (std::string name : names) {
        if (name.ends_with('\\'))
            name.pop_back();
        if (members != nullptr) {
            ForEachAtOrInside(*members, name, [&note](const auto& member) {
                if (!member.second.directory)
                    note(member.first, member.second.state);
            });
        } else if (!IsFolderEntry(name)) {
            // What is in a folder cannot be told without the listing.
            note(name, std::nullopt);
        }
    }
    SaveCopyRecord();
}

void ZQArchiveFiles::NotePutBack(const std::vector<std::string>& names)
{
    NoteTakenOut(names, ListMembers().get());
}

ZQArchiveFiles::Stale ZQArchiveFiles::Staleness(const ZQTakenOutCopy& copy, const Listing& members,
                                                const std::string& name) const
{
    if (copy.archive && m_listedFile && *copy.archive != *m_listedFile)
        return Stale::kArchive;
    const auto member = members.find(name);
    if (member != members.end() && !member->second.directory && member->second.holders > 1)
        return Stale::kShared;
    if (copy.member && (member == members.end() || member->second.directory || member->second.state != *copy.member))
        return Stale::kMember;
    return Stale::kNo;
}

void ZQArchiveFiles::SettleCopies(const Listing& members, const std::vector<std::string>& within)
{
    std::string place;
    Stale why = Stale::kNo;
    {
        std::lock_guard<std::mutex> hold(m_folder->RepackLock());
        // Only a copy whose member changed has anything to settle.
        std::vector<std::pair<std::string, ZQFileState>> taken;
        const auto note = [&](const auto& copy) {
            const Stale stale = Staleness(copy.second, members, copy.first);
            if (stale == Stale::kNo)
                return;
            taken.emplace_back(copy.first, copy.second.copy);
            if (FileStateOf(ZQPath::Join(GetRealPath(), copy.first)) != copy.second.copy)
                why = std::max(why, stale);
        };
        const std::map<std::string, ZQTakenOutCopy> copies = m_folder->GetCopies();
        if (within.empty())
            std::for_each(copies.begin(), copies.end(), note);
        for (const std::string& name : within)
            ForEachAtOrInside(copies, name, note);
        std::vector<std::string> both;
        for (const auto& [name, then] : taken) {
            const std::optional<ZQFileState> copy = FileStateOf(ZQPath::Join(GetRealPath(), name));
            if (!copy)
                m_folder->ForgetCopy(name);
            else if (*copy == then)
                DropCopy(name);
            else
                both.push_back(name);
        }
        // Neither change may be lost: the archive keeps what was put into
        // it, the edit is kept aside and then no longer counts as a copy.
        place = KeepCopies(both);
        for (const std::string& name : both) {
            const std::optional<ZQFileState> copy = FileStateOf(ZQPath::Join(GetRealPath(), name));
            if (copy && m_folder->IsSavedAlready(name, copy->writeTime))
                DropCopy(name);
        }
    }
    if (!place.empty())
        ZQKeptChanges::TellNotPutBack(ShownPath(), WhyNotPutBack(why), place);
    SaveCopyRecord();
}

void ZQArchiveFiles::SettleAllCopies()
{
    if (const std::shared_ptr<const Listing> members = ListMembers())
        SettleCopies(*members, {});
}

void ZQArchiveFiles::DropCopy(const std::string& member)
{
    plat::DeleteFile(ZQPath::Join(GetRealPath(), member));
    m_folder->ForgetCopy(member);
}

void ZQArchiveFiles::DropCopiesOfDeleted(const std::vector<std::string>& names)
{
    const std::shared_ptr<const Listing> members = ListMembers();
    if (!members)
        return;
    const std::map<std::string, ZQTakenOutCopy> copies = m_folder->GetCopies();
    for (const std::string& name : names) {
        ForEachAtOrInside(copies, name, [&](const auto& copy) {
            if (members->count(copy.first) == 0)
                DropCopy(copy.first);
        });
    }
    SaveCopyRecord();
}

std::vector<std::string> ZQArchiveFiles::ChangedMembers()
{
    // A copy changed since it was taken out holds the user's change,
    // whatever the member's attributes and whether this object lists it or
    // not (a hidden member, one renamed by another object); unless its
    // member or the archive changed meanwhile: such a copy is settled apart,
    // never put back over the member.
    const std::shared_ptr<const Listing> members = ListMembers();
    std::vector<std::string> changed;
    for (const auto& [name, taken] : m_folder->GetCopies()) {
        const std::optional<ZQFileState> copy = FileStateOf(ZQPath::Join(GetRealPath(), name));
        if (copy && *copy != taken.copy && !(members && Staleness(taken, *members, name) != Stale::kNo))
            changed.push_back(name);
    }
    return changed;
}

void ZQArchiveFiles::FollowOwnRename()
{
    // The archive files the copies were taken out of, as they were: one,
    // unless the archive was replaced meanwhile.
    std::vector<ZQArchiveStamp> from;
    for (const auto& [name, copy] : m_folder->GetCopies()) {
        if (copy.archive && std::find(from.begin(), from.end(), *copy.archive) == from.end())
            from.push_back(*copy.archive);
    }
    const std::optional<ZQArchiveStamp> here = StampOf(GetArchivePath());
    const auto isFile = [&from](const std::optional<ZQArchiveStamp>& file) {
        return file && std::any_of(from.begin(), from.end(),
                                   [&](const ZQArchiveStamp& then) { return then.identity == file->identity; });
    };
    // Still at its path, as it was or written since (which is no rename).
    if (from.empty() || isFile(here))
        return;
    // Only a rename this program made is followed: a file another program
    // moved away may be anything by now, and a name it took may be a backup.
    const std::string moved = plat::FollowOwnRenames(GetArchivePath(), m_folder->GetRenameMark());
    const std::optional<ZQArchiveStamp> there = moved.empty() ? std::nullopt : StampOf(moved);
    for (const ZQArchiveStamp& then : from) {
        if (there && IsRenamed(*there, then)) {
            SetArchivePath(moved);
            m_folder->FollowRename(then, *there);
            return;
        }
    }
}

void ZQArchiveFiles::NoteOwnWrite()
{
    if (const std::shared_ptr<const Listing> members = ListMembers(); members && m_listedFile)
        m_folder->CarryCopies(*members, *m_listedFile);
    SaveCopyRecord();
}
