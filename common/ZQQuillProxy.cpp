/*
 * Gives Start its program: "zqy" inside the ExePath folder.
 */
#include "common/ZQQuillProxy.h"

#include "common/ZQPath.h"

std::vector<std::string> ZQQuillProxy::CommandLine() const
{
    return {ZQPath::Join(RootValue("ExePath", ""), "zqy")};
}
