/*
 * Runs the idle steps on the parts of the program they touch, each found at the moment of the
 * call; a missing part makes its step do nothing.
 */
#include "app/ZQAppIdleHost.h"

#include "app/ZQAppServices.h"
#include "ui/views/CFilerView.h"
#include "ui/mainframe/CMainFrame.h"
#include "ui/views/DIBManager.h"
#include "workers/ZQThreadList.h"

void ZQAppIdleHost::StartIconReadersIfNeeded()
{
    if (!m_frame)
        return;
    // Panes 0 and 1; a pane without a view is skipped.
    for (int pane = 0; pane < 2; ++pane) {
        if (CFilerView* view = m_frame->GetFilerView(pane))
            view->StartIconReaderIfNeeded();
    }
}

void ZQAppIdleHost::PurgeThreads()
{
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Purge();
}

void ZQAppIdleHost::PurgeBitmapCache()
{
    if (DIBManager* cache = DIBManager::GetInstance())
        cache->Purge();
}

bool ZQAppIdleHost::ServicesOnIdle()
{
    ZQAppServices* services = ZQAppServices::GetExistingInstance();
    // False tells the caller that the services object has gone and its idle work did not run.
    if (!services)
        return false;
    services->OnIdle();
    return true;
}
