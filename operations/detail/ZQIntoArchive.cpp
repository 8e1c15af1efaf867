#include "operations/detail/ZQIntoArchive.h"

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQFileUtil.h"
#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQLibraryCaller.h"
#include "platform/FindApi.h"

#include <algorithm>

namespace zqoperations::detail {

namespace {

using enum ZQFileOperator::Result;

constexpr const char* kVerb = "コピー";

ZQFileTime MemberTime(bool (ZQArchiver::*get)(ArchiveHandle, ZQFileTime*), ZQArchiver& archiver,
                      ArchiveHandle archive)
{
    ZQFileTime time;
    if (!(archiver.*get)(archive, &time))
        time.SetDefault();
    return time;
}

}  // namespace

bool ZQArchiveMemberNames::Read(ZQArchiver& archiver, std::uint32_t listMode)
{
    const ArchiveHandle archive = archiver.OpenArchive(nullptr, m_archive, listMode);
    if (archive == nullptr)
        return false;
    ArchiveMemberInfo info{};
    int found = archiver.FindFirst(archive, "*", &info);
    for (; found == kArchiverOk; found = archiver.FindNext(archive, &info)) {
        info.fileName[sizeof info.fileName - 1] = '\0';
        std::string name = info.fileName;
        std::replace(name.begin(), name.end(), '/', '\\');
        Facts& facts = m_members[name];
        facts.attributes = info.attributes;
        facts.creation = MemberTime(&ZQArchiver::GetCreateTime, archiver, archive);
        facts.access = MemberTime(&ZQArchiver::GetAccessTime, archiver, archive);
        facts.write = MemberTime(&ZQArchiver::GetWriteTime, archiver, archive);
        facts.size = info.originalSize;
        TakeFolders(name);
    }
    const bool closed = archiver.CloseArchive(archive) == 0;
    return closed && found == kArchiverEndOfList;
}

bool ZQArchiveMemberNames::HasFile(const std::string& name) const
{
    const auto found = m_members.find(name);
    return found != m_members.end() && (found->second.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void ZQArchiveMemberNames::Take(const std::string& name)
{
    m_members.try_emplace(name, Facts{plat::FILE_ATTRIBUTE_ARCHIVE, {}, {}, {}, 0});
    TakeFolders(name);
}

void ZQArchiveMemberNames::TakeFolders(const std::string& name)
{
    for (std::size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 1))
        m_folders.insert(name.substr(0, at));
}

ZQPath ZQArchiveMemberNames::PathOf(const std::string& name) const
{
    return ZQPath(m_archive, name);
}

std::string ZQArchiveMemberNames::NameOf(const ZQPath& path) const
{
    const std::string prefix = m_archive.GetText() + "\\";
    const std::string& text = path.GetText();
    return text.starts_with(prefix) ? text.substr(prefix.size()) : std::string();
}

plat::DWORD ZQArchiveMemberNames::AttributesOf(const ZQPath& path) const
{
    const std::string name = NameOf(path);
    const auto found = m_members.find(name);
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
    return MakeUniqueFileName(path, unique, cancelled, [this](const ZQPath& candidate) {
        return AttributesOf(candidate) != plat::INVALID_FILE_ATTRIBUTES;
    });
}

void ZQArchiveMemberNames::Describe(const ZQPath& path, ZQSameFileQuestion& question) const
{
    const auto found = m_members.find(NameOf(path));
    question.destinationTimesGiven = found != m_members.end();
    if (!question.destinationTimesGiven)
        return;
    question.destinationCreation = found->second.creation;
    question.destinationLastAccess = found->second.access;
    question.destinationLastWrite = found->second.write;
    question.destinationSize = found->second.size;
}

ZQIntoArchive::ZQIntoArchive(ZQLibraryCaller& caller, const ZQPath& archive)
    : m_caller(caller), m_source(caller.Folder().GetRealPath()), m_names(archive)
{
}

int ZQIntoArchive::Resolve(ZQArchiver& archiver, std::uint32_t listMode)
{
    if (!EntryExists(m_names.GetArchive()) || !m_names.Read(archiver, listMode))
        return kDone;
    for (const ZQFileItem* item : m_caller.Targets()) {
        if (item->IsParentDir())
            continue;
        // A link to a folder is neither entered nor stored.
        const bool link = IsDirectoryLink(item->GetAttributes());
        m_targets.emplace_back(item->GetNameText(), item->IsDirectory());
        if (!link)
            Collect(item->GetNameText(), item->IsDirectory());
    }
    std::vector<std::string> clashes;
    for (const std::string& file : m_files) {
        if (m_names.HasFile(file))
            clashes.push_back(file);
    }
    // A new name must be free of the files added too.
    for (const std::string& file : m_files)
        m_names.Take(file);
    bool failed = false;
    for (const std::string& file : clashes) {
        const int answer = Ask(file);
        if (answer == kCancelled)
            return kCancelled;
        failed = failed || answer == kFailed;
    }
    return failed ? kFailed : kDone;
}

void ZQIntoArchive::Collect(const std::string& name, bool directory)
{
    if (!directory) {
        m_files.push_back(name);
        return;
    }
    std::vector<std::pair<std::string, bool>>& children = m_children[name];
    plat::WIN32_FIND_DATA data;
    const plat::HANDLE find = plat::FindFirstFile(ZQPath::Join(ZQPath::Join(m_source, name), "*"), &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return;
    do {
        const bool folder = (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (data.cFileName == "." || data.cFileName == ".." || IsDirectoryLink(data.dwFileAttributes))
            continue;
        const std::string child = ZQPath::Join(name, data.cFileName);
        children.emplace_back(child, folder);
        Collect(child, folder);
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
}

int ZQIntoArchive::Ask(const std::string& name)
{
    ZQEngineSlot& slot = m_caller.Slot();
    if (slot.WaitWhilePausedThenCancelled())
        return kCancelled;
    const ZQPath source(m_source, name);
    const ZQPath member = m_names.PathOf(name);
    ZQPath destination = member;
    std::string outcome;
    const int answer = ResolveNameClash(source, m_question, kVerb, slot.CancelPoll(), destination, outcome, m_names);
    // Overwritten: the add says so when it has put the file in.
    if (answer == kCancelled || (answer == kDone && destination.GetText() == member.GetText()))
        return answer;
    slot.ReportNewLine();
    slot.Report(name + "..." + outcome);
    m_left.insert(name);
    if (answer == kDone) {
        const std::string newName = m_names.NameOf(destination);
        m_names.Take(newName);
        m_renamed.emplace_back(source, newName);
    }
    return answer;
}

std::vector<std::string> ZQIntoArchive::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, directory] : m_targets)
        Emit(name, directory, names);
    return names;
}

void ZQIntoArchive::Emit(const std::string& name, bool directory, std::vector<std::string>& names) const
{
    if (!directory) {
        if (!m_left.contains(name))
            names.push_back(name);
        return;
    }
    const std::string inside = name + "\\";
    const auto left = m_left.lower_bound(inside);
    const auto children = m_children.find(name);
    if (left == m_left.end() || !left->starts_with(inside) || children == m_children.end()) {
        names.push_back(inside);
        return;
    }
    // Named whole, the folder would bring back what was left out.
    for (const auto& [child, folder] : children->second)
        Emit(child, folder, names);
}

}  // namespace zqoperations::detail
