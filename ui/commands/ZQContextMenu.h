#pragma once
// The pop-up menus of a file, a directory, the background of a list and a
// path: the program's own commands, the desktop's commands for the item
// (ZQShellContextMenu), the Send-to submenu built from the send-to folder
// and the New submenu built from the templates folder. The same Send-to
// and New items fill the main menu's pop-ups and the views' Send-to and
// New menus. A chosen command of the program is posted to the owner's
// window, which routes it to the active view; an information view takes
// its menu's commands itself. User-interface thread only.

#include "common/commands/ZQMainMenu.h"

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QWidget;
class ZQShellContextMenu;

/// What a context menu is shown for (BuildContextMenu's kind).
enum ZQContextMenuKind : int {
    kMenuOfBackground = 0,
    kMenuOfFile = 1,
    kMenuOfDirectory = 2,
    kMenuOfPath = 3,
};

/// One context menu, built and ready to show: its placeholders replaced by
/// the New, Send-to and desktop submenus, paste enabled only while the
/// clipboard offers files.
class ZQContextMenu {
public:
    // The menu resources: 116 a file, 194 a directory, 195 the background
    // of a list, 202 New, 203 a path or drive.
    static constexpr int kFileMenu = 116;
    static constexpr int kDirectoryMenu = 194;
    static constexpr int kBackgroundMenu = 195;
    static constexpr int kNewMenu = 202;
    static constexpr int kPathMenu = 203;

    /// The items of a menu resource; empty for an unknown number.
    static const std::vector<ZQMenuItem>& Resource(int id);
    /// The New menu alone: resource 202 and the New-file items.
    static std::unique_ptr<QMenu> MakeNewMenu(QWidget* parent);
    /// The Send-to items alone.
    static std::unique_ptr<QMenu> MakeSendToMenu(QWidget* parent);

    /// The menu of `path` for `kind`; `pane` is the pane it belongs to (-1:
    /// the active one). Nothing is built for an empty path or an unknown kind.
    ZQContextMenu(const std::string& path, int kind, int pane, QWidget* parent = nullptr);
    ~ZQContextMenu();
    ZQContextMenu(const ZQContextMenu&) = delete;
    ZQContextMenu& operator=(const ZQContextMenu&) = delete;

    /// Null when nothing was built.
    QMenu* GetMenu() const { return m_menu.get(); }
    /// Shows the menu at the screen point x, y: a desktop command runs at
    /// once, a command of the program is posted to `owner`'s window (to an
    /// information view owner itself). False when nothing was built.
    bool Track(int x, int y, QWidget* owner);

private:
    void AddItems(QMenu& menu, const std::vector<ZQMenuItem>& items, int resource);
    void AddPlaceholder(QMenu& menu, int id);

    int m_kind;
    std::unique_ptr<ZQShellContextMenu> m_shell;
    std::unique_ptr<QMenu> m_menu;
};

/// Shows the context menu of `path` for `kind` at the screen point x, y for
/// `owner`; false for an empty path, true once the menu was shown.
bool BuildContextMenu(QWidget* owner, const std::string& path, int kind, int x, int y);

/// Shows `menu` at x, y and posts the chosen command (none: nothing) to
/// `owner`'s window (as Track does); the command, or 0.
int TrackPopupMenu(QMenu& menu, int x, int y, QWidget* owner);

/// Rebuilds the New-file types and appends their items (4096 onward, at
/// most 1025): "&0. " to "&9. " before the first ten descriptions.
void AppendShellNewItems(QMenu& menu);
/// The names of the files in the send-to folder; true.
bool ListFolderFiles(std::vector<std::string>& names);
/// Appends the Send-to items of `names` (5121 onward, at most 2048): each
/// name without its extension, "&0. " to "&9. " before the first ten; one
/// grey "なし" without names. The listing is kept for the Send-to command.
void AppendFolderFileItems(const std::vector<std::string>& names, QMenu& menu);
/// Removes every item whose command lies in first..last; false for no menu.
bool RemoveMenuIdRange(QMenu* menu, int first, int last);
