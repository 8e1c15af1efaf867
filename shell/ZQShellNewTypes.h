#pragma once
// The kinds of new file the New submenus offer: one per file of the user's
// templates folder (the XDG templates directory), described by its name
// without the extension and sorted by that description (byte order, equal
// descriptions in the order the folder lists them). Folders, hidden files
// and the kinds that must never be made from a menu (shortcuts "LNK" and
// briefcases "BFC") are left out. At most kMaxMenuItems of them get menu
// items.
//
// The process-wide list is rebuilt each time a menu shows it, and a New
// command takes the entry of the list as that menu showed it.
// User-interface thread only.

#include "common/ZQPath.h"

#include <string>
#include <vector>

struct ZQShellNewType {
    std::string description;
    /// Without the dot; "" for a template without one.
    std::string extension;
    /// The template file.
    ZQPath file;
};

class ZQShellNewTypes {
public:
    static constexpr int kMaxMenuItems = 1025;

    /// Empties the list and fills it from the files of `folder`.
    void Load(const ZQPath& folder);
    const std::vector<ZQShellNewType>& GetTypes() const { return m_types; }
    bool IsLoaded() const { return m_loaded; }

private:
    std::vector<ZQShellNewType> m_types;
    bool m_loaded = false;
};

/// The process-wide list; loaded from the templates folder on first use.
ZQShellNewTypes& ShellNewTypes();

/// (Re)builds the process-wide list from the templates folder.
void LoadShellNewTypes();

/// A new file of the process-wide type `index` in `folder`: "新規" + the
/// description + "." + the extension, or the first free numbered name
/// ("新規文書(2).odt") when that is taken, created exclusively so that no
/// existing file is ever overwritten, with the template's contents. False
/// for an index the list lacks or when the file cannot be made (nothing is
/// left behind then); `created` (may be null) receives the new file's path.
bool CreateShellNewFile(int index, const ZQPath& folder, ZQPath* created = nullptr);
