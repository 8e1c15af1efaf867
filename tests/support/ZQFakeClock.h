#pragma once
// A clock whose time moves only when the test moves it, installed for the
// object's life. Threads that sleep on it wake when its time reaches the
// end of their sleep or when their event is signalled; Advance returns
// once every sleeping thread has seen the new time, so that what a test
// checks after it no longer depends on how loaded the machine is.

#include "common/ZQClock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

class ZQFakeClock final : public ZQClock {
public:
    ZQFakeClock();
    ~ZQFakeClock() override;
    ZQFakeClock(const ZQFakeClock&) = delete;
    ZQFakeClock& operator=(const ZQFakeClock&) = delete;

    plat::DWORD TickCount() override;
    bool Sleep(plat::HANDLE event, plat::DWORD milliseconds) override;

    /// Moves the time on; returns when every sleeper has woken or gone
    /// back to sleep.
    void Advance(plat::DWORD milliseconds);
    /// Waits (real time, at most `limit`) until `count` sleeps have begun
    /// in all; false when they did not.
    bool WaitForSleeps(int count, std::chrono::milliseconds limit = std::chrono::seconds(20));
    /// The lengths of the sleeps begun so far, in order.
    std::vector<plat::DWORD> SleepLengths() const;

private:
    struct Sleeper {
        std::uint64_t seen;
    };

    ZQClock* m_previous;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::uint64_t m_now = 1000000;
    std::uint64_t m_generation = 0;
    std::list<Sleeper*> m_sleepers;
    std::vector<plat::DWORD> m_lengths;
};
