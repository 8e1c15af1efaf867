#include "ui/dialogs/ZQSelectDirServices.h"

#include "common/ZQUiService.h"

namespace {

ZQSelectDirServices g_defaults;
ZQSelectDirServices* g_installed = nullptr;

}  // namespace

bool ZQSelectDirServices::ReadJumpItem(int, std::string&, std::string&)
{
    return false;
}

std::string ZQSelectDirServices::ChooseJumpDirectory()
{
    ZQUi().SetStatusText("ジャンプ ディレクトリは未実装です");
    return {};
}

std::string ZQSelectDirServices::ChooseHistoryDirectory()
{
    ZQUi().SetStatusText("ディレクトリヒストリは未実装です");
    return {};
}

ZQSelectDirServices& SelectDirServices()
{
    return g_installed ? *g_installed : g_defaults;
}

ZQSelectDirServices* SetSelectDirServices(ZQSelectDirServices* services)
{
    ZQSelectDirServices* previous = g_installed;
    g_installed = services;
    return previous;
}
