/*
 * Keeps a process-wide count of running command threads under one mutex; Enter and Leave adjust
 * it, and Leave wakes WaitForAll.
 */
#include "operations/detail/ZQRunningCommands.h"

#include "common/ZQUiService.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zqoperations::detail {

namespace {

std::mutex g_lock;
std::condition_variable g_ended;
int g_running = 0;  // guarded by g_lock

// How long one wait lasts before the user-interface thread's work is served.
constexpr std::chrono::milliseconds kServeInterval{20};

}  // namespace

void ZQRunningCommands::Enter()
{
    std::lock_guard<std::mutex> hold(g_lock);
    ++g_running;
}

void ZQRunningCommands::Leave()
{
    std::lock_guard<std::mutex> hold(g_lock);
    --g_running;
    g_ended.notify_all();
}

int ZQRunningCommands::Count()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_running;
}

void ZQRunningCommands::WaitForAll()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(g_lock);
            // The lock is dropped before events are served, so threads calling Leave meanwhile are
            // not held up; Leave's notify ends a wait early.
            if (g_ended.wait_for(hold, kServeInterval, [] { return g_running == 0; }))
                return;
        }
        ZQUi().ProcessPendingEvents();
    }
}

}  // namespace zqoperations::detail
