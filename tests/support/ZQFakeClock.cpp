/*
 * Stands in for the clock while it lives: construction installs it and destruction restores the
 * previous one, so instances must end in reverse order. Time moves only through Advance, which
 * waits until every current sleeper has seen the new time.
 */
#include "tests/support/ZQFakeClock.h"

#include "platform/ChangeApi.h"

#include <algorithm>

namespace {

// How often a sleeper looks at its event; the event is a kernel object the
// clock cannot be told about.
constexpr std::chrono::milliseconds kEventPoll{2};

bool Signalled(plat::HANDLE event)
{
    return event != nullptr && plat::WaitForSingleObject(event, 0) != plat::WAIT_TIMEOUT;
}

}  // namespace

ZQFakeClock::ZQFakeClock() : m_previous(SetClock(this)) {}

ZQFakeClock::~ZQFakeClock()
{
    SetClock(m_previous);
}

plat::DWORD ZQFakeClock::TickCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<plat::DWORD>(m_now);
}

bool ZQFakeClock::Sleep(plat::HANDLE event, plat::DWORD milliseconds)
{
    std::unique_lock lock(m_lock);
    // Fake time is kept in 64 bits, so the end does not wrap at the DWORD limit.
    const std::uint64_t end = m_now + milliseconds;
    m_lengths.push_back(milliseconds);
    Sleeper self{m_generation};
    m_sleepers.push_back(&self);
    bool passed = false;
    for (;;) {
        // Recording the generation before the checks tells Advance this sleeper has looked at the
        // latest time.
        self.seen = m_generation;
        if (m_now >= end) {
            passed = true;
            break;
        }
        if (Signalled(event))
            break;
        m_changed.notify_all();
        // The timed wait polls the event, which cannot wake the condition variable.
        m_changed.wait_for(lock, kEventPoll);
    }
    // Removed and announced under the lock, so Advance stops waiting on this stack entry before it
    // goes away.
    m_sleepers.remove(&self);
    m_changed.notify_all();
    return passed;
}

void ZQFakeClock::Advance(plat::DWORD milliseconds)
{
    std::unique_lock lock(m_lock);
    m_now += milliseconds;
    const std::uint64_t generation = ++m_generation;
    m_changed.notify_all();
    m_changed.wait(lock, [&] {
        return std::all_of(m_sleepers.begin(), m_sleepers.end(),
                           [&](const Sleeper* sleeper) { return sleeper->seen == generation; });
    });
}

bool ZQFakeClock::WaitForSleeps(int count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, limit, [&] { return static_cast<int>(m_lengths.size()) >= count; });
}

std::vector<plat::DWORD> ZQFakeClock::SleepLengths() const
{
    std::lock_guard lock(m_lock);
    return m_lengths;
}
