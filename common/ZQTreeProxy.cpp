/*
 * Builds the tree program's path from two root values.
 */
#include "common/ZQTreeProxy.h"

#include "common/ZQPath.h"

std::string ZQTreeProxy::ProgramPath()
{
    return ZQPath::Join(RootValue("ExePath", ""), RootValue("vexroot", "vexroot.exe"));
}
