#pragma once
// Which applications open a MIME type, as the freedesktop.org rules say:
// the desktop entries of the "applications" folders of the XDG data
// folders (an id found in an earlier folder hides the same id later on),
// and the "mimeapps.list" files of the configuration and data folders,
// desktop-specific ones ("gnome-mimeapps.list") before the general one,
// with their default applications, added and removed associations, and
// the applications folders' "mimeinfo.cache" indexes.
//
// A snapshot: the folders are read when the object is made. Any thread.

#include "common/ZQPath.h"
#include "common/ZQDesktopEntry.h"

#include <map>
#include <string>
#include <vector>

class ZQMimeApps {
public:
    /// Reads the folders plat names and the desktop of $XDG_CURRENT_DESKTOP.
    static ZQMimeApps FromSystem();

    /// Reads `configFolders` and `dataFolders` (program grammar, most
    /// important first) for the desktops `desktops` ("GNOME", "KDE", ...).
    ZQMimeApps(const std::vector<std::string>& configFolders, const std::vector<std::string>& dataFolders,
               const std::vector<std::string>& desktops);

    /// The applications that open files of `types` (a file's type first,
    /// then the types it derives from): the default application first,
    /// then the added associations and the entries that list the type,
    /// each once. Entries that are hidden, removed for the type, or whose
    /// program is not installed are left out; an entry with "NoDisplay"
    /// comes only as a default or an added association.
    std::vector<ZQDesktopEntry> ApplicationsFor(const std::vector<std::string>& types) const;

    /// The installed entry of `id`; null when there is none.
    const ZQDesktopEntry* Find(const std::string& id) const;
    /// The entry the desktop opens files of `type` with, whether its
    /// program is installed or not: the first default application that
    /// exists, else the first associated one (added, in the applications'
    /// "mimeinfo.cache", or listing the type). Null when there is none.
    const ZQDesktopEntry* Associated(const std::string& type) const;

private:
    /// One mimeapps.list file: the ids of each group, by type.
    struct ListFile {
        std::map<std::string, std::vector<std::string>> defaults;
        std::map<std::string, std::vector<std::string>> added;
        std::map<std::string, std::vector<std::string>> removed;
    };

    void ReadApplications(const ZQPath& folder, const std::string& prefix, int depth);
    void ReadListFile(const ZQPath& file);
    void ReadCache(const ZQPath& file);
    /// The entry of `id` unless it is hidden, or its program is missing
    /// while `installed` asks for it; null otherwise.
    const ZQDesktopEntry* Lookup(const std::string& id, bool installed) const;
    std::string DefaultFor(const std::string& type, bool installed) const;
    void AppendAssociated(const std::string& type, bool installed, std::vector<std::string>& ids) const;

    std::map<std::string, ZQDesktopEntry> m_entries;
    /// The entries in the order they were found.
    std::vector<std::string> m_order;
    std::vector<ListFile> m_lists;
    /// The "mimeinfo.cache" files' ids by type, folder by folder.
    std::map<std::string, std::vector<std::string>> m_cache;
};
