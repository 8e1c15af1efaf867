#pragma once
// Stands in for the main frame and the folder factory behind the
// automation objects: answers from fields a test fills and writes down
// every request, in the order the objects made them.

#include "automation/ZQAutomationHost.h"

#include <string>
#include <vector>

class ZQFakeAutomationHost final : public ZQAutomationHost {
public:
    /// What ReadState answers; `readable` false: the request did not run.
    State state;
    bool readable = true;
    std::vector<std::string> marked;
    bool collectable = true;
    std::uint32_t colors[8] = {};
    std::string itemInfo;
    /// Rectangles and handles by code; a code not listed is not handled.
    std::vector<std::pair<int, Rect>> rects;
    std::vector<std::pair<int, std::int32_t>> handles;
    /// What ChangeDir and SetWallPaper answer.
    ChangeDirResult changeDirResult = ChangeDirResult::kPosted;
    /// What ChangeDir gives as the refusal.
    std::string changeDirRefusal;
    bool wallpaperTaken = true;
    std::string userHome = "C:\\Users\\ゆーざ\\Documents\\zqy";
    std::string programPath = "C:\\usr\\bin\\zqy";
    bool viewerOpen = false;
    std::string viewerLine;

    /// The requests made, one line each ("ChangeDir 129 C:\\x |").
    std::vector<std::string> requests;

    bool ReadState(State& out) override;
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
    std::string GetUserHome() override { return userHome; }
    std::string GetProgramPath() override { return programPath; }
    bool IsViewerOpen() override { return viewerOpen; }
    std::string GetViewerCurrentLine() override { return viewerLine; }

    /// The requests since the last look.
    std::vector<std::string> Take();

private:
    void Note(std::string request) { requests.push_back(std::move(request)); }
};
