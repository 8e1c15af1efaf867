/*
 * Lists an archive's members through an archiver library instance as the items of a virtual
 * folder. File commands work by taking members out into an extraction folder and then running the
 * ordinary virtual-folder command on those copies. EnumeratePattern reads the members and passes
 * each through AddItem with m_listing set; there the missing parent folder entries are made up.
 * The same pass keeps a full listing, keyed by the archive's stamp, in the extraction folder.
 * ExtractTargetsHere uses that listing to decide which targets still need taking out, and runs the
 * library with a name-list file (RunWithList). Lists made by CopyFrom or SnapshotTargets share one
 * extraction folder, and commands that would change the archive answer kFailed.
 */
#include "filelist/virtual/ZQArchiveFiles.h"

#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQSortOption.h"
#include "filelist/render/ZQRenderArchive.h"
#include "filelist/ZQArchiverCall.h"
#include "filelist/ZQResponseFile.h"
#include "filelist/virtual/detail/ZQMemberNames.h"
#include "options/ZQOptions.h"
#include "workers/ZQCommandReport.h"
#include "workers/ZQCommandSlot.h"
#include "platform/FileApi.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

using zqarchive::detail::ForEachAtOrInside;
using zqarchive::detail::IsInside;
using zqarchive::detail::StampOf;
using zqarchive::detail::Trimmed;

namespace {

// The state given to the command slot while an extraction or an addition runs.
constexpr int kRunning = 3;
/// A member name no archive holds, without wildcards: a command naming it
/// alone takes nothing out.
constexpr const char* kNoMember = ".zqy-no-such-member";
// Only these bits of a member's library attributes reach its item; other bits the library reports
// are dropped.
constexpr plat::DWORD kMemberAttributes = plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN |
                                          plat::FILE_ATTRIBUTE_SYSTEM | plat::FILE_ATTRIBUTE_DIRECTORY |
                                          plat::FILE_ATTRIBUTE_ARCHIVE;

// "docs/a.txt" ⇒ "docs\a.txt".
std::string ProgramName(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Whether a member named `name` (program grammar) lands inside the folder
// it is extracted into: not absolute, no drive, no "." or ".." level, no
// empty level. A folder member's trailing separator is allowed.
// "a\b.txt" ⇒ true; "..\b.txt", "\etc\x", "C:x", "a\\b", "a\.\b" ⇒ false.
bool StaysInside(std::string_view name)
{
    if (name.ends_with('\\'))
        name.remove_suffix(1);
    if (name.empty() || name.find(':') != std::string_view::npos)
        return false;
    // Each pass checks the level before the next separator. A leading '\' gives an empty first
    // level and "a\\b" an empty middle one, so both are refused.
    while (true) {
        const std::size_t end = name.find('\\');
        const std::string_view level = name.substr(0, end);
        if (level.empty() || level == "." || level == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        name.remove_prefix(end + 1);
    }
}

std::uint64_t TimeValue(const plat::FILETIME& raw)
{
    // Joins the two halves into one 64-bit count, so listed times compare as single numbers.
    return (std::uint64_t{raw.dwHighDateTime} << 32) | raw.dwLowDateTime;
}

ZQFileTime MemberTime(bool (ZQArchiver::*get)(ArchiveHandle, ZQFileTime*), ZQArchiver& archiver,
                      ArchiveHandle archive)
{
    ZQFileTime time;
    // Reads one time of the member the handle is positioned on. A failed read gives a default time
    // instead of whatever the library left.
    if (!(archiver.*get)(archive, &time))
        return ZQFileTime();
    return time;
}

// Adds the member `name` (program grammar) of the library's record `info`,
// written at `written`, of `size` bytes, to `members`.
void AddListed(ZQListedMembers& members, std::string name, const ArchiveMemberInfo& info,
               const ZQFileTime& written, std::uint64_t size)
{
    // A member is a folder by its attribute or by a trailing separator. The separator is dropped,
    // so a folder is keyed as AddItem names its item.
    const bool directory = (info.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0 || name.ends_with('\\');
    if (name.ends_with('\\'))
        name.pop_back();
    members.emplace_back(std::move(name),
                         ZQListedMember{ZQFileState{TimeValue(written.GetFileTime()), size}, directory});
}


}  // namespace

// Each list starts with an extraction folder of its own; CopyFrom and SnapshotTargets replace it
// with a shared one.
ZQArchiveFiles::ZQArchiveFiles() : m_folder(std::make_shared<ZQExtractionFolder>())
{
    SetModified(false);
}

ZQArchiveFiles::~ZQArchiveFiles()
{
    Clear();
}

int ZQArchiveFiles::ExtractItems(const ZQPath& destination, const std::string& options)
{
    // The listing is needed only when copies are taken out into the extraction folder, because
    // only then are they noted.
    const std::shared_ptr<const Listing> members = destination.IsEmpty() ? ListMembers() : nullptr;
    return Extract(destination, TargetMembers(), options, members.get());
}

int ZQArchiveFiles::Extract(const ZQPath& destination, const std::vector<std::string>& names,
                            const std::string& options, const Listing* members)
{
    const bool here = destination.IsEmpty();
    const ZQPath target = here ? GetRealPath() : destination;
    // Without a target folder or an archiver, the library is never run. The options end in a
    // blank, before the archive path and list that RunCommandLine appends.
    const bool extracted = !target.IsEmpty() && EnsureArchiver() &&
                           RunCommandLine(GetExtractOptions() + options + " ", target, CommandNames(names));
    // Set whatever the outcome, so Close calls WriteBack.
    SetModified(true);
    // What came out is noted even when not all did: those copies are there.
    if (here)
        NoteTakenOut(names, members);
    if (!extracted) {
        // A cancel aborts the library through its progress callback.
        const ZQCommandSlot* slot = GetCommandSlot();
        // Failure is told apart from a cancel only by the slot's cancel request; without a command
        // slot it is kFailed.
        return slot != nullptr && slot->IsCancelRequested() ? kCancelled : kFailed;
    }
    return kDone;
}

int ZQArchiveFiles::AddFilesFrom(ZQFileOperator&)
{
    return kFailed;
}

bool ZQArchiveFiles::UpdateArchive()
{
    // This kind cannot take changes back: they are lost unless the user
    // is told where they are.
    return ChangedMembers().empty();
}

bool ZQArchiveFiles::Open()
{
    // A second Open is refused, so EnsureArchiver calls Open only when no instance exists.
    if (m_archiver)
        return false;
    // Each list clones its own library instance; Close releases it.
    m_archiver = ArchiverAccess().Clone(GetLibrary());
    return m_archiver != nullptr;
}

bool ZQArchiveFiles::Close()
{
    // Changes to taken-out copies are handled before the library instance goes away.
    if (IsModified())
        WriteBack();
    if (m_archiver)
        m_archiver->Release();
    m_archiver.reset();
    return true;
}

void ZQArchiveFiles::CopyFrom(const ZQFileList& other)
{
    ZQVirtualFiles::CopyFrom(other);
    const auto* archive = dynamic_cast<const ZQArchiveFiles*>(&other);
    // Another archive list shares its extraction folder and refused count; a list of another kind,
    // or this list itself, only gets the base copy.
    if (archive == nullptr || archive == this)
        return;
    ShareExtractedCopies(*archive);
    m_refused = archive->m_refused;
}

std::unique_ptr<ZQFileOperator> ZQArchiveFiles::SnapshotTargets() const
{
    std::unique_ptr<ZQFileOperator> snapshot = NewEmpty();
    auto& archive = dynamic_cast<ZQArchiveFiles&>(*snapshot);
    archive.SetPath(GetPath());
    archive.SetRealPath(GetRealPath());
    archive.SetArchivePath(GetArchivePath());
    // Exactly the chosen items, each once: a member inside a chosen folder
    // comes with the folder.
    const std::vector<std::string> members = TargetMembers();
    // TargetMembers leaves out members inside a chosen folder, so this set keeps them from being
    // copied twice.
    const std::set<std::string> chosen(members.begin(), members.end());
    for (const int index : TargetIndexes()) {
        if (chosen.count(ItemAt(index)->GetNameText()) == 0)
            continue;
        std::unique_ptr<ZQFileItem> copy = archive.NewItem();
        *copy = *ItemAt(index);
        copy->Unmark();
        // Added with m_listing false, so no parent folder is made up. Items go in unmarked, and
        // MarkAll then makes exactly these the targets.
        archive.AddItem(std::move(copy));
    }
    archive.MarkAll(true);
    // The snapshot sees, and adds to, the same copies as this list.
    archive.ShareExtractedCopies(*this);
    return snapshot;
}

void ZQArchiveFiles::ShareExtractedCopies(const ZQArchiveFiles& other)
{
    m_folder = other.m_folder;
}

bool ZQArchiveFiles::Reread()
{
    // A vanished archive file fails at once, without clearing or rereading the items.
    if (!GetArchivePath().Exists())
        return false;
    return ZQVirtualFiles::Reread();
}

bool ZQArchiveFiles::Update()
{
    if (!GetArchivePath().Exists())
        return false;
    return ZQVirtualFiles::Update();
}

bool ZQArchiveFiles::Read(const ZQPath&)
{
    // The base Read is given the archive path. The stored real path is kept and restored around
    // it.
    const ZQPath realPath = ZQFileList::GetRealPath();
    // The count of members refused by StaysInside covers only this read.
    m_refused = 0;
    const bool read = EnsureArchiver() && ZQVirtualFiles::Read(GetArchivePath());
    SetRealPath(realPath);
    return read;
}

bool ZQArchiveFiles::AddItem(std::unique_ptr<ZQFileItem> item)
{
    // Outside a listing items arrive as they were listed (a snapshot of
    // the targets): a folder entry given is kept, and none is made up,
    // since a made-up one would become a target of its own.
    if (!m_listing)
        return ZQVirtualFiles::AddItem(std::move(item));
    if (item->IsDirectory() && !item->IsParentDir()) {
        // A folder member is listed once, by its own entry, so that an
        // empty one (a folder added with nothing in it) is seen too.
        std::string name = item->GetNameText();
        if (name.ends_with('\\'))
            name.pop_back();
        // A lone separator or a folder already listed is dropped. The answer is still true, so the
        // listing goes on.
        if (name.empty() || FindItem(name) != nullptr)
            return true;
        item->SetName(name);
    }
    const std::string& name = item->GetNameText();
    const std::size_t separator = name.rfind('\\');
    // Only the immediate parent is made up, with just the folder attribute. The qualified base
    // call does not come back here, so grandparents appear only through their own entries.
    if (separator != std::string::npos && FindItem(name.substr(0, separator)) == nullptr) {
        std::unique_ptr<ZQFileItem> folder = NewItem();
        folder->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
        folder->SetName(name.substr(0, separator));
        folder->SetShortDisplay("");
        ZQVirtualFiles::AddItem(std::move(folder));
    }
    return ZQVirtualFiles::AddItem(std::move(item));
}

ZQPath ZQArchiveFiles::GetRealPath() const
{
    // The pane's real path is the extraction folder, where taken-out copies land.
    return m_folder->GetPath();
}

bool ZQArchiveFiles::SortItems(const ZQSortOption& option, bool automatic)
{
    ZQSortOption flat = option;
    // Folders are not grouped ahead of files, so members sort by the option's keys alone.
    flat.SetAttributeGroups(option.GetAttributeGroups() & ~ZQSortOption::kGroupDirectories);
    return ZQVirtualFiles::SortItems(flat, automatic);
}

bool ZQArchiveFiles::EnumeratePattern(const ZQPath& pattern, bool takeDirectories, bool takeFiles, bool skipListed)
{
    // The parent entry goes first, into an empty list only.
    if (GetCount() == 0)
        ZQVirtualFiles::AddItem(NewParentEntry());
    m_listFailed = false;
    if (!m_archiver || !GetArchivePath().Exists())
        return false;
    const ArchiveHandle archive = m_archiver->OpenArchive(nullptr, GetArchivePath(), GetListMode());
    m_listFailed = archive == nullptr;
    if (archive == nullptr)
        return false;
    const bool showHidden = ZQOptions::ShowHiddenFile;
    // A listing of every member is kept as well: it tells, while the
    // archive stays the same, whether a copy's member changed.
    const std::string wildcard = pattern.GetFileName();
    // Only a whole-archive pattern describes every member, so only then is a listing kept for
    // judging copies.
    const std::optional<ZQArchiveStamp> stamp =
        wildcard == "*" || wildcard == "*.*" ? StampOf(GetArchivePath()) : std::nullopt;
    ZQListedMembers everything;
    ArchiveMemberInfo info{};
    int found = m_archiver->FindFirst(archive, wildcard, &info);
    // Each member answers kArchiverOk; the loop ends on kArchiverEndOfList or on any other code,
    // such as one from a damaged archive.
    for (; found == kArchiverOk; found = m_archiver->FindNext(archive, &info)) {
        const ZQFileTime written = MemberTime(&ZQArchiver::GetWriteTime, *m_archiver, archive);
        const std::string name = ProgramName(m_archiver->GetMemberName(archive, info));
        const std::uint64_t size = m_archiver->GetOriginalSize(archive, info);
        // Every member goes into the kept listing, including those filtered out below or refused
        // by StaysInside.
        if (stamp)
            AddListed(everything, name, info, written, size);
        const plat::DWORD attributes = info.attributes & kMemberAttributes;
        const bool directory = (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
        // With takeDirectories set and takeFiles clear, files are skipped and folders kept. With
        // takeDirectories clear, only files are kept, and only when takeFiles is set. With both
        // clear nothing is taken.
        if (name == "." || (takeDirectories ? !(takeFiles || directory) : !(takeFiles && !directory)))
            continue;
        if ((!showHidden && (attributes & plat::FILE_ATTRIBUTE_HIDDEN) != 0) ||
            (skipListed && FindItem(name) != nullptr))
            continue;
        // A name that would leave the extraction folder never becomes an item; it is only counted.
        if (!StaysInside(name)) {
            ++m_refused;
            continue;
        }
        std::unique_ptr<ZQFileItem> item = NewItem();
        item->SetAttributes(attributes);
        item->SetCreationTime(MemberTime(&ZQArchiver::GetCreateTime, *m_archiver, archive));
        item->SetAccessTime(MemberTime(&ZQArchiver::GetAccessTime, *m_archiver, archive));
        item->SetWriteTime(written);
        item->SetSize(size);
        item->SetName(name);
        item->SetShortDisplay("");
        // Set only around this call, so folder entries are made up only while the archive is being
        // listed.
        m_listing = true;
        AddItem(std::move(item));
        m_listing = false;
    }
    const bool closed = m_archiver->CloseArchive(archive) == 0;
    // A listing cut short by a damaged archive is no listing of it.
    m_listFailed = found != kArchiverEndOfList;
    if (stamp && !m_listFailed)
        m_folder->KeepListing(*stamp, std::move(everything));
    // True only when the listing reached its end and the archive closed.
    return closed && found == kArchiverEndOfList;
}

std::string ZQArchiveFiles::ExplainListFailure()
{
    if (!m_listFailed || !EnsureArchiver())
        return {};
    m_lastOutput.clear();
    // Extracting only a member no archive holds makes the library read the archive and report its
    // complaint without taking anything out.
    RunCommandLine(GetExtractOptions() + " ", GetRealPath(), {kNoMember});
    const std::string output = Trimmed(m_lastOutput);
    // The last line of the trimmed output. For "x\nbad header" this is "bad header". With no
    // newline, npos + 1 wraps to 0 and the whole text is returned.
    return output.substr(output.find_last_of('\n') + 1);
}

int ZQArchiveFiles::CopyTargets(const ZQFileOperator& destination)
{
    // When FirstTarget() equals the count, there are no targets.
    if (FirstTarget() == GetCount())
        return kFailed;
    // Through the extraction folder and the ordinary copy, so that a file
    // of the same name at the destination is asked about, never overwritten.
    const int extracted = ExtractForCommand(ZQPath());
    // A full extraction is followed by the ordinary copy from the extraction folder. A cancel
    // stops before copying.
    if (extracted == kDone || extracted == kCancelled)
        return extracted == kDone ? ZQVirtualFiles::CopyTargets(destination) : extracted;
    // What came out is copied all the same; what did not is named.
    if (!KeepTargetsThatCameOut())
        return kFailed;
    // A partial copy still answers kFailed unless it was cancelled, because some targets were left
    // out.
    const int copied = ZQVirtualFiles::CopyTargets(destination);
    return copied == kCancelled ? copied : kFailed;
}

bool ZQArchiveFiles::KeepTargetsThatCameOut()
{
    const std::shared_ptr<const Listing> members = ListMembers();
    const std::map<std::string, ZQTakenOutCopy> copies = m_folder->GetCopies();
    const std::vector<std::string> chosen = TargetMembers();
    std::set<std::string> named;
    bool kept = false;
    for (const int index : TargetIndexes()) {
        const std::string& name = ItemAt(index)->GetNameText();
        // Items inside a chosen folder are skipped here; they go with their folder.
        if (std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            continue;
        // Two members of one name are two targets: named once.
        const auto tell = [&](const std::string& missing) {
            if (named.insert(missing).second)
                Report(missing + " ... 書庫から取り出せなかったためコピーしません\r\n");
        };
        // A folder goes with what of it came out; a file beside a folder
        // of its name is the file, which did not come out where the folder did.
        const bool folder = ItemAt(index)->IsDirectory();
        // A folder counts as out when its folder exists in the extraction folder. A file needs a
        // noted copy of exactly its name.
        const bool out = folder ? ZQPath(ZQPath::Join(GetRealPath(), name)).Exists()
                                : HasCopy(name, copies, members.get());
        if (!out) {
            tell(name);
            // Unmarked so the ordinary copy leaves it out.
            UnmarkIndex(index);
            continue;
        }
        kept = true;
        if (folder && members) {
            // A kept folder is still copied, but each of its files without a copy is named in the
            // report.
            ForEachAtOrInside(*members, name, [&](const auto& member) {
                if (!member.second.directory && copies.count(member.first) == 0)
                    tell(member.first);
            });
        }
    }
    return kept;
}

int ZQArchiveFiles::MoveTargets(const ZQFileOperator& destination)
{
    // The archive is never changed, so a move copies only.
    return CopyTargets(destination);
}

int ZQArchiveFiles::CopyInto(ZQFileOperator& source)
{
    if (source.FirstTarget() == source.GetCount())
        return kFailed;
    SetCommandState(kRunning);
    // The result of AddFilesFrom is returned as it is, and the list is marked modified afterwards.
    const int added = AddFilesFrom(source);
    SetModified(true);
    return added;
}

int ZQArchiveFiles::DeleteTargets()
{
    // These commands would change the archive or its members. They answer kFailed and touch
    // nothing.
    return kFailed;
}

int ZQArchiveFiles::RecycleTargets()
{
    return kFailed;
}

int ZQArchiveFiles::ChangeTimestamps()
{
    return kFailed;
}

int ZQArchiveFiles::ChangeAttributes()
{
    return kFailed;
}

int ZQArchiveFiles::RenameTargets()
{
    return kFailed;
}

int ZQArchiveFiles::MakeSelfExtracting(const ZQPath&)
{
    return kFailed;
}

int ZQArchiveFiles::MakeDirectory(const ZQPath&)
{
    return kFailed;
}

int ZQArchiveFiles::WriteSortOrder()
{
    return kFailed;
}

int ZQArchiveFiles::CreateShortcutsTo(const ZQPath&)
{
    return kFailed;
}

int ZQArchiveFiles::CompressTargets(const ZQArchiveRequest& request)
{
    const int extracted = ExtractForCommand(ZQPath());
    // The base command works on the taken-out copies; any result other than kDone is passed back
    // unchanged.
    return extracted == kDone ? ZQVirtualFiles::CompressTargets(request) : extracted;
}

int ZQArchiveFiles::IshConvertTargets(const ZQPath& destination)
{
    const int extracted = ExtractForCommand(ZQPath());
    return extracted == kDone ? ZQVirtualFiles::IshConvertTargets(destination) : extracted;
}

int ZQArchiveFiles::ExtractTargets(const ZQPath& destination, bool folderPerArchive, bool overwrite)
{
    const int extracted = ExtractForCommand(ZQPath());
    // With an empty destination, taking the targets out into the extraction folder is the whole
    // command.
    if (extracted != kDone || destination.IsEmpty())
        return extracted;
    return ZQVirtualFiles::ExtractTargets(destination, folderPerArchive, overwrite);
}

int ZQArchiveFiles::ExtractForCommand(const ZQPath& destination)
{
    if (FirstTarget() == GetCount())
        return kFailed;
    SetCommandState(kRunning);
    // An empty destination goes through the copy bookkeeping of ExtractTargetsHere. Any other
    // destination is extracted straight there.
    return destination.IsEmpty() ? ExtractTargetsHere() : ExtractItems(destination, "");
}

int ZQArchiveFiles::ExtractTargetsHere()
{
    const std::vector<std::string> targets = TargetMembers();
    // No targets, no listing; without a listing, folders never count as having copies.
    const std::shared_ptr<const Listing> members = targets.empty() ? nullptr : ListMembers();
    // Runs before GetCopies, so the copies read below are settled against the current listing.
    if (members)
        SettleCopies(*members, targets);
    const std::map<std::string, ZQTakenOutCopy> copies = m_folder->GetCopies();
    // A name several members hold has room for one copy only, which would
    // be taken for either member: it is not taken out.
    const std::vector<std::pair<std::string, int>> shared =
        members ? SharedNames(*members, targets) : std::vector<std::pair<std::string, int>>();
    std::vector<std::string> missing;
    for (const std::string& name : targets) {
        const bool isShared = std::any_of(shared.begin(), shared.end(), [&](const auto& s) { return s.first == name; });
        // A target with a current copy is not taken out again, and neither is a target whose name
        // several members hold.
        if (!isShared && !HasCopy(name, copies, members.get()))
            missing.push_back(name);
    }
    if (missing.empty()) {
        TellShared(shared);
        // Nothing needs taking out. Still kFailed when there are no targets, or when some name was
        // refused as shared.
        return FirstTarget() == GetCount() || !shared.empty() ? kFailed : kDone;
    }
    // A folder taken out again would write over the copies of its members
    // taken out before, which may hold the user's changes: they are set
    // aside for the extraction and put back over what it wrote.
    const std::vector<std::pair<std::string, std::string>> aside = SetAsideInside(missing, copies);
    const int extracted = Extract(ZQPath(), missing, "", members.get());
    for (const auto& [member, kept] : aside) {
        const ZQPath copy(ZQPath::Join(GetRealPath(), member));
        // The kept file replaces what the extraction wrote. Its copy is noted again with its
        // earlier record, so it still counts as a copy of that member.
        if (plat::MoveFileEx(kept, copy, plat::MOVEFILE_REPLACE_EXISTING))
            m_folder->NoteCopy(member, copies.at(member));
        else
            ThreadMessageBox("取り出す前の " + copy.GetText() + " を戻せませんでした。\n" + kept + " に残っています。",
                             GetArchivePath().GetFileName(), MB_OK | MB_ICONERROR);
    }
    // Inside a folder taken out, such a name came out once, as one of its members.
    for (const auto& [name, holders] : shared) {
        // A shared name with no earlier copy may have come out as a member of a folder; that copy
        // is dropped.
        if (copies.count(name) == 0)
            DropCopy(name);
    }
    TellShared(shared);
    // A full extraction still answers kFailed when shared names were refused.
    return extracted == kDone && !shared.empty() ? kFailed : extracted;
}

std::vector<std::pair<std::string, int>> ZQArchiveFiles::SharedNames(const Listing& members,
                                                                      const std::vector<std::string>& within)
{
    std::vector<std::pair<std::string, int>> shared;
    for (const std::string& name : within) {
        ForEachAtOrInside(members, name, [&shared](const auto& member) {
            const auto named = [&member](const auto& found) { return found.first == member.first; };
            // Each file member at or inside a target whose name more than one member holds is
            // listed once, with its count. Two members "a\x.txt" under a chosen "a" give
            // {"a\x.txt", 2}.
            if (!member.second.directory && member.second.holders > 1 &&
                std::none_of(shared.begin(), shared.end(), named))
                shared.emplace_back(member.first, member.second.holders);
        });
    }
    return shared;
}

void ZQArchiveFiles::TellShared(const std::vector<std::pair<std::string, int>>& shared)
{
    std::string lines;
    for (const auto& [name, holders] : shared)
        lines += name + " ... 書庫に同じ名前のファイルが " + std::to_string(holders) + " 個あるため取り出しません\r\n";
    Report(lines);
    // Outside a command the user is told by the box that says why nothing opened.
    if (!lines.empty())
        m_lastOutput = lines;
}

bool ZQArchiveFiles::HasCopy(const std::string& name, const std::map<std::string, ZQTakenOutCopy>& copies,
                             const Listing* members) const
{
    // The copy of exactly this name: one differing in case is another member's.
    const plat::DWORD attributes = plat::GetFileAttributes(ZQPath::Join(GetRealPath(), name));
    if (attributes == plat::INVALID_FILE_ATTRIBUTES)
        return false;
    if (!IsFolderEntry(name))
        return copies.count(name) != 0;
    // A folder, when every file in it has its copy; without the listing
    // what is in it cannot be told.
    if (members == nullptr)
        return false;
    bool complete = true;
    ForEachAtOrInside(*members, name, [&](const auto& member) {
        // Folder members are ignored, so a folder with no files counts as complete.
        complete = complete && (member.second.directory || copies.count(member.first) != 0);
    });
    return complete;
}

std::vector<std::pair<std::string, std::string>> ZQArchiveFiles::SetAsideInside(
    const std::vector<std::string>& names, const std::map<std::string, ZQTakenOutCopy>& copies)
{
    std::vector<std::pair<std::string, std::string>> aside;
    for (const std::string& folder : names) {
        if (!IsFolderEntry(folder))
            continue;
        ForEachAtOrInside(copies, folder, [&](const auto& member) {
            const ZQPath copy(ZQPath::Join(GetRealPath(), member.first));
            ZQPath kept;
            // Only a noted copy that exists and was moved is set aside, for example "a\x.txt" to a
            // unique name built from "a\x.txt.kept". Copies that fail are left in place.
            if (FileStateOf(copy.GetText()) && MakeUniqueFileName(ZQPath(copy.GetText() + ".kept"), kept) &&
                plat::MoveFile(copy, kept))
                aside.emplace_back(member.first, kept.GetText());
        });
    }
    return aside;
}

bool ZQArchiveFiles::ExtractToOpen()
{
    // Cleared so that the box shows only the library output of this attempt.
    m_lastOutput.clear();
    if (ExtractTargetsHere() == kDone)
        return true;
    // Opened from the pane, with no command report to take the library's
    // words: they are shown, or the member would just not open.
    if (GetCommandSlot() == nullptr && FirstTarget() != GetCount()) {
        std::string why = m_lastOutput;
        // Trailing line ends are stripped, so the box text ends on the last line.
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
            why.pop_back();
        ThreadMessageBox("書庫から取り出せませんでした。" + (why.empty() ? std::string() : "\n" + why),
                         GetArchivePath().GetFileName(), MB_OK | MB_ICONERROR);
    }
    return false;
}

int ZQArchiveFiles::DropFiles(const std::vector<std::string>&, plat::DWORD)
{
    return kFailed;
}

int ZQArchiveFiles::PasteFiles(const std::vector<std::string>&, const ZQPath&, plat::DWORD)
{
    return kFailed;
}

int ZQArchiveFiles::DragTargets(plat::DWORD effects)
{
    // The base drag works only on taken-out copies, so it runs only when every target came out.
    return ExtractTargetsHere() == kDone ? ZQVirtualFiles::DragTargets(effects) : kFailed;
}

int ZQArchiveFiles::CopyToClipboard(bool cut)
{
    return ExtractTargetsHere() == kDone ? ZQVirtualFiles::CopyToClipboard(cut) : kFailed;
}

bool ZQArchiveFiles::ShowProperties(bool folderItself)
{
    // The extraction result is not checked; properties are shown for whatever came out.
    if (!folderItself)
        ExtractTargetsHere();
    return ZQVirtualFiles::ShowProperties(folderItself);
}

bool ZQArchiveFiles::ViewTargets()
{
    // HoldingPrograms returns an int, so the base result crosses it as 1 or 0 and is turned back
    // into bool.
    return ExtractToOpen() && HoldingPrograms([this] { return ZQVirtualFiles::ViewTargets() ? 1 : 0; }) != 0;
}

bool ZQArchiveFiles::EditTargets()
{
    return ExtractToOpen() && HoldingPrograms([this] { return ZQVirtualFiles::EditTargets() ? 1 : 0; }) != 0;
}

int ZQArchiveFiles::ViewWithTextViewer()
{
    return ExtractToOpen() ? HoldingPrograms([this] { return ZQVirtualFiles::ViewWithTextViewer(); }) : 0;
}

bool ZQArchiveFiles::EditWithTextEditor(const std::string& program)
{
    return ExtractToOpen() &&
           HoldingPrograms([&] { return ZQVirtualFiles::EditWithTextEditor(program) ? 1 : 0; }) != 0;
}

bool ZQArchiveFiles::RunCommand(const std::string& program, const std::string& arguments,
                                const std::string& directory)
{
    // The extraction result is not checked, so the command runs even when not every target came
    // out.
    ExtractTargetsHere();
    return HoldingPrograms([&] { return ZQVirtualFiles::RunCommand(program, arguments, directory) ? 1 : 0; }) != 0;
}

bool ZQArchiveFiles::PrepareTargets()
{
    return ExtractTargetsHere() == kDone;
}

bool ZQArchiveFiles::ExecuteTargets()
{
    return false;
}

bool ZQArchiveFiles::OpenWithOtherApplication()
{
    return false;
}

int ZQArchiveFiles::ShowItemMenu(void* owner, int index, int x, int y)
{
    // A listed member other than the parent entry that passes the read-lock check must come out,
    // or no menu is shown. Other indexes go straight to the base menu.
    if (IsListedIndex(index) && !ItemAt(index)->IsParentDir() && CheckTargetLock(index, kReadLevel, "") &&
        ExtractTargetsHere() != kDone)
        return 0;
    return ZQVirtualFiles::ShowItemMenu(owner, index, x, y);
}

std::unique_ptr<ZQRender> ZQArchiveFiles::NewRenderer() const
{
    auto renderer = std::make_unique<ZQRenderArchive>();
    // Bound to this list; the caller owns the renderer and must keep this list alive while using
    // it.
    renderer->SetList(this);
    return renderer;
}

bool ZQArchiveFiles::RunCommandLine(const std::string& line, const ZQPath& destination,
                                    const std::vector<std::string>& names)
{
    // The command line is the options, the archive, the destination (when given) and "@" with the
    // list file, each path quoted as it needs.
    std::string arguments = Quoted(GetArchivePath()) + " ";
    if (!destination.IsEmpty())
        arguments += Quoted(FolderArgument(destination)) + " ";
    return RunWithList(line, arguments, names, GetListSeparator());
}

bool ZQArchiveFiles::EnsureArchiver()
{
    return m_archiver != nullptr || Open();
}

int ZQArchiveFiles::RunLibrary(const std::string& line)
{
    // WaitWhileArchiverRuns is called before each library command.
    WaitWhileArchiverRuns(*m_archiver);
    const int result = m_archiver->Command(nullptr, line);
    ReportOutput();
    return result;
}

void ZQArchiveFiles::ReportOutput()
{
    m_archiver->FixLineEnds();
    const char* output = m_archiver->GetOutput();
    // A null output is treated as empty. The text is kept for message boxes and, during a command,
    // also added to its report.
    m_lastOutput = output != nullptr ? output : "";
    if (ZQCommandSlot* slot = GetCommandSlot())
        slot->GetReport().AppendText(m_lastOutput);
}

void ZQArchiveFiles::SetCommandState(int state) const
{
    if (ZQCommandSlot* slot = GetCommandSlot())
        slot->SetState(state);
}

bool ZQArchiveFiles::RunWithList(const std::string& line, const std::string& arguments,
                                 const std::vector<std::string>& names, char separator, const std::string& trailing)
{
    // Nothing to name means nothing is run, and the answer is false.
    if (names.empty())
        return false;
    std::vector<std::string> lines = names;
    // Names are kept with '\' and switched here to the library's own separator.
    for (std::string& name : lines)
        std::replace(name.begin(), name.end(), '\\', separator);
    ZQCommandSlot* slot = GetCommandSlot();
    const ZQPath list = WriteNameListFile(lines, slot != nullptr ? &slot->GetReport() : nullptr);
    if (list.IsEmpty())
        return false;
    const int result = RunLibrary(line + arguments + "@" + Quoted(list) + trailing);
    // The list file is deleted whatever the result.
    plat::DeleteFile(list);
    // Noted renames are carried over after each run, once the library has written its output.
    if (!m_renames.empty())
        CarryRenamedCopies();
    // Only kArchiverOk counts as success.
    return result == kArchiverOk;
}

void ZQArchiveFiles::NoteRename(const std::string& member, const std::string& renamed)
{
    std::string name = renamed;
    // Both names are kept with '\', as the program's names are.
    std::replace(name.begin(), name.end(), '/', '\\');
    m_renames.emplace_back(ProgramName(member), name);
}

std::shared_ptr<const ZQArchiveFiles::Listing> ZQArchiveFiles::ListMembers()
{
    // Cleared first, so it names a stamp only when this call returns a listing.
    m_listedFile.reset();
    const std::optional<ZQArchiveStamp> stamp = StampOf(GetArchivePath());
    if (!stamp || !EnsureArchiver())
        return nullptr;
    // A listing kept for the same stamp is reused without opening the archive.
    if (std::shared_ptr<const Listing> kept = m_folder->GetListing(*stamp)) {
        m_listedFile = stamp;
        return kept;
    }
    const ArchiveHandle archive = m_archiver->OpenArchive(nullptr, GetArchivePath(), GetListMode());
    if (archive == nullptr)
        return nullptr;
    ZQListedMembers members;
    ArchiveMemberInfo info{};
    int found = m_archiver->FindFirst(archive, "*", &info);
    for (; found == kArchiverOk; found = m_archiver->FindNext(archive, &info)) {
        AddListed(members, ProgramName(m_archiver->GetMemberName(archive, info)), info,
                  MemberTime(&ZQArchiver::GetWriteTime, *m_archiver, archive), m_archiver->GetOriginalSize(archive, info));
    }
    m_archiver->CloseArchive(archive);
    // A listing cut short is neither kept nor returned.
    if (found != kArchiverEndOfList)
        return nullptr;
    m_folder->KeepListing(*stamp, std::move(members));
    m_listedFile = stamp;
    // Returned from the extraction folder, so every list sharing it sees the same kept listing.
    return m_folder->GetListing(*stamp);
}

bool ZQArchiveFiles::IsFolderEntry(const std::string& name) const
{
    const ZQFileItem* item = FindItem(name);
    // Decided by this list's item, not by the disk. A name the list does not hold is not a folder
    // entry.
    return item != nullptr && item->IsDirectory();
}

std::vector<std::string> ZQArchiveFiles::TargetMembers() const
{
    std::vector<std::string> folders;
    for (const int index : TargetIndexes()) {
        if (ItemAt(index)->IsDirectory())
            folders.push_back(ItemAt(index)->GetNameText());
    }
    // A member inside a chosen folder comes with that folder: named again
    // it would be taken twice.
    const auto insideChosen = [&folders](const std::string& name) {
        // With folder "a" chosen and "a\x.txt" also marked, only "a" is named.
        return std::any_of(folders.begin(), folders.end(),
                           [&name](const std::string& folder) { return IsInside(name, folder); });
    };
    std::vector<std::string> names;
    for (const int index : TargetIndexes()) {
        const std::string& name = ItemAt(index)->GetNameText();
        if (!insideChosen(name))
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> ZQArchiveFiles::CommandNames(const std::vector<std::string>& members) const
{
    std::vector<std::string> names;
    for (const std::string& member : members) {
        // A folder is named by its contents, "a" becoming "a\*.*", so that the library takes out
        // what is in it.
        names.push_back(IsFolderEntry(member) ? ZQPath::Join(member, "*.*") : member);
    }
    return names;
}

void ZQArchiveFiles::Report(const std::string& text) const
{
    // Outside a command, or with nothing to say, no report is written.
    if (ZQCommandSlot* slot = GetCommandSlot(); slot != nullptr && !text.empty())
        slot->GetReport().AppendText(text);
}

std::string ZQArchiveFiles::FolderArgument(const ZQPath& folder)
{
    ZQPath withSeparator(folder);
    withSeparator.Append("");
    return withSeparator.GetText();
}

std::string ZQArchiveFiles::Quoted(const std::string& path)
{
    ZQPath quoted(path);
    // Quotes are added only when the path needs them; this is used for the archive, the
    // destination and the list file.
    quoted.QuoteIfNeeded();
    return quoted.GetText();
}
