/*
 * Loads the options when made, and OnIdle always answers false. Shutdown saves the options, then
 * purges the thread registry and shuts it down.
 */
#include "app/ZQServicesStandIn.h"

#include "options/ZQOptions.h"
#include "workers/ZQThreadList.h"

ZQServicesStandIn::ZQServicesStandIn()
{
    LoadOptions();
}

bool ZQServicesStandIn::OnIdle()
{
    return false;
}

void ZQServicesStandIn::Shutdown()
{
    SaveOptions();
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Purge();
    ZQThreadList::Shutdown();
}
