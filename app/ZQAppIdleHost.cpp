#include "app/ZQAppIdleHost.h"

#include "app/ZQServicesStandIn.h"
#include "workers/ZQThreadList.h"

void ZQAppIdleHost::PurgeThreads()
{
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Purge();
}

bool ZQAppIdleHost::ServicesOnIdle()
{
    if (!m_services)
        return false;
    m_services->OnIdle();
    return true;
}
