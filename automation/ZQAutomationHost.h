#pragma once
// What the automation objects ask of the running program: the panes'
// folders, cursors and marks, the main window and its views, the settings
// and the text viewer. The program's implementation runs each request on
// the main frame as the user interface does (ZQFrameAutomationHost); tests
// give a fake. The objects check every argument before they ask, so a pane
// here is 0 or 1 and a mark 0 or 1.
//
// User-interface thread only. "Posted" requests return before the work is
// done; the others return after it.

#include <cstdint>
#include <string>
#include <vector>

class ZQAutomationHost {
public:
    /// What the list model reads of one pane.
    struct PaneState {
        /// The folder as the pane shows it.
        std::string directory;
        /// The cursor item's full path; the folder when the cursor is on no item.
        std::string cursorPath;
        /// Empty when the cursor is on no item.
        std::string cursorName;
        /// The cursor item's file attributes; 0 without an item.
        std::uint32_t attributes = 0;
        /// 0x01 marked, 0x10 write-locked, 0x20 read-locked; 0 without an item.
        std::uint32_t marks = 0;
    };
    struct State {
        int currentPane = 0;
        PaneState panes[2];
    };
    /// Screen coordinates.
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    virtual ~ZQAutomationHost() = default;

    // The panes.

    /// The current pane and both panes' state; false when it could not be
    /// read (no main window).
    virtual bool ReadState(State& state) = 0;
    /// What became of a change of folder.
    enum class ChangeDirResult {
        /// Posted: the pane or panes go there.
        kPosted,
        /// Refused: the path is longer than the system takes.
        kTooLong,
        /// Refused: nothing is there.
        kNotFound,
        /// Refused: a file tray the program cannot list (a pipe or a
        /// device in its place, or a tray too large); the refusal says why.
        kNotListable,
    };
    /// Posted: the pane code's pane or panes (0, 1, 128 both, 129 the
    /// current, 130 the other) go to `path` with the cursor on `cursorName`;
    /// a drive-relative path ("C:", "C:x") is taken from the drive's root,
    /// and "." and ".." are applied to the path ("C:\a\..\b" is C:\b). A
    /// path that is too long, names nothing or names a tray that cannot be
    /// listed is refused at once, and no pane moves; `refusal` then holds
    /// the user's text for the last case.
    virtual ChangeDirResult ChangeDir(int paneCode, const std::string& path, const std::string& cursorName,
                                      std::string& refusal) = 0;
    /// Posted: the pane becomes the current one.
    virtual void SetCurrentPane(int pane) = 0;
    /// Posted: the cursor goes to the item named `name`, when it is listed,
    /// as the cursor keys move it: the pane's page follows.
    virtual void MoveCursor(int pane, const std::string& name) = 0;
    /// Posted: the pane's folder is read again.
    virtual void Refresh(int pane) = 0;
    /// Marks (1) or unmarks (0) the pane's cursor item, which the pane then
    /// shows; a write-locked item is never marked. False when the request
    /// did not run.
    virtual bool SetMark(int pane, unsigned int mark) = 0;
    /// The full paths of the marked items of the pane code's pane (129 the
    /// current one), or of the cursor item when nothing is marked; false
    /// when the request did not run.
    virtual bool CollectMarked(int paneCode, std::vector<std::string>& paths) = 0;

    // The main window and its views.

    /// One of the frame's eight colours (ZQFrameColor), COLORREF.
    virtual std::uint32_t GetColor(int which) = 0;
    /// Stores the colour; the views show it at once.
    virtual void SetColor(int which, std::uint32_t color) = 0;
    /// Posted: every window is drawn again.
    virtual void RedrawAllViews() = 0;
    /// The wallpaper of the pane's file view, or of its information view
    /// with `infoView`; "" drops it; nothing when the view does not exist.
    /// False, and the view as it was, when `file` is no bitmap file the
    /// view can show.
    virtual bool SetWallPaper(int pane, bool infoView, const std::string& file, int flags) = 0;
    /// The pane's cursor line as the file view renders it, without cutting
    /// names; false when there is no view or list.
    virtual bool GetItemInfoString(int pane, std::string& line) = 0;
    /// Posted: the text in the status bar.
    virtual void StatusBarMessage(const std::string& text) = 0;
    /// The rectangle of a rectangle code (0 the main window, 1 and 2 the
    /// information views, 3 and 4 the file views, 5 and 6 the file views'
    /// cursor cells); false for a code not handled or when the request did
    /// not run. A view that does not exist gives an empty rectangle.
    virtual bool GetWindowRect(int code, Rect& rect) = 0;
    /// The window id of a handle code (0 the main window, 1 and 2 the
    /// information views, 3 and 4 the file views; 0 for a missing view);
    /// false for a code not handled or when the request did not run.
    virtual bool GetWindowHandle(int code, std::int32_t& handle) = 0;
    /// Saves every option.
    virtual void WriteAllSettings() = 0;
    /// Stops the settings watch, loads every option again and restarts it.
    virtual void ReadAllSettings() = 0;

    // The program.

    /// The settings folder in its real case.
    virtual std::string GetUserHome() = 0;
    /// The running program's full path.
    virtual std::string GetProgramPath() = 0;
    /// Whether the built-in text viewer shows a file.
    virtual bool IsViewerOpen() = 0;
    /// The text of the viewer's cursor line.
    virtual std::string GetViewerCurrentLine() = 0;
};
