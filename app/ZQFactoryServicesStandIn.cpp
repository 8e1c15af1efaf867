/*
 * Hands the folder factory's two command-slot questions straight to the static answers of the
 * command thread registry.
 */
#include "app/ZQFactoryServicesStandIn.h"

#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandThread.h"

bool ZQFactoryServicesStandIn::AnyCommandBusy()
{
    return ZQCommandThread::AnyCommandBusy();
}

std::vector<std::unique_ptr<ZQFileOperator>> ZQFactoryServicesStandIn::CopyRunningOperators()
{
    return ZQCommandThread::CopyRunningOperators();
}
