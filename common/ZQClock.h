#pragma once
// The clock of the background threads' timed waits: a millisecond tick and
// pauses that a stop event cuts short. The program runs on the steady
// clock; a test installs a clock whose time moves only when the test moves
// it (SetClock), so that what a thread does after a pause no longer depends
// on how loaded the machine is.
//
// Any thread may use the installed clock; install one only while no thread
// is waiting on it.

#include "platform/WinTypes.h"

class ZQClock {
public:
    virtual ~ZQClock() = default;

    /// Milliseconds from an arbitrary start, wrapping as a 32-bit count:
    /// only the difference of two ticks means anything.
    virtual plat::DWORD TickCount() = 0;

    /// Waits `milliseconds` of this clock's time unless `event` (a waitable
    /// handle; null for none) is signalled first. True when the time
    /// passed, false when the event came first or the wait failed.
    virtual bool Sleep(plat::HANDLE event, plat::DWORD milliseconds) = 0;
};

/// The installed clock, or the steady clock.
ZQClock& Clock();

/// Installs `clock` (null: the steady clock) and returns what was installed
/// before (null: the steady clock). The caller keeps ownership.
ZQClock* SetClock(ZQClock* clock);
