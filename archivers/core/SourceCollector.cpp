/*
 * Gathers the sources a creating command names below a base folder. Add checks a name's shape,
 * then takes the single entry (AddOne) or the wildcard matches in its folder (AddMatching).
 * AddFound refuses mount points and special files, skips paths already seen and records an entry.
 * For a folder it opens the folder through its parent's handle and lets Walk feed the contents
 * back into AddFound. Refusals go to the output and the Outcome, and SourceOpener later opens the
 * files through the same level-by-level folder chain.
 */
#include "archivers/core/SourceCollector.h"

#include "archivers/core/MemberName.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"

#include <algorithm>

namespace zqarc {
namespace {

constexpr plat::DWORD kHiddenBits = plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM;

// A relative program path's levels: "a\b/c.txt" => {"a", "b", "c.txt"}.
std::vector<std::string> LevelsOf(const std::string& relative)
{
    std::vector<std::string> levels;
    // The loop runs through start == size so the last level is taken. Empty and "." levels are
    // dropped, so "a//./b" gives {"a", "b"}.
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = relative.size();
        std::string level = relative.substr(start, end - start);
        if (!level.empty() && level != ".")
            levels.push_back(std::move(level));
        start = end + 1;
    }
    return levels;
}

// Levels joined by `separator`: '\\' for a program path, '/' for a name
// as reports and archives give it.
std::string Joined(const std::vector<std::string>& levels, char separator)
{
    std::string joined;
    for (const std::string& level : levels) {
        if (!joined.empty())
            joined += separator;
        joined += level;
    }
    return joined;
}

// Why a folder, a file or an entry could not be read.
std::string Unreadable(plat::DWORD error)
{
    return "読めません: " + plat::FormatMessage(error);
}

}  // namespace

std::vector<plat::FileIdentity> IdentitiesOf(const std::vector<std::string>& paths)
{
    std::vector<plat::FileIdentity> files;
    for (const std::string& path : paths) {
        std::vector<plat::FileIdentity> chain;
        bool whole = false;
        // Empty paths and those whose chain is not resolved whole are skipped, so the result can
        // be shorter than paths. Only the chain's first identity is kept.
        if (!path.empty() && plat::GetIdentityChain(path, &chain, &whole) && whole && !chain.empty())
            files.push_back(chain.front());
    }
    return files;
}

bool IsOneOf(const SourceEntry& source, const std::vector<plat::FileIdentity>& files)
{
    return source.kind == SourceKind::kFile &&
           std::find(files.begin(), files.end(), source.identity) != files.end();
}

int SourceOpener::Open(const SourceEntry& source, Session& session, plat::HANDLE* file, std::uint64_t* size)
{
    // levels must not be empty. The folder of all levels but the last is opened, then the last
    // level inside it. When the folder fails, its INVALID_HANDLE_VALUE and last error are passed
    // on.
    const plat::HANDLE folder = Folder(source.levels, source.levels.size() - 1);
    *file = folder == plat::INVALID_HANDLE_VALUE ? folder : plat::OpenPackFile(folder, source.levels.back(), size);
    if (*file != plat::INVALID_HANDLE_VALUE)
        return kArchiverOk;
    session.Line(source.listName + " ... " + Unreadable(plat::GetLastError()));
    return kArchiverErrorSource;
}

SourceCollector::SourceCollector(const std::string& baseFolder, Session& session, bool includeHidden,
                                 bool withFolders, bool keepPaths)
    : m_base(baseFolder), m_session(session), m_includeHidden(includeHidden), m_withFolders(withFolders),
      m_keepPaths(keepPaths), m_opener(baseFolder)
{
    // The trailing backslash lets entry paths be m_base + relative; an empty base stays empty.
    if (!m_base.empty() && m_base.back() != '\\' && m_base.back() != '/')
        m_base += '\\';
}

void SourceCollector::Refuse(const std::string& name, const std::string& why)
{
    m_session.Line(name + " ... " + why);
    m_outcome.Note(kArchiverErrorSource);
}

bool SourceCollector::Add(const std::string& rawName)
{
    std::string name = rawName;
    // Example: "dir\*.*" becomes "dir", a plain name for the folder and everything below it. "*.*"
    // has only three characters and stays a wildcard.
    const bool wholeFolder = name.size() >= 4 && (name.ends_with("\\*.*") || name.ends_with("/*.*"));
    if (wholeFolder)
        name.resize(name.size() - 4);
    std::string withoutWildcards = name;
    for (char& c : withoutWildcards) {
        if (c == '*' || c == '?')
            c = 'x';
    }
    plat::NameComponents check;
    // With the wildcards turned into letters, the check judges only the path's shape. This refusal
    // is written to the output but not noted in the outcome.
    if (!SplitProgramPath(withoutWildcards, &check)) {
        m_session.Line(rawName + " ... 基準フォルダの外の名前は格納しません");
        return false;
    }
    const std::vector<std::string> levels = LevelsOf(name);
    // A successful check means at least one real level, so back() exists. Only the last level is
    // tested for wildcards; earlier levels are looked up as written.
    if (levels.back().find_first_of("*?") == std::string::npos)
        return AddOne(levels);
    return AddMatching(levels, rawName);
}

bool SourceCollector::AddOne(const std::vector<std::string>& levels)
{
    const plat::HANDLE folder = m_opener.Folder(levels, levels.size() - 1);
    plat::PackEntry found;
    if (folder == plat::INVALID_HANDLE_VALUE || !plat::GetPackEntry(folder, levels.back(), &found)) {
        m_session.Line(Joined(levels, '/') + " ... " + plat::FormatMessage(plat::GetLastError()));
        return false;
    }
    AddFound(levels, found, true, folder);
    return true;
}

bool SourceCollector::AddMatching(const std::vector<std::string>& levels, const std::string& rawName)
{
    // A wildcard matches in its folder by the rules of FindFirstFile.
    std::vector<std::string> parent(levels.begin(), levels.end() - 1);
    std::vector<plat::PackEntry> matching;
    const plat::HANDLE folder = m_opener.Folder(levels, parent.size());
    plat::PackEntry found;
    // The whole listing is read and the matches kept before any is added; each is then added with
    // this folder as its parent.
    while (folder != plat::INVALID_HANDLE_VALUE && plat::NextPackEntry(folder, &found)) {
        if (plat::MatchFindPattern(levels.back(), found.name))
            matching.push_back(found);
    }
    const std::size_t before = m_entries.size();
    for (const plat::PackEntry& entry : matching) {
        parent.push_back(entry.name);
        AddFound(parent, entry, false, folder);
        parent.pop_back();
    }
    // Matches that were all hidden, already seen or refused leave the count unchanged and get this
    // line as well.
    if (m_entries.size() == before)
        m_session.Line(rawName + " ... 該当するファイルがありません");
    return m_entries.size() != before;
}

void SourceCollector::AddFound(const std::vector<std::string>& levels, const plat::PackEntry& found, bool named,
                               plat::HANDLE parent)
{
    if (!named && !m_includeHidden && (found.attributes & kHiddenBits) != 0)
        return;
    const std::string relative = Joined(levels, '\\');
    switch (found.kind) {
    case plat::PackKind::kMountPoint:
        return Refuse(Joined(levels, '/'), "別のボリュームがマウントされたフォルダのため格納しません");
    case plat::PackKind::kSpecial:
        return Refuse(Joined(levels, '/'), "パイプやデバイスなどの特殊なファイルのため格納しません");
    default:
        break;
    }
    plat::NameComponents components;
    // m_seen keys on the backslash-joined relative path. After Add("dir"), Add("dir\x.txt")
    // returns here silently, because the walk of dir already took it.
    if (!SplitProgramPath(relative, &components) || !m_seen.insert(relative).second)
        return;
    // Without paths, a folder gets no entry of its own but is still walked, so its files enter
    // under their bare names.
    if (!m_keepPaths)
        components = {components.back()};
    const bool folder = found.kind == plat::PackKind::kFolder;
    if (!folder || (m_withFolders && m_keepPaths)) {
        SourceEntry entry;
        for (const std::string& component : components)
            entry.archiveName += (entry.archiveName.empty() ? "" : "/") + component;
        entry.listName = ProgramName(components);
        entry.path = m_base + relative;
        entry.levels = levels;
        // Once mount points and special files are refused, anything that is neither a folder nor a
        // link is taken as a file.
        entry.kind = folder ? SourceKind::kFolder
                            : found.kind == plat::PackKind::kLink ? SourceKind::kLink : SourceKind::kFile;
        entry.attributes = found.attributes;
        entry.creation = found.creation;
        entry.access = found.access;
        entry.write = found.write;
        entry.mode = found.mode;
        entry.linkTarget = found.linkTarget;
        entry.identity = found.identity;
        m_entries.push_back(std::move(entry));
    }
    if (!folder)
        return;
    // Only kFolder is walked, so a link is never followed. The subfolder is opened inside its
    // parent's handle and closed after its walk: one handle per level.
    const plat::HANDLE opened = plat::OpenPackSubfolder(parent, levels.back());
    if (opened == plat::INVALID_HANDLE_VALUE)
        return Refuse(Joined(levels, '/'), Unreadable(plat::GetLastError()));
    Walk(levels, opened);
    plat::CloseHandle(opened);
}

void SourceCollector::Walk(const std::vector<std::string>& levels, plat::HANDLE folder)
{
    // The listing is read whole first: each folder below is walked while
    // only its parents stay open, one handle a level.
    std::vector<plat::PackEntry> listed;
    plat::PackEntry found;
    while (plat::NextPackEntry(folder, &found))
        listed.push_back(found);
    // The listing ends normally only with ERROR_NO_MORE_FILES. Any other error refuses the folder,
    // and the entries already read are still added.
    if (plat::GetLastError() != plat::ERROR_NO_MORE_FILES)
        Refuse(Joined(levels, '/'), Unreadable(plat::GetLastError()));
    std::vector<std::string> child = levels;
    for (const plat::PackEntry& entry : listed) {
        child.push_back(entry.name);
        AddFound(child, entry, false, folder);
        child.pop_back();
    }
}

}  // namespace zqarc
