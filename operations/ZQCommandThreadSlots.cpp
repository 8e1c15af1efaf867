// The two process-wide command slots.

#include "operations/ZQCommandThread.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQRunningCommands.h"

#include <array>
#include <new>

namespace {

using Slots = std::array<std::shared_ptr<ZQCommandThread>, ZQCommandThread::kSlotCount>;

std::mutex g_lock;
Slots g_slots;  // guarded by g_lock
// Where First and Next are; the user-interface thread's alone.
int g_cursor = 0;

constexpr const char* kOutOfMemory = "メモリが不足しています。";

Slots CopySlots()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_slots;
}

}  // namespace

std::shared_ptr<ZQCommandThread> ZQCommandThread::Get(int index)
{
    if (index < 0 || index >= kSlotCount)
        return nullptr;
    bool outOfMemory = false;
    std::shared_ptr<ZQCommandThread> slot;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        std::shared_ptr<ZQCommandThread>& place = g_slots[static_cast<std::size_t>(index)];
        if (!place) {
            try {
                place = std::make_shared<ZQCommandThread>();
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
        }
        slot = place;
    }
    if (outOfMemory)
        ZQUi().MessageBox(kOutOfMemory, "", MB_OK | MB_ICONERROR);
    return slot;
}

std::shared_ptr<ZQCommandThread> ZQCommandThread::First()
{
    g_cursor = 0;
    return Get(0);
}

std::shared_ptr<ZQCommandThread> ZQCommandThread::Next()
{
    if (g_cursor >= kSlotCount)
        return nullptr;
    ++g_cursor;
    return g_cursor < kSlotCount ? Get(g_cursor) : nullptr;
}

int ZQCommandThread::PickIdle()
{
    std::shared_ptr<ZQCommandThread> dropped;
    std::lock_guard<std::mutex> hold(g_lock);
    int chosen = -1;
    std::uint64_t earliest = 0;
    for (int index = 0; index < kSlotCount; ++index) {
        const std::shared_ptr<ZQCommandThread>& slot = g_slots[static_cast<std::size_t>(index)];
        if (slot && slot->IsBusy())
            continue;
        const std::uint64_t order = slot ? slot->m_startOrder : 0;
        if (chosen < 0 || order < earliest) {
            chosen = index;
            earliest = order;
        }
    }
    // The slot itself goes once the lock is left (`dropped` is declared
    // first), and not before its thread, if any, has let go of it.
    if (chosen >= 0)
        dropped = std::move(g_slots[static_cast<std::size_t>(chosen)]);
    return chosen;
}

void ZQCommandThread::DestroyAll()
{
    Slots taken;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        taken.swap(g_slots);
    }
    // The program is ending: a command still running stops at its next
    // item instead of keeping the exit waiting, and a paused one resumes
    // so that it can notice.
    for (const std::shared_ptr<ZQCommandThread>& slot : taken) {
        if (slot && slot->IsBusy()) {
            slot->RequestCancel();
            slot->SetPause(false);
        }
    }
    taken = Slots{};
    zqoperations::detail::ZQRunningCommands::WaitForAll();
}

bool ZQCommandThread::AnyCommandBusy()
{
    for (const std::shared_ptr<ZQCommandThread>& slot : CopySlots()) {
        if (slot && slot->IsBusy())
            return true;
    }
    return false;
}

void ZQCommandThread::SetPauseAll(bool pause)
{
    for (const std::shared_ptr<ZQCommandThread>& slot : CopySlots()) {
        if (slot && slot->IsBusy())
            slot->SetPause(pause);
    }
}

std::vector<std::unique_ptr<ZQFileOperator>> ZQCommandThread::CopyRunningOperators()
{
    std::vector<std::unique_ptr<ZQFileOperator>> copies;
    for (const std::shared_ptr<ZQCommandThread>& slot : CopySlots()) {
        if (!slot || !slot->IsBusy())
            continue;
        std::lock_guard<std::mutex> hold(slot->m_viewLock);
        if (slot->m_runningView) {
            if (std::unique_ptr<ZQFileOperator> copy = CloneOperator(*slot->m_runningView))
                copies.push_back(std::move(copy));
        }
    }
    return copies;
}
