#include "app/ZQServicesStandIn.h"

#include "app/options/ZQOptions.h"
#include "operations/ZQThreadList.h"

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
