#pragma once
// Answers the window messages other instances send the main window (bring
// it to the front, restore it, close it) through the main window's
// endpoint; a folder sent to it is not shown, as a second start hands
// nothing over. User-interface thread; the window is not owned.

#include "platform/WinTypes.h"

#include <string>

class QMainWindow;

class ZQFrameEndpoint {
public:
    ZQFrameEndpoint() = default;
    ~ZQFrameEndpoint();
    ZQFrameEndpoint(const ZQFrameEndpoint&) = delete;
    ZQFrameEndpoint& operator=(const ZQFrameEndpoint&) = delete;

    /// Starts answering for `window`; false when another instance's
    /// window already answers (both instances then run).
    bool Listen(QMainWindow* window);
    /// Stops answering; before the window goes.
    void Close();

private:
    void OnWindowMessage(const std::string& message);

    plat::HANDLE m_endpoint = nullptr;
    QMainWindow* m_window = nullptr;
};
