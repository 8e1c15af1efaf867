#pragma once
// How far a long read of a file tray has come, shown in the status bar:
// once the read has taken kFirstShowMs, "読み込み中:<tray> 42%" each time
// the percentage grows. It also tells the read whether to go on, so that a
// read nobody waits for any more ends at once. Used on the reading thread;
// the text reaches the status bar through the folder factory on the
// user-interface thread. Time is the installed ZQClock's.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class ZQTrayReadStatus {
public:
    static constexpr plat::DWORD kFirstShowMs = 300;

    /// `stopped` answers true when the read is to end.
    ZQTrayReadStatus(ZQPath tray, std::function<bool()> stopped);

    /// For ZQFileTray::SetReadProgress: false when the read is to end.
    bool Report(std::uint64_t done, std::uint64_t total);
    /// A percentage has been shown, which the status bar still says.
    bool WasShown() const { return m_shown >= 0; }

    /// Shows `text` in the status bar, from any thread.
    static void Post(const std::string& text);

private:
    ZQPath m_tray;
    std::function<bool()> m_stopped;
    plat::DWORD m_start;
    int m_shown = -1;
};
