#pragma once
// Settings dialogs for callers on other displays. One session bus can serve
// all desktop sessions (displays) of a user, and the bus starts one server
// for all of them, while a window opens only on the display its program is
// connected to, and is transient only for windows there. A call from
// another display therefore runs in a vexset of its own, started on the
// caller's display with the "-Dialog" switch, and is over when that program
// ends. User-interface thread only.

#include "platform/WinTypes.h"

#include <QTimer>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ZQDisplayDialogs {
public:
    /// How often the started programs are looked at.
    static constexpr int kPollMs = 100;

    /// `program`: the host path of the program to start, this one's when
    /// empty.
    explicit ZQDisplayDialogs(std::string program = {});
    /// The programs still running are left to run; nobody hears of them.
    ~ZQDisplayDialogs();
    ZQDisplayDialogs(const ZQDisplayDialogs&) = delete;
    ZQDisplayDialogs& operator=(const ZQDisplayDialogs&) = delete;

    /// Whether a caller on the X display `display` ("" when it named none)
    /// is on another display than this program. The screen number does not
    /// count: ":1" and ":1.0" are one display.
    static bool IsOtherDisplay(const std::string& display);
    /// Whether `display` reads as an X display name: "[host]:number[.screen]",
    /// the host of letters, digits and ".-_/[]:" only. It comes from the
    /// caller and goes into the started program's environment.
    static bool IsDisplayName(const std::string& display);

    /// Starts this program with the dialog method `method` for the caller's
    /// window `owner` on `display`; `finished` hears, once it has ended,
    /// whether it ran the dialog. False, with nothing started, when it
    /// cannot be started.
    bool Start(const std::string& method, unsigned long long owner, const std::string& display,
               std::function<void(bool ran)> finished);
    /// The dialogs running on other displays.
    std::size_t Running() const { return m_running.size(); }

private:
    struct Dialog {
        plat::HANDLE process;
        std::function<void(bool)> finished;
    };
    void Poll();

    std::string m_program;
    std::vector<Dialog> m_running;
    QTimer m_poll;
};
