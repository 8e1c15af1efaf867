#pragma once
// What the automation objects ask of the running program, done on the main
// frame and the folder factory as the user interface does it: the panes'
// state is read at once (the objects run on the user-interface thread),
// the changes the objects post leave through the frame's visitors and run
// from its event loop. Without a main window nothing is read and nothing
// changes. Window ids and rectangles are what Qt gives under X11: screen
// coordinates of the frame and its views, and X window ids (a view draws
// in its frame's window, so it answers that one); other display servers
// give what Qt reports for them.
//
// User-interface thread only.

#include "automation/ZQAutomationHost.h"

class CMainFrame;

class ZQAppAutomationHost final : public ZQAutomationHost {
public:
    /// The main window while it lives; null before and after.
    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    bool ReadState(State& state) override;
    ChangeDirResult ChangeDir(int paneCode, const std::string& path, const std::string& cursorName,
                              std::string& refusal) override;
    void SetCurrentPane(int pane) override;
    void MoveCursor(int pane, const std::string& name) override;
    void Refresh(int pane) override;
    bool SetMark(int pane, unsigned int mark) override;
    bool CollectMarked(int paneCode, std::vector<std::string>& paths) override;

    std::uint32_t GetColor(int which) override;
    void SetColor(int which, std::uint32_t color) override;
    void RedrawAllViews() override;
    bool SetWallPaper(int pane, bool infoView, const std::string& file, int flags) override;
    bool GetItemInfoString(int pane, std::string& line) override;
    void StatusBarMessage(const std::string& text) override;
    bool GetWindowRect(int code, Rect& rect) override;
    bool GetWindowHandle(int code, std::int32_t& handle) override;
    void WriteAllSettings() override;
    void ReadAllSettings() override;

    std::string GetUserHome() override;
    std::string GetProgramPath() override;
    bool IsViewerOpen() override;
    std::string GetViewerCurrentLine() override;

private:
    CMainFrame* m_frame = nullptr;
};
