#include "archivers/core/SourceCollector.h"

#include "archivers/core/MemberName.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"

namespace zqarc {
namespace {

constexpr plat::DWORD kHiddenBits = plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM;

bool IsFolderLink(plat::DWORD attributes)
{
    return (attributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

std::string ParentOf(const std::string& relative)
{
    const std::size_t slash = relative.find_last_of('\\');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

}  // namespace

int OpenSource(const SourceEntry& source, Session& session, plat::HANDLE* file, std::uint64_t* size)
{
    *file = plat::CreateFile(source.path, plat::GENERIC_READ, plat::OPEN_EXISTING);
    plat::LONGLONG length = 0;
    if (*file != plat::INVALID_HANDLE_VALUE && plat::GetFileSizeEx(*file, &length)) {
        *size = static_cast<std::uint64_t>(length);
        return kArchiverOk;
    }
    const plat::DWORD error = plat::GetLastError();
    if (*file != plat::INVALID_HANDLE_VALUE)
        plat::CloseHandle(*file);
    *file = plat::INVALID_HANDLE_VALUE;
    session.Line(source.listName + " ... 読めません: " + plat::FormatMessage(error));
    return kArchiverErrorSource;
}

SourceCollector::SourceCollector(const std::string& baseFolder, Session& session, bool includeHidden,
                                 bool withFolders, bool keepPaths)
    : m_base(baseFolder), m_session(session), m_includeHidden(includeHidden), m_withFolders(withFolders),
      m_keepPaths(keepPaths)
{
    if (!m_base.empty() && m_base.back() != '\\' && m_base.back() != '/')
        m_base += '\\';
}

bool SourceCollector::Add(const std::string& rawName)
{
    std::string name = rawName;
    for (char& c : name) {
        if (c == '/')
            c = '\\';
    }
    const bool wholeFolder = name.size() >= 4 && name.compare(name.size() - 4, 4, "\\*.*") == 0;
    if (wholeFolder)
        name.resize(name.size() - 4);
    plat::NameComponents check;
    const std::string probe = name;
    std::string withoutWildcards = probe;
    for (char& c : withoutWildcards) {
        if (c == '*' || c == '?')
            c = 'x';
    }
    if (!SplitProgramPath(withoutWildcards, &check)) {
        m_session.Line(rawName + " ... 基準フォルダの外の名前は格納しません");
        return false;
    }
    if (name.find_first_of("*?") == std::string::npos)
        return AddOne(name, true);
    // A wildcard: what FindFirstFile finds in its folder.
    const std::size_t before = m_entries.size();
    plat::WIN32_FIND_DATA data;
    plat::HANDLE find = plat::FindFirstFile(m_base + name, &data);
    if (find != plat::INVALID_HANDLE_VALUE) {
        do {
            if (data.cFileName != "." && data.cFileName != "..")
                AddFound(Joined(ParentOf(name), data.cFileName), data, false);
        } while (plat::FindNextFile(find, &data));
        plat::FindClose(find);
    }
    if (m_entries.size() == before)
        m_session.Line(rawName + " ... 該当するファイルがありません");
    return m_entries.size() != before;
}

bool SourceCollector::AddOne(const std::string& relative, bool named)
{
    // The search ignores case, as Windows names are matched; the entry
    // named is the one of exactly this name, and one that differs only in
    // case is another file.
    const std::string wanted = relative.substr(relative.find_last_of('\\') + 1);
    plat::WIN32_FIND_DATA data;
    plat::HANDLE find = plat::FindFirstFile(m_base + relative, &data);
    bool found = find != plat::INVALID_HANDLE_VALUE;
    const plat::DWORD error = found ? plat::ERROR_FILE_NOT_FOUND : plat::GetLastError();
    while (found && data.cFileName != wanted)
        found = plat::FindNextFile(find, &data) != plat::FALSE;
    if (find != plat::INVALID_HANDLE_VALUE)
        plat::FindClose(find);
    if (!found) {
        m_session.Line(relative + " ... " + plat::FormatMessage(error));
        return false;
    }
    AddFound(relative, data, named);
    return true;
}

void SourceCollector::AddFound(const std::string& relative, const plat::WIN32_FIND_DATA& data, bool named)
{
    if (!named && !m_includeHidden && (data.dwFileAttributes & kHiddenBits) != 0)
        return;
    const bool folder = (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (IsFolderLink(data.dwFileAttributes)) {
        m_session.Line(relative + " ... フォルダへのリンクは格納しません");
        return;
    }
    plat::NameComponents components;
    if (!SplitProgramPath(relative, &components) || !m_seen.insert(relative).second)
        return;
    if (!m_keepPaths)
        components = {components.back()};
    if (!folder || m_withFolders) {
        SourceEntry entry;
        for (const std::string& component : components)
            entry.archiveName += (entry.archiveName.empty() ? "" : "/") + component;
        entry.listName = ProgramName(components);
        entry.path = m_base + relative;
        entry.directory = folder;
        entry.attributes = data.dwFileAttributes;
        entry.creation = data.ftCreationTime;
        entry.access = data.ftLastAccessTime;
        entry.write = data.ftLastWriteTime;
        if (!(folder && !m_keepPaths))
            m_entries.push_back(entry);
    }
    if (folder)
        Walk(relative);
}

void SourceCollector::Walk(const std::string& relative)
{
    plat::WIN32_FIND_DATA data;
    plat::HANDLE find = plat::FindFirstFile(m_base + relative + "\\*", &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return;
    do {
        if (data.cFileName != "." && data.cFileName != "..")
            AddFound(Joined(relative, data.cFileName), data, false);
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
}

}  // namespace zqarc
