#pragma once
// The stop event of a watch thread: a manual-reset event, so that a stop
// requested while the thread is busy or asleep is still seen by its next
// wait. Set from any thread; the waits run on the watch thread.

#include "platform/WinTypes.h"

namespace zqfilelist::detail {

class ZQStopEvent {
public:
    /// Unsignalled.
    ZQStopEvent();
    ~ZQStopEvent();
    ZQStopEvent(const ZQStopEvent&) = delete;
    ZQStopEvent& operator=(const ZQStopEvent&) = delete;

    void Set();
    void Reset();

    /// Waits without limit for the stop or for `change` (a change
    /// notification handle); true when the change came first. A stop, a
    /// failed wait or a missing event answer false.
    bool WaitForChange(plat::HANDLE change) const;
    /// Waits `milliseconds` of the program's clock (ZQClock) unless
    /// stopped; true when the time passed.
    bool Sleep(plat::DWORD milliseconds) const;

private:
    plat::HANDLE m_event;
};

}  // namespace zqfilelist::detail
