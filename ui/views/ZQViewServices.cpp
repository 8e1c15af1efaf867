/*
 * Holds the hook for the installed view services, together with the ZQViewServicesStandIn answers
 * it starts with. Each list getter there returns null, and each command reports through
 * SayNotBuiltYet and returns false.
 */
#include "ui/views/ZQViewServices.h"

namespace {

// Reports the feature as not built and returns false, so each command both tells the user and
// fails.
bool NotBuilt(const char* what)
{
    SayNotBuiltYet(what);
    return false;
}

ZQViewServicesStandIn g_standIn;
ZQHook<ZQViewServices> g_hook("ZQViewServices", g_standIn);

}  // namespace

ZQJumpDir* ZQViewServicesStandIn::GetJumpDir()
{
    return nullptr;
}

ZQHistoryDir* ZQViewServicesStandIn::GetHistoryDir()
{
    return nullptr;
}

ZQHistoryExec* ZQViewServicesStandIn::GetHistoryExec()
{
    return nullptr;
}

ZQArchiverWrappers* ZQViewServicesStandIn::GetArchiverWrappers()
{
    return nullptr;
}

bool ZQViewServicesStandIn::LaunchFileSearch(int)
{
    return NotBuilt("ファイル検索(vexfind)");
}

bool ZQViewServicesStandIn::ShowExecHistory()
{
    return NotBuilt("実行ヒストリ");
}

ZQViewServices& ViewServices()
{
    return g_hook.Get();
}

ZQHook<ZQViewServices>& ViewServicesHook()
{
    return g_hook;
}
