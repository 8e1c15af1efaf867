/*
 * Runs the folder watch. SetTarget and Start prepare the thread. Run arms a change handle on the
 * path and loops: it waits for a change or the stop event, posts a refresh addressed by the list's
 * serial number, then pauses for a delay that NextDelay grows or resets. The wait and the pause
 * share m_stop, so RequestStop ends either of them.
 */
#include "filelist/ZQDirWatchDog.h"

#include "common/ZQClock.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQRefreshExceptMarkVisitor.h"
#include "filelist/ZQVisitorPost.h"
#include "filelist/detail/ZQChangeHandle.h"

#include <algorithm>
#include <memory>
#include <utility>

ZQDirWatchDog::ZQDirWatchDog(std::string name) : ZQWorkThread(std::move(name)) {}

ZQDirWatchDog::~ZQDirWatchDog() = default;

void ZQDirWatchDog::SetTarget(std::string path, const ZQFileList* list, int /*pane*/)
{
    m_path = std::move(path);
    // A null list leaves serial 0.
    m_listSerial = list != nullptr ? list->GetSerial() : 0;
}

bool ZQDirWatchDog::Start()
{
    // The event is reset before the thread starts, so a stop signalled for an earlier run does not
    // end this one at once.
    m_stop.Reset();
    return ZQWorkThread::Start();
}

bool ZQDirWatchDog::RequestStop()
{
    m_stop.Set();
    return ZQWorkThread::RequestStop();
}

plat::DWORD ZQDirWatchDog::NextDelay(plat::DWORD delay, plat::DWORD elapsed)
{
    // Delay 1200 with elapsed 1000 gives 1440 > 1000, so the next delay is 1560. Elapsed 2000
    // fails the test and resets the delay to 1200.
    if (1.2 * delay > elapsed)
        return std::min(static_cast<plat::DWORD>(delay * 1.3), kLongestDelay);
    return kFirstDelay;
}

void ZQDirWatchDog::PostRefresh() const
{
    auto visitor = std::make_unique<ZQRefreshExceptMarkVisitor>();
    visitor->SetListSerial(m_listSerial);
    PostFolderFactoryVisitor(std::move(visitor));
}

bool ZQDirWatchDog::Pause(plat::DWORD& delay, plat::DWORD& last) const
{
    const plat::DWORD now = Clock().TickCount();
    delay = NextDelay(delay, now - last);
    last = now;
    // Sleep returns false when the stop event ends the pause, which makes Run leave its loop.
    return m_stop.Sleep(delay);
}

bool ZQDirWatchDog::Run()
{
    const zqfilelist::detail::ZQChangeHandle change(m_path, false, kFilter);
    // A path that cannot be watched ends the thread with false before any refresh is posted.
    if (!change.IsArmed())
        return false;
    plat::DWORD delay = kFirstDelay;
    // last starts at 0, so the first elapsed time is the whole tick count and the first pause is
    // kFirstDelay.
    plat::DWORD last = 0;
    while (WaitForChange(change.Get())) {
        PostRefresh();
        // Either a stop during the pause or a failed rearm ends the watch; Run still returns true.
        if (!Pause(delay, last) || !change.Rearm())
            break;
    }
    return true;
}
