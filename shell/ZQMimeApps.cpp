/*
 * Collects mimeapps.list files and .desktop entries from the XDG config and data folders, then
 * answers which installed applications open given MIME types. The constructor reads every list
 * file first and then the entries. m_lists holds the files in search order, m_entries keeps the
 * first entry found for each id, and m_order keeps the order entries were found in. DefaultFor,
 * AppendAssociated and ApplicationsFor all go through Find, so a hidden entry, or one whose
 * program cannot be found on the search path, is never returned.
 */
#include "shell/ZQMimeApps.h"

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
// List files larger than 1 MiB are skipped unread.
constexpr std::uint64_t kMaxListSize = 1 << 20;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        std::string item = text.substr(start, end - start);
        // Items are trimmed at both ends, and empty ones are dropped: "a; ;b;" gives {"a", "b"}.
        // Because of this, ReadListFile never sees an empty line.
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
    // When TryExec is set it must resolve on the search path, and so must the first word of Exec.
    if (!entry.GetTryExec().empty() && plat::SearchProgramPath(entry.GetTryExec()).empty())
        return false;
    std::vector<std::string> arguments;
    return ZQDesktopEntry::SplitExec(entry.GetExec(), arguments) && !arguments.empty() &&
           !plat::SearchProgramPath(arguments.front()).empty();
}

}  // namespace

ZQMimeApps ZQMimeApps::FromSystem()
{
    // XDG_CURRENT_DESKTOP may name several desktops separated by colons, and they are kept in
    // order.
    return ZQMimeApps(plat::GetXdgConfigDirectories(), plat::GetXdgDataDirectories(),
                      Split(plat::GetEnvironmentVariable("XDG_CURRENT_DESKTOP"), ':'));
}

ZQMimeApps::ZQMimeApps(const std::vector<std::string>& configFolders, const std::vector<std::string>& dataFolders,
                       const std::vector<std::string>& desktops)
{
    std::vector<std::string> listFolders = configFolders;
    for (const std::string& folder : dataFolders)
        listFolders.push_back(ZQPath::Join(folder, "applications"));
    // The order of reading is the search order. Config folders come before data folders, and
    // within a folder each desktop's own file (for "GNOME", "gnome-mimeapps.list") comes before
    // the plain mimeapps.list.
    for (const std::string& folder : listFolders) {
        for (const std::string& desktop : desktops)
            ReadListFile(ZQPath::Join(folder, ZQCaseFold::ToLower(desktop) + "-mimeapps.list"));
        ReadListFile(ZQPath::Join(folder, "mimeapps.list"));
    }
    for (const std::string& folder : dataFolders)
        ReadApplications(ZQPath::Join(folder, "applications"), {}, 0);
}

void ZQMimeApps::ReadApplications(const ZQPath& folder, const std::string& prefix, int depth)
{
    plat::WIN32_FIND_DATA data;
    const plat::HANDLE find = plat::FindFirstFile(ZQPath::Join(folder, "*"), &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> subfolders;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) {
            subfolders.push_back(name);
            continue;
        }
        // A file in a subfolder is named with the subfolder as a prefix: kde/foo.desktop becomes
        // "kde-foo.desktop".
        const std::string id = prefix + name;
        // When an id is already known, the entry from the earlier data folder wins.
        if (!ZQPath(name).HasExtension("desktop") || m_entries.count(id))
            continue;
        ZQDesktopEntry entry;
        // A hidden entry is kept all the same: it hides its id in the
        // folders that follow.
        if (entry.Load(ZQPath::Join(folder, name), id) || entry.IsHidden()) {
            m_entries.emplace(id, std::move(entry));
            m_order.push_back(id);
        }
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    // The top call has depth 0, so subfolders down to four levels below "applications" are read.
    if (depth >= kMaxDepth)
        return;
    // Subfolders are read after the folder's own files and in sorted order, which keeps m_order
    // stable across runs.
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& name : subfolders)
        ReadApplications(ZQPath::Join(folder, name), prefix + name + "-", depth + 1);
}

void ZQMimeApps::ReadListFile(const ZQPath& file)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    std::string text;
    // A file that is missing, too large or unreadable adds no ListFile. A readable one adds a
    // ListFile even if it is empty.
    if (!plat::GetFileAttributesEx(file, &data) || data.nFileSizeHigh != 0 || data.nFileSizeLow > kMaxListSize ||
        !plat::ReadFileContents(file, &text))
        return;
    ListFile list;
    std::map<std::string, std::vector<std::string>>* group = nullptr;
    for (const std::string& line : Split(text, '\n')) {
        if (line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A section with any other name sets `group` to null, so its lines are ignored until
            // the next known section.
            group = line == "[Default Applications]"  ? &list.defaults
                    : line == "[Added Associations]"  ? &list.added
                    : line == "[Removed Associations]" ? &list.removed
                                                       : nullptr;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!group || equals == std::string::npos)
            continue;
        std::string type = line.substr(0, equals);
        while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
            type.pop_back();
        // A type repeated within a section appends its ids to those already listed.
        std::vector<std::string>& ids = (*group)[type];
        for (std::string& id : Split(line.substr(equals + 1), ';'))
            ids.push_back(std::move(id));
    }
    m_lists.push_back(std::move(list));
}

const ZQDesktopEntry* ZQMimeApps::Find(const std::string& id) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.IsHidden() || !IsInstalled(found->second))
        return nullptr;
    return &found->second;
}

std::string ZQMimeApps::DefaultFor(const std::string& type) const
{
    // Lists are tried in search order. The first list whose default for the type names a usable id
    // wins, and within a list the ids are tried in the order given.
    for (const ListFile& list : m_lists) {
        const auto found = list.defaults.find(type);
        if (found == list.defaults.end())
            continue;
        for (const std::string& id : found->second) {
            if (Find(id))
                return id;
        }
    }
    return {};
}

void ZQMimeApps::AppendAssociated(const std::string& type, std::vector<std::string>& ids) const
{
    const auto add = [&](const std::string& id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    std::set<std::string> removed;
    // A list's removals are added only after its own additions are taken. They therefore block
    // additions from later, lower-priority lists, but not those of the same list.
    for (const ListFile& list : m_lists) {
        if (const auto added = list.added.find(type); added != list.added.end()) {
            for (const std::string& id : added->second) {
                if (!removed.count(id) && Find(id))
                    add(id);
            }
        }
        if (const auto gone = list.removed.find(type); gone != list.removed.end())
            removed.insert(gone->second.begin(), gone->second.end());
    }
    // After the listed additions come entries that declare the type, in the order they were found.
    // Entries marked NoDisplay or removed are skipped.
    for (const std::string& id : m_order) {
        const ZQDesktopEntry* entry = Find(id);
        if (entry && !entry->IsNoDisplay() && entry->HandlesMimeType(type) && !removed.count(id))
            add(id);
    }
}

std::vector<ZQDesktopEntry> ZQMimeApps::ApplicationsFor(const std::vector<std::string>& types) const
{
    std::vector<std::string> ids;
    // Only the first type that has a default contributes one, and it goes first in the result.
    for (const std::string& type : types) {
        const std::string id = DefaultFor(type);
        if (!id.empty()) {
            ids.push_back(id);
            break;
        }
    }
    for (const std::string& type : types)
        AppendAssociated(type, ids);
    std::vector<ZQDesktopEntry> entries;
    for (const std::string& id : ids)
        entries.push_back(*Find(id));
    return entries;
}
