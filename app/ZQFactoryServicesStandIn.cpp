#include "app/ZQFactoryServicesStandIn.h"

#include "filelist/ZQFileOperator.h"

std::vector<std::unique_ptr<ZQFileOperator>> ZQFactoryServicesStandIn::CopyRunningOperators()
{
    return {};
}
