/*
 * Holds the default view services and the one the application installs, if any. ViewServices
 * returns the installed object or the defaults, whose lists are null and whose commands only
 * report in the status bar that they are not built yet.
 */
#include "ui/ZQViewServices.h"

#include "common/ZQUiService.h"

namespace {

// A base-class instance, so ViewServices always has an object to return.
ZQViewServices g_defaults;
ZQViewServices* g_installed = nullptr;

bool NotBuilt(const char* what)
{
    // Appends "is not implemented" to the command name in the status bar; false means the command
    // did nothing.
    ZQUi().SetStatusText(std::string(what) + "は未実装です");
    return false;
}

}  // namespace

ZQJumpDir* ZQViewServices::GetJumpDir()
{
    return nullptr;
}

ZQHistoryDir* ZQViewServices::GetHistoryDir()
{
    return nullptr;
}

ZQHistoryExec* ZQViewServices::GetHistoryExec()
{
    return nullptr;
}

ZQArchiverWrappers* ZQViewServices::GetArchiverWrappers()
{
    return nullptr;
}

bool ZQViewServices::LaunchFileSearch(int)
{
    return NotBuilt("ファイル検索(vexfind)");
}

bool ZQViewServices::ShowExecHistory()
{
    return NotBuilt("実行ヒストリ");
}

ZQViewServices& ViewServices()
{
    // No ownership is taken: the installed object must outlive its installation.
    return g_installed ? *g_installed : g_defaults;
}

ZQViewServices* SetViewServices(ZQViewServices* services)
{
    ZQViewServices* previous = g_installed;
    g_installed = services;
    return previous;
}
