/*
 * Adds files and folders from disk into an archive in three phases that must run in this order.
 * Take records each target under its source folder and walks folders on disk. Resolve reads the
 * archive's members and settles files or folders whose names clash. Add hands each group's names
 * to the library in a list file, then stages renamed files in a temporary folder and adds them
 * from there. ZQArchiveMemberNames is the picture of the archive that the clash questions look
 * into; Sent, Folders and MayHaveHeldBefore then tell what was placed and what the archive may
 * have held before.
 */
#include "operations/detail/ZQIntoArchive.h"

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQFileUtil.h"
#include "common/ZQTempDir.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQResponseFile.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQLibraryCaller.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "workers/ZQCommandSlot.h"

#include <algorithm>

namespace zqoperations::detail {

namespace {

using enum ZQFileOperator::Result;

// A relative name's levels: "d1\a.txt" => {"d1", "a.txt"}.
std::vector<std::string> LevelsOf(const std::string& name)
{
    // An empty name gives one empty level, and a trailing backslash gives an empty last level.
    std::vector<std::string> levels;
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find('\\', start);
        levels.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return levels;
        start = end + 1;
    }
}

ZQFileTime MemberTime(bool (ZQArchiver::*get)(ArchiveHandle, ZQFileTime*), ZQArchiver& archiver,
                      ArchiveHandle archive)
{
    ZQFileTime time;
    // A time the library cannot give becomes the default time.
    if (!(archiver.*get)(archive, &time))
        time.SetDefault();
    return time;
}

}  // namespace

std::unique_lock<std::mutex> HoldWhileWriting(std::mutex* lock)
{
    // Without a mutex this returns an empty lock that holds nothing.
    return lock != nullptr ? std::unique_lock(*lock) : std::unique_lock<std::mutex>();
}

bool ZQArchiveMemberNames::Read(ZQArchiver& archiver, std::uint32_t listMode)
{
    const ArchiveHandle archive = archiver.OpenArchive(nullptr, m_archive, listMode);
    if (archive == nullptr)
        return false;
    ArchiveMemberInfo info{};
    int found = archiver.FindFirst(archive, "*", &info);
    for (; found == kArchiverOk; found = archiver.FindNext(archive, &info)) {
        std::string name = archiver.GetMemberName(archive, info);
        // Member names keep backslashes so that they compare equal to the names collected from
        // disk.
        std::replace(name.begin(), name.end(), '/', '\\');
        // A name listed twice keeps the facts of its last listing.
        Facts& facts = m_members[name];
        facts.attributes = info.attributes;
        facts.creation = MemberTime(&ZQArchiver::GetCreateTime, archiver, archive);
        facts.access = MemberTime(&ZQArchiver::GetAccessTime, archiver, archive);
        facts.write = MemberTime(&ZQArchiver::GetWriteTime, archiver, archive);
        facts.size = archiver.GetOriginalSize(archive, info);
        if ((info.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0)
            m_fileLengths.insert(name.size());
        TakeFolders(name);
    }
    const bool closed = archiver.CloseArchive(archive) == 0;
    // True only when the whole list was read and the archive closed. Members read before an error
    // stay noted either way.
    return closed && found == kArchiverEndOfList;
}

bool ZQArchiveMemberNames::HasFile(const std::string& name) const
{
    const auto found = m_members.find(name);
    return found != m_members.end() && (found->second.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ZQArchiveMemberNames::HoldsAsItIs(const std::string& name, const plat::PackEntry& onDisk) const
{
    // As the add takes an entry: a file with its data, a link as the link.
    const bool link = onDisk.kind == plat::PackKind::kLink;
    if (!HasFile(name) || (!link && onDisk.kind != plat::PackKind::kFile))
        return false;
    const Facts& member = m_members.at(name);
    const bool memberLink = (member.attributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A file matches by size and last-write time, a link by its kind and write time alone. For
    // example, a 10-byte file on disk matches a 10-byte member with the same write time.
    return memberLink == link && (link || member.size == onDisk.size) && member.write == ZQFileTime(onDisk.write);
}

bool ZQArchiveMemberNames::HasFileAbove(const std::string& name) const
{
    // Only the lengths of file names can end a folder that is one.
    for (const std::size_t length : m_fileLengths) {
        // For example, with a file member "a" (length 1), "a\b.txt" has '\' at index 1 and so lies
        // below a file.
        if (length >= name.size())
            break;
        if (name[length] == '\\' && HasFile(name.substr(0, length)))
            return true;
    }
    return false;
}

void ZQArchiveMemberNames::Take(const std::string& name)
{
    // A name already known keeps its facts; a new one counts as a plain file with zero size and
    // default times.
    if (m_members.try_emplace(name, Facts{plat::FILE_ATTRIBUTE_ARCHIVE, {}, {}, {}, 0}).second)
        m_fileLengths.insert(name.size());
    TakeFolders(name);
}

void ZQArchiveMemberNames::TakeFolders(const std::string& name)
{
    // Deepest first: a folder noted before has its own folders noted too.
    for (std::size_t at = name.rfind('\\'); at != std::string::npos && at > 0; at = name.rfind('\\', at - 1)) {
        // For example, "d1\d2\a.txt" notes "d1\d2" and then "d1". A backslash at index 0 is never
        // taken as the end of a folder.
        if (!m_folders.insert(name.substr(0, at)).second)
            break;
    }
}

ZQPath ZQArchiveMemberNames::PathOf(const std::string& name) const
{
    return ZQPath(m_archive, name);
}

std::string ZQArchiveMemberNames::NameOf(const ZQPath& path) const
{
    const std::string prefix = m_archive.GetText() + "\\";
    const std::string& text = path.GetText();
    // A path outside the archive gives an empty name, which matches no member.
    return text.starts_with(prefix) ? text.substr(prefix.size()) : std::string();
}

plat::DWORD ZQArchiveMemberNames::AttributesOf(const ZQPath& path) const
{
    const std::string name = NameOf(path);
    const auto found = m_members.find(name);
    // A member with zero attributes is reported as normal. A folder known only through the names
    // below it is reported as a directory.
    if (found != m_members.end())
        return found->second.attributes != 0 ? found->second.attributes : plat::FILE_ATTRIBUTE_NORMAL;
    return m_folders.contains(name) ? plat::FILE_ATTRIBUTE_DIRECTORY : plat::INVALID_FILE_ATTRIBUTES;
}

ZQFileTime ZQArchiveMemberNames::WriteTimeOf(const ZQPath& path) const
{
    const auto found = m_members.find(NameOf(path));
    ZQFileTime time;
    time.SetDefault();
    return found != m_members.end() ? found->second.write : time;
}

bool ZQArchiveMemberNames::MakeUnique(const ZQPath& path, ZQPath& unique, const ZQCancelPoll& cancelled) const
{
    // Candidates are tried against the archive's names, not against the disk.
    return MakeUniqueFileName(path, unique, cancelled, [this](const ZQPath& candidate) {
        return AttributesOf(candidate) != plat::INVALID_FILE_ATTRIBUTES;
    });
}

void ZQArchiveMemberNames::Describe(const ZQPath& path, ZQSameFileQuestion& question) const
{
    const auto found = m_members.find(NameOf(path));
    // Without such a member, the question gets no destination times.
    question.destinationTimesGiven = found != m_members.end();
    if (!question.destinationTimesGiven)
        return;
    question.destinationCreation = found->second.creation;
    question.destinationLastAccess = found->second.access;
    question.destinationLastWrite = found->second.write;
    question.destinationSize = found->second.size;
}

ZQIntoArchive::ZQIntoArchive(ZQLibraryCaller& caller, const ZQPath& archive, bool move)
    : m_caller(caller), m_names(archive), m_verb(move ? "移動" : "コピー")
{
    m_question.moveWording = move ? 1 : 0;
}

void ZQIntoArchive::Take(const ZQPath& folder, const std::string& name, plat::DWORD attributes)
{
    // Groups are keyed by the folder's text, so targets from one folder share one group and one
    // chain of open folders.
    const auto [found, added] = m_groupIndex.try_emplace(folder.GetText(), m_groups.size());
    if (added) {
        m_groups.emplace_back();
        m_groups.back().folder = folder;
        m_groups.back().disk = std::make_unique<plat::PackFolderChain>(folder.GetText());
    }
    const std::size_t group = found->second;
    // A link to a directory is taken as a single entry and is not walked.
    const bool directory = IsDirectoryEntry(attributes) && !IsDirectoryLink(attributes);
    m_groups[group].targets.emplace_back(name, directory);
    Collect(group, name, directory);
    // A deep tree held open here would leave the library's own walk of it
    // too few handles.
    m_groups[group].disk->Close();
}

int ZQIntoArchive::Resolve(ZQArchiver& archiver, std::uint32_t listMode)
{
    // With no archive yet nothing can clash, and an empty snapshot is kept as what the archive
    // held before.
    if (!EntryExists(m_names.GetArchive())) {
        m_before = m_names;
        return kDone;
    }
    // When the listing cannot be read no snapshot is kept, and MayHaveHeldBefore then answers true
    // for everything.
    if (!m_names.Read(archiver, listMode))
        return kDone;
    m_before = m_names;
    bool failed = false;
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        for (const std::string& folder : m_groups[group].folders)
            failed = RefuseOtherKind(group, folder, true) || failed;
    }
    std::vector<std::pair<std::size_t, std::string>> clashes;
    std::set<std::string> seen;
    for (const auto& file : m_files) {
        // The call comes first in the expression, so every file is checked and reported even after
        // an earlier refusal.
        failed = RefuseOtherKind(file.first, file.second, false) || failed;
        if (m_groups[file.first].left.contains(file.second))
            continue;
        // A clash is a file member of the same name, or the same name coming from a second group.
        if (m_names.HasFile(file.second) || !seen.insert(file.second).second)
            clashes.push_back(file);
    }
    // A new name must be free of the files added too.
    for (const auto& file : m_files)
        m_names.Take(file.second);
    for (const auto& [group, name] : clashes) {
        const int answer = Ask(group, name);
        // A cancel stops the questions at once, and later clashes stay unasked.
        if (answer == kCancelled)
            return kCancelled;
        failed = failed || answer == kFailed;
    }
    return failed ? kFailed : kDone;
}

bool ZQIntoArchive::IsPlain() const
{
    // True when nothing was left out, which also means nothing was renamed.
    return std::all_of(m_groups.begin(), m_groups.end(), [](const Group& group) { return group.left.empty(); });
}

void ZQIntoArchive::Collect(std::size_t group, const std::string& name, bool directory)
{
    if (!directory) {
        m_files.emplace_back(group, name);
        return;
    }
    Group& taken = m_groups[group];
    taken.folders.push_back(name);
    // Level by level, so that no folder is too deep to look into; what
    // cannot be read, or taken (a mount point, a pipe), the add names.
    const std::vector<std::string> levels = LevelsOf(name);
    // The whole chain of levels is opened through the group's disk chain, one level at a time.
    const plat::HANDLE folder = taken.disk->Folder(levels, levels.size());
    std::vector<plat::PackEntry> listed;
    plat::PackEntry entry;
    // The folder is read to its end before any child is collected.
    while (folder != plat::INVALID_HANDLE_VALUE && plat::NextPackEntry(folder, &entry))
        listed.push_back(entry);
    // An unreadable folder gets no children entry, so Emit names it whole.
    if (folder == plat::INVALID_HANDLE_VALUE)
        return;
    std::vector<std::pair<std::string, bool>> children;
    for (const plat::PackEntry& found : listed) {
        const std::string child = ZQPath::Join(name, found.name);
        const bool subfolder = found.kind == plat::PackKind::kFolder;
        children.emplace_back(child, subfolder);
        // Entries of other kinds stay only in the children list, so Emit still names them.
        if (subfolder || found.kind == plat::PackKind::kFile || found.kind == plat::PackKind::kLink)
            Collect(group, child, subfolder);
    }
    m_groups[group].children[name] = std::move(children);
}

bool ZQIntoArchive::RefuseOtherKind(std::size_t group, const std::string& name, bool directory)
{
    // A file and a folder of one name could not both be taken out, and
    // deleting the one would take the other along.
    Group& taken = m_groups[group];
    // Below a folder left out for a file member's name: left out with it.
    if (m_names.HasFileAbove(name)) {
        // Not reported here, because the folder above it is the one that was refused.
        taken.left.insert(name);
        return false;
    }
    const plat::DWORD member = m_names.AttributesOf(m_names.PathOf(name));
    // No member of that name, or a member of the same kind: there is nothing to refuse.
    if (member == plat::INVALID_FILE_ATTRIBUTES || IsDirectoryEntry(member) == directory)
        return false;
    taken.left.insert(name);
    m_caller.Slot().ReportFailure(ZQPath(taken.folder, name).GetText() + "...書庫内に同じ名前の" +
                                  (directory ? "ファイル" : "フォルダ") + "があるため格納しません\r\n");
    return true;
}

int ZQIntoArchive::Ask(std::size_t group, const std::string& name)
{
    ZQEngineSlot& slot = m_caller.Slot();
    if (slot.WaitWhilePausedThenCancelled())
        return kCancelled;
    const ZQPath source(m_groups[group].folder, name);
    const ZQPath member = m_names.PathOf(name);
    ZQPath destination = member;
    std::string outcome;
    const int answer = ResolveNameClash(source, m_question, m_verb, slot.CancelPoll(), destination, outcome, m_names);
    // Overwritten: the add says so when it has put the file in.
    if (answer == kCancelled || (answer == kDone && destination.GetText() == member.GetText()))
        return answer;
    // Any outcome other than overwriting is reported and left out of the group's own add. A file
    // that goes in under a new name is added later from staging.
    slot.Report(name + "..." + outcome + "\r\n");
    m_groups[group].left.insert(name);
    if (answer == kDone) {
        const std::string newName = m_names.NameOf(destination);
        // The new name is taken at once, so a later clash cannot choose it too.
        m_names.Take(newName);
        m_renamed.push_back(Renamed{group, name, newName});
    }
    return answer;
}

int ZQIntoArchive::Add(ZQArchiver& archiver, const std::string& head, int resolved, std::mutex* lock)
{
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        std::vector<std::string> names;
        for (const auto& [name, directory] : m_groups[group].targets)
            Emit(m_groups[group], name, directory, names);
        // Each group's names are relative to its own folder, which follows head on the command
        // line.
        const int added = AddNames(archiver, head + QuotedFolder(m_groups[group].folder), names, lock);
        // The first group whose add does not finish stops the rest, and the groups after it are
        // not marked as added.
        if (added != kDone)
            return added;
        m_added.insert(group);
    }
    return AddRenamed(archiver, head, resolved, lock);
}

int ZQIntoArchive::AddRenamed(ZQArchiver& archiver, const std::string& head, int resolved, std::mutex* lock)
{
    // With no renamed files, the result is the one Resolve gave.
    if (m_renamed.empty())
        return resolved;
    // A file goes in under another name from a folder where it has that name.
    ZQTempDir staging;
    std::vector<std::string> names;
    for (const Renamed& file : m_renamed) {
        const ZQPath copy(staging.GetPath(), file.member);
        // The copy sits at the member's new name inside staging, so the add stores it under that
        // name.
        if (staging.GetPath().IsEmpty() || !CreateDirectoryTree(copy.GetParent()) || !Stage(file, copy)) {
            m_caller.Slot().ReportFailure(file.member + "..." +
                                          ZQEngineSlot::FailureText("コピー", plat::GetLastError()) + "\r\n");
            resolved = kFailed;
            // A file that cannot be staged is reported and makes the command fail, but the other
            // files still go in.
            continue;
        }
        names.push_back(file.member);
    }
    const int added = AddNames(archiver, head + QuotedFolder(staging.GetPath()), names, lock);
    if (added != kDone)
        return added;
    // Only staged files count as added, and all of them went in once AddNames finished.
    for (Renamed& file : m_renamed)
        file.added = std::find(names.begin(), names.end(), file.member) != names.end();
    return resolved;
}

bool ZQIntoArchive::Stage(const Renamed& file, const ZQPath& copy)
{
    const Placed source{m_groups[file.group].folder, file.name, file.member};
    const plat::HANDLE folder = FolderOf(source);
    plat::PackEntry entry;
    if (folder == plat::INVALID_HANDLE_VALUE || !plat::GetPackEntry(folder, source.Leaf(), &entry))
        return false;
    // A link is recreated as a link to the same target rather than copied through.
    if (entry.kind == plat::PackKind::kLink)
        return plat::CreatePackLink(copy, entry.linkTarget) != plat::FALSE;
    return plat::CopyFile(source.Path(), copy, plat::TRUE) != plat::FALSE;
}

int ZQIntoArchive::AddNames(ZQArchiver& archiver, const std::string& head, const std::vector<std::string>& names,
                            std::mutex* lock)
{
    if (names.empty())
        return kDone;
    ZQCommandSlot* slot = m_caller.Folder().GetCommandSlot();
    const std::string list = WriteNameListFile(names, slot != nullptr ? &slot->GetReport() : nullptr);
    if (list.empty())
        return kFailed;
    int result = 0;
    {
        // The lock covers only the library call; writing and deleting the list file stay outside
        // it.
        const std::unique_lock<std::mutex> hold = HoldWhileWriting(lock);
        result = m_caller.Call(archiver, ZQArchiverFamily::kLzh, head + " @" + list);
    }
    plat::DeleteFile(list);
    m_caller.ReportOutput(archiver);
    // A cancel by the library becomes kCancelled, and any other nonzero result becomes kFailed.
    return result == kArchiverErrorCancelled ? kCancelled : result != 0 ? kFailed : kDone;
}

std::vector<ZQIntoArchive::Placed> ZQIntoArchive::Sent() const
{
    std::vector<Placed> sent;
    for (const auto& [group, name] : m_files) {
        // Files go under their own names, each marked by whether its group's add finished.
        if (!m_groups[group].left.contains(name))
            sent.push_back(Placed{m_groups[group].folder, name, name, m_added.contains(group)});
    }
    for (const Renamed& file : m_renamed)
        sent.push_back(Placed{m_groups[file.group].folder, file.name, file.member, file.added});
    return sent;
}

std::vector<ZQIntoArchive::Placed> ZQIntoArchive::Folders() const
{
    std::vector<Placed> folders;
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        const Group& taken = m_groups[group];
        // Reversed, because Collect notes a folder before the folders below it, so deeper folders
        // now come before the folders holding them.
        for (auto name = taken.folders.rbegin(); name != taken.folders.rend(); ++name)
            folders.push_back(Placed{taken.folder, *name, *name, m_added.contains(group), true});
    }
    return folders;
}

bool ZQIntoArchive::MayHaveHeldBefore(const Placed& placed, const plat::PackEntry* onDisk) const
{
    // Without a snapshot, nothing is ruled out.
    if (!m_before)
        return true;
    if (placed.directory)
        return IsDirectoryEntry(m_before->AttributesOf(m_before->PathOf(placed.member)));
    // A file counts only when the archive held it just as it is on disk.
    return onDisk != nullptr && m_before->HoldsAsItIs(placed.member, *onDisk);
}

plat::HANDLE ZQIntoArchive::FolderOf(const Placed& placed)
{
    const auto group = m_groupIndex.find(placed.folder.GetText());
    if (group == m_groupIndex.end()) {
        plat::SetLastError(plat::ERROR_PATH_NOT_FOUND);
        return plat::INVALID_HANDLE_VALUE;
    }
    const std::vector<std::string> levels = LevelsOf(placed.name);
    // One level fewer than the name, which opens the folder holding the leaf.
    return m_groups[group->second].disk->Folder(levels, levels.size() - 1);
}

void ZQIntoArchive::Emit(const Group& group, const std::string& name, bool directory,
                         std::vector<std::string>& names) const
{
    if (group.left.contains(name))
        return;
    if (!directory) {
        names.push_back(name);
        return;
    }
    const std::string inside = name + "\\";
    const auto left = group.left.lower_bound(inside);
    const auto children = group.children.find(name);
    // A folder is named whole when nothing below it was left out or its listing is unknown. For
    // example, with "d\x.txt" left out, "d" is emitted child by child, so x.txt stays out.
    if (left == group.left.end() || !left->starts_with(inside) || children == group.children.end()) {
        names.push_back(inside);
        return;
    }
    // Named whole, the folder would bring back what was left out.
    for (const auto& [child, folder] : children->second)
        Emit(group, child, folder, names);
}

}  // namespace zqoperations::detail
