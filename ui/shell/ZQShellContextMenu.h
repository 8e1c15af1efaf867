#pragma once
// The desktop's commands for one file or directory, as a submenu of the
// context menus or shown alone: "open with" one entry per application that
// opens the item's MIME type (its default application first, from the
// desktop entries and mimeapps.list), cut, copy, paste into a directory,
// and our own properties dialog. The commands have the identifiers 1-2047
// (open with 1-19, properties 20, cut 25, copy 26, paste 27), so that a
// menu can mix them with the program's own commands, whose identifiers lie
// outside that range.
//
// Applications start as argument vectors: a file name never passes
// through a shell. User-interface thread only.

#include "common/ZQPath.h"
#include "common/ZQDesktopEntry.h"
#include "shell/ZQItemIDList.h"

#include <string>
#include <vector>

class QMenu;
class QWidget;

class ZQShellContextMenu {
public:
    static constexpr int kFirstOpenWith = 1;
    static constexpr int kLastOpenWith = 19;
    static constexpr int kProperties = 20;
    static constexpr int kCut = 25;
    static constexpr int kCopy = 26;
    static constexpr int kPaste = 27;
    /// The identifiers that belong to this menu.
    static constexpr int kLastShellId = 2047;

    explicit ZQShellContextMenu(const ZQPath& path);

    /// The pane whose folder shows the item (a paste starts there); -1,
    /// the default, takes the active pane.
    void SetPane(int pane) { m_pane = pane; }

    /// Fills `menu` with the item's commands; false (and nothing added)
    /// when the path cannot be parsed.
    bool QueryMenu(QMenu& menu);
    /// Shows `menu` (filled by QueryMenu and perhaps with the program's own
    /// commands) at the screen point x, y. A chosen identifier of this
    /// menu runs here; any other is posted to `owner`'s window as a
    /// command. True.
    bool Track(QMenu& menu, int x, int y, QWidget* owner);
    /// Shows `menu` at the screen point x, y and answers the identifier
    /// chosen, 0 for none. An identifier of this menu's range runs in
    /// `shell` when there is one; any other is posted to `receiver` (when
    /// there is one) as a command.
    static int TrackCommand(QMenu& menu, int x, int y, ZQShellContextMenu* shell, QWidget* receiver);
    /// Runs the command `id` without showing a menu; false when the path
    /// cannot be parsed, `id` is none of this menu's or the command failed.
    bool InvokeCommand(int id);

    bool ShowProperties() { return InvokeCommand(kProperties); }
    bool Cut() { return InvokeCommand(kCut); }
    bool Copy() { return InvokeCommand(kCopy); }
    bool Paste() { return InvokeCommand(kPaste); }

    /// The applications QueryMenu offers, default first.
    const std::vector<ZQDesktopEntry>& GetApplications() const { return m_applications; }

private:
    /// Parses the path and finds its applications once; false when it
    /// cannot be parsed.
    bool Create();
    bool OpenWith(const ZQDesktopEntry& application) const;
    bool PutOnClipboard(bool cut) const;
    bool PasteInto() const;

    ZQPath m_path;
    int m_pane = -1;
    bool m_created = false;
    bool m_parsed = false;
    bool m_directory = false;
    ZQPath m_folder;
    ZQItemIDList m_item;
    std::vector<ZQDesktopEntry> m_applications;
};
