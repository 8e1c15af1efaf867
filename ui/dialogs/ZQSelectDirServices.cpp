#include "ui/dialogs/ZQSelectDirServices.h"

namespace {

ZQSelectDirServicesStandIn g_standIn;
ZQHook<ZQSelectDirServices> g_hook("ZQSelectDirServices", g_standIn);

}  // namespace

bool ZQSelectDirServicesStandIn::ReadJumpItem(int, std::string&, std::string&)
{
    return false;
}

std::string ZQSelectDirServicesStandIn::ChooseJumpDirectory()
{
    SayNotBuiltYet("ジャンプ ディレクトリ");
    return {};
}

std::string ZQSelectDirServicesStandIn::ChooseHistoryDirectory()
{
    SayNotBuiltYet("ディレクトリヒストリ");
    return {};
}

ZQSelectDirServices& SelectDirServices()
{
    return g_hook.Get();
}

ZQHook<ZQSelectDirServices>& SelectDirServicesHook()
{
    return g_hook;
}
