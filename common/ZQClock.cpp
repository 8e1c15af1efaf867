/*
 * Provides the steady clock as the default and lets one other clock be installed through an atomic
 * pointer that Clock reads.
 */
#include "common/ZQClock.h"

#include "platform/ChangeApi.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SteadyClock final : public ZQClock {
public:
    plat::DWORD TickCount() override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The 64-bit millisecond count is cut to 32 bits, so the tick wraps about every 49.7 days.
        return static_cast<plat::DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }

    bool Sleep(plat::HANDLE event, plat::DWORD milliseconds) override
    {
        if (event == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return true;
        }
        // Only a timeout counts as the time having passed; a signalled event or a failed wait
        // gives false.
        return plat::WaitForSingleObject(event, milliseconds) == plat::WAIT_TIMEOUT;
    }
};

SteadyClock g_steady;
std::atomic<ZQClock*> g_installed{nullptr};

}  // namespace

ZQClock& Clock()
{
    ZQClock* clock = g_installed.load(std::memory_order_acquire);
    return clock ? *clock : g_steady;
}

ZQClock* SetClock(ZQClock* clock)
{
    return g_installed.exchange(clock, std::memory_order_acq_rel);
}
