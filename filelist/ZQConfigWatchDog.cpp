/*
 * Runs a worker thread that waits on a change handle armed in Start, posts a visitor carrying the
 * reload function to the user-interface thread for each change, then pauses on the stop event and
 * rearms the handle.
 */
#include "filelist/ZQConfigWatchDog.h"

#include "common/ZQUiService.h"

#include <memory>
#include <utility>

ZQConfigWatchDog::ZQConfigWatchDog(const std::string& folder, ZQConfigReload reload, bool subtree)
    : ZQWorkThread("cfg watch dog"), m_folder(folder), m_reload(std::move(reload)), m_subtree(subtree)
{
}

ZQConfigWatchDog::~ZQConfigWatchDog() = default;

bool ZQConfigWatchDog::Start()
{
    if (IsRunning())
        return false;
    // Reset so that a stop requested for an earlier run does not end this one at once.
    m_stop.Reset();
    m_change = std::make_unique<zqfilelist::detail::ZQChangeHandle>(m_folder, m_subtree, kFilter);
    return ZQWorkThread::Start();
}

bool ZQConfigWatchDog::RequestStop()
{
    m_stop.Set();
    return ZQWorkThread::RequestStop();
}

bool ZQConfigWatchDog::Run()
{
    const zqfilelist::detail::ZQChangeHandle& change = *m_change;
    // A handle that could not be armed ends the thread at once with false.
    if (!change.IsArmed())
        return false;
    while (!StopRequested() && m_stop.WaitForChange(change.Get())) {
        ZQUi().Post(std::make_unique<ZQConfigWatchDogVisitor>(m_reload));
        // The pause of kDelay limits posts to one per pause; a stop during it, or a failed rearm,
        // ends the watch.
        if (!m_stop.Sleep(kDelay) || !change.Rearm())
            break;
    }
    return true;
}

ZQConfigWatchDogVisitor::ZQConfigWatchDogVisitor(ZQConfigReload reload) : m_reload(std::move(reload)) {}

void ZQConfigWatchDogVisitor::Visit()
{
    if (m_reload)
        m_reload();
}
