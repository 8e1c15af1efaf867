/*
 * Builds an index of application associations by MIME type from XDG folders. List files come from
 * the config folders and then each data folder's "applications", with desktop-specific files read
 * before the plain one. Desktop entries are read recursively from those applications folders, and
 * mimeinfo.cache files are merged. Queries walk the list files in the order they were read, so
 * earlier folders win. They apply defaults, added and removed associations, then fall back to the
 * cache and a scan of every entry.
 */
#include "common/ZQMimeApps.h"

#include "common/ZQFindHandle.h"
#include "common/text/ZQCaseFold.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/ProcessApi.h"
#include "platform/ShellFolders.h"
#include <algorithm>
#include <set>

namespace {

/// Folders below "applications" deeper than this are not read.
constexpr int kMaxDepth = 4;
// ReadGroups refuses a file larger than this, 1 MiB.
constexpr std::uint64_t kMaxListSize = 1 << 20;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        // find gives npos for the last item, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        std::string item = text.substr(start, end - start);
        // Spaces, tabs and CRs are trimmed from both ends, and blank items are dropped: "a; b ;;"
        // gives "a" and "b".
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t' || item.back() == '\r'))
            item.pop_back();
        const std::size_t first = item.find_first_not_of(" \t");
        if (first != std::string::npos)
            items.push_back(item.substr(first));
        start = end + 1;
    }
    return items;
}

/// The program an entry runs is there ("TryExec" and the command's first word).
bool IsInstalled(const ZQDesktopEntry& entry)
{
    // An empty TryExec is not checked; a given one must be found on the program path.
    if (!entry.GetTryExec().empty() && plat::SearchProgramPath(entry.GetTryExec()).empty())
        return false;
    std::vector<std::string> arguments;
    // An Exec that cannot be split, or that splits into no words, counts as not installed.
    return ZQDesktopEntry::SplitExec(entry.GetExec(), arguments) && !arguments.empty() &&
           !plat::SearchProgramPath(arguments.front()).empty();
}

using TypeIds = std::map<std::string, std::vector<std::string>>;

/// The "type=id;id;" lines of a mimeapps.list or mimeinfo.cache file, by
/// group; false when the file cannot be read or is too large for one.
bool ReadGroups(const ZQPath& file, std::map<std::string, TypeIds>& groups)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    std::string text;
    // A size over 1 MiB, or with a nonzero high half, is refused before anything is read.
    if (!plat::GetFileAttributesEx(file, &data) || data.nFileSizeHigh != 0 || data.nFileSizeLow > kMaxListSize ||
        !plat::ReadFileContents(file, &text))
        return false;
    TypeIds* group = nullptr;
    for (const std::string& line : Split(text, '\n')) {
        // Split never yields an empty line, so front and back are safe here.
        if (line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A header without a closing "]" sets no group, so the lines after it are ignored
            // until the next valid header; lines before any header are ignored too.
            group = line.back() == ']' ? &groups[line.substr(1, line.size() - 2)] : nullptr;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines outside a group or without "=" are skipped.
        if (!group || equals == std::string::npos)
            continue;
        std::string type = line.substr(0, equals);
        while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
            type.pop_back();
        // A type seen again, in the same group or a repeated one, has its ids appended.
        std::vector<std::string>& ids = (*group)[type];
        for (std::string& id : Split(line.substr(equals + 1), ';'))
            ids.push_back(std::move(id));
    }
    return true;
}

}  // namespace

ZQMimeApps ZQMimeApps::FromSystem()
{
    return ZQMimeApps(plat::GetXdgConfigDirectories(), plat::GetXdgDataDirectories(),
                      Split(plat::GetEnvironmentVariable("XDG_CURRENT_DESKTOP"), ':'));
}

ZQMimeApps::ZQMimeApps(const std::vector<std::string>& configFolders, const std::vector<std::string>& dataFolders,
                       const std::vector<std::string>& desktops)
{
    // Config folders come first, then "applications" under each data folder, in the order given.
    std::vector<std::string> listFolders = configFolders;
    for (const std::string& folder : dataFolders)
        listFolders.push_back(ZQPath::Join(folder, "applications"));
    for (const std::string& folder : listFolders) {
        // Desktop names are lowercased: "GNOME:Unity" reads gnome-mimeapps.list, then
        // unity-mimeapps.list, then mimeapps.list in each folder.
        for (const std::string& desktop : desktops)
            ReadListFile(ZQPath::Join(folder, ZQCaseFold::ToLower(desktop) + "-mimeapps.list"));
        ReadListFile(ZQPath::Join(folder, "mimeapps.list"));
    }
    for (const std::string& folder : dataFolders) {
        // Entries are read before the cache of the same folder; an id already held from an earlier
        // data folder keeps its first entry.
        ReadApplications(ZQPath::Join(folder, "applications"), {}, 0);
        ReadCache(ZQPath::Join(ZQPath::Join(folder, "applications"), "mimeinfo.cache"));
    }
}

void ZQMimeApps::ReadApplications(const ZQPath& folder, const std::string& prefix, int depth)
{
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(ZQPath::Join(folder, "*"), data);
    if (!find.IsValid())
        return;
    std::vector<std::string> subfolders;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        // Directories, links to them included, are kept to be read after the files of this folder.
        if (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) {
            subfolders.push_back(name);
            continue;
        }
        // Ids carry the subfolder path: "kde/foo.desktop" becomes "kde-foo.desktop".
        const std::string id = prefix + name;
        // Only ".desktop" files are read, and an id that is already held is not read again.
        if (!ZQPath(name).HasExtension("desktop") || m_entries.count(id))
            continue;
        ZQDesktopEntry entry;
        // A hidden entry is kept all the same: it hides its id in the
        // folders that follow.
        if (entry.Load(ZQPath::Join(folder, name), id) || entry.IsHidden()) {
            m_entries.emplace(id, std::move(entry));
            m_order.push_back(id);
        }
    } while (find.Next(data));
    // The top folder is depth 0, so folders down to depth 4 are read.
    if (depth >= kMaxDepth)
        return;
    // Subfolders are read in sorted order, which fixes where their ids fall in m_order.
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& name : subfolders)
        ReadApplications(ZQPath::Join(folder, name), prefix + name + "-", depth + 1);
}

void ZQMimeApps::ReadListFile(const ZQPath& file)
{
    std::map<std::string, TypeIds> groups;
    if (ReadGroups(file, groups))
        m_lists.push_back(
            {groups["Default Applications"], groups["Added Associations"], groups["Removed Associations"]});
}

void ZQMimeApps::ReadCache(const ZQPath& file)
{
    std::map<std::string, TypeIds> groups;
    if (!ReadGroups(file, groups))
        return;
    // Ids from every data folder's cache are appended in reading order.
    for (auto& [type, ids] : groups["MIME Cache"]) {
        std::vector<std::string>& all = m_cache[type];
        all.insert(all.end(), ids.begin(), ids.end());
    }
}

const ZQDesktopEntry* ZQMimeApps::Lookup(const std::string& id, bool installed) const
{
    const auto found = m_entries.find(id);
    // A hidden entry is never returned, and with `installed` its program must also be found.
    if (found == m_entries.end() || found->second.IsHidden() || (installed && !IsInstalled(found->second)))
        return nullptr;
    return &found->second;
}

const ZQDesktopEntry* ZQMimeApps::Find(const std::string& id) const
{
    return Lookup(id, true);
}

std::string ZQMimeApps::DefaultFor(const std::string& type, bool installed) const
{
    // The first list that names a default for the type decides, unless none of its ids resolves;
    // then the next list is tried. An empty string means none.
    for (const ListFile& list : m_lists) {
        const auto found = list.defaults.find(type);
        if (found == list.defaults.end())
            continue;
        for (const std::string& id : found->second) {
            if (Lookup(id, installed))
                return id;
        }
    }
    return {};
}

void ZQMimeApps::AppendAssociated(const std::string& type, bool installed, std::vector<std::string>& ids) const
{
    const auto add = [&](const std::string& id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    // Ids removed by a list are held back from the added ids of later lists, not from its own,
    // since they are collected after that list's additions.
    std::set<std::string> removed;
    for (const ListFile& list : m_lists) {
        if (const auto added = list.added.find(type); added != list.added.end()) {
            for (const std::string& id : added->second) {
                if (!removed.count(id) && Lookup(id, installed))
                    add(id);
            }
        }
        if (const auto gone = list.removed.find(type); gone != list.removed.end())
            removed.insert(gone->second.begin(), gone->second.end());
    }
    // Cache and scan results must also not be NoDisplay; explicitly added ids skip that test.
    const auto listed = [&](const std::string& id) {
        const ZQDesktopEntry* entry = Lookup(id, installed);
        return entry && !entry->IsNoDisplay() && !removed.count(id);
    };
    // After the lists come the cache's ids for the type, then every entry that handles it, in
    // reading order; add keeps each id, including ones already in `ids`, only once.
    if (const auto cached = m_cache.find(type); cached != m_cache.end()) {
        for (const std::string& id : cached->second) {
            if (listed(id))
                add(id);
        }
    }
    for (const std::string& id : m_order) {
        if (listed(id) && m_entries.at(id).HandlesMimeType(type))
            add(id);
    }
}

std::vector<ZQDesktopEntry> ZQMimeApps::ApplicationsFor(const std::vector<std::string>& types) const
{
    std::vector<std::string> ids;
    // Only one default is taken, from the first type that has one; associations for every type
    // follow.
    for (const std::string& type : types) {
        const std::string id = DefaultFor(type, true);
        if (!id.empty()) {
            ids.push_back(id);
            break;
        }
    }
    for (const std::string& type : types)
        AppendAssociated(type, true, ids);
    std::vector<ZQDesktopEntry> entries;
    // Every id here passed Lookup with the installed check, the same one Find applies.
    for (const std::string& id : ids)
        entries.push_back(*Find(id));
    return entries;
}

const ZQDesktopEntry* ZQMimeApps::Associated(const std::string& type) const
{
    std::vector<std::string> ids;
    // The program need not be installed here; a default is preferred, otherwise the first
    // associated id.
    const std::string id = DefaultFor(type, false);
    if (!id.empty())
        ids.push_back(id);
    else
        AppendAssociated(type, false, ids);
    return ids.empty() ? nullptr : Lookup(ids.front(), false);
}
