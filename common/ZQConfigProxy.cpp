/*
 * Builds vexset's start command from its configured folder and name.
 */
#include "common/ZQConfigProxy.h"

#include "common/ZQPath.h"

std::vector<std::string> ZQConfigProxy::CommandLine() const
{
    return {ZQPath::Join(RootValue("ExePath", ""), RootValue("vexset", "vexset.exe"))};
}
