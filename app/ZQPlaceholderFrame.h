#pragma once
// Stands in for the main frame until it exists: an empty main window with
// the program's title and a line saying so. It answers the window
// messages other instances send (bring to the front, restore, close)
// through the main window's endpoint, and closing it ends the program.

#include "platform/WinTypes.h"

#include <QMainWindow>

#include <string>

class ZQPlaceholderFrame final : public QMainWindow {
public:
    ZQPlaceholderFrame();
    ~ZQPlaceholderFrame() override;

    /// Starts answering the main window's messages; false when another
    /// instance's window already answers them (both instances then run).
    bool Listen();

private:
    void OnWindowMessage(const std::string& message);

    plat::HANDLE m_endpoint = nullptr;
};
