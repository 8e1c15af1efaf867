/*
 * Holds the command starters' services behind a hook, which returns the installed object or these
 * default answers. Each default dialog reports that it is not built yet and answers as cancelled.
 */
#include "operations/ZQCommandStarterServices.h"

namespace {

ZQCommandStarterServicesStandIn g_standIn;
// The hook is registered under its name, with the default answers until something is installed.
ZQHook<ZQCommandStarterServices> g_hook("ZQCommandStarterServices", g_standIn);

}  // namespace

ZQPath ZQCommandStarterServicesStandIn::SelectDestination(const ZQPath&, const std::string& title)
{
    SayNotBuiltYet(title);
    // An empty path means cancelled to SelectDestination's callers.
    return {};
}

bool ZQCommandStarterServicesStandIn::AskArchive(const std::string& title, const std::string&, ZQArchiveRequest&)
{
    SayNotBuiltYet(title);
    return false;
}

bool ZQCommandStarterServicesStandIn::AskExtraction(const ZQPath&, const ZQPath&, ZQExtractionChoice&)
{
    SayNotBuiltYet("書庫解凍の指定");
    return false;
}

bool ZQCommandStarterServicesStandIn::AskDirectoryName(const ZQPath&, std::string&)
{
    SayNotBuiltYet("ディレクトリ作成の指定");
    return false;
}

bool ZQCommandStarterServicesStandIn::RecordDestination(const ZQPath&)
{
    // No list of destinations exists here, so nothing is recorded.
    return false;
}

ZQCommandStarterServices& CommandStarterServices()
{
    return g_hook.Get();
}

ZQHook<ZQCommandStarterServices>& CommandStarterServicesHook()
{
    return g_hook;
}
