/*
 * One global pointer holds the installed destination dialogs, and DestinationDialogs() falls back
 * to a default object whose dialogs post a status notice and answer IDCANCEL. SelectDestination
 * picks between the history dialog and the tree dialog by ZQOptions::SelectDir, which is read on
 * every call.
 */
#include "operations/ZQSelectDestination.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"

#include <utility>

namespace {

ZQDestinationDialogs g_defaults;
ZQDestinationDialogs* g_installed = nullptr;

int NotBuilt(const std::string& title)
{
    ZQUi().SetStatusText(title + "は未実装です");
    return IDCANCEL;
}

}  // namespace

int ZQDestinationDialogs::SelectWithHistory(const std::string& title, const ZQPath&, std::string&)
{
    return NotBuilt(title);
}

int ZQDestinationDialogs::SelectFromTree(const std::string& title, const ZQPath&, std::string&)
{
    return NotBuilt(title);
}

ZQDestinationDialogs& DestinationDialogs()
{
    return g_installed ? *g_installed : g_defaults;
}

ZQDestinationDialogs* SetDestinationDialogs(ZQDestinationDialogs* dialogs)
{
    // std::exchange stores the new pointer and hands back the old one, so a caller can put it back
    // later. Storing null returns to the defaults, because DestinationDialogs() then picks
    // g_defaults.
    return std::exchange(g_installed, dialogs);
}

std::string SelectDestination(const ZQPath& start, std::string& out, const std::string& title)
{
    // out is cleared first, so any answer other than IDOK leaves it empty.
    out.clear();
    const ZQPath from = start.IsEmpty() ? ZQPath(plat::GetCurrentDirectory()) : start;
    std::string chosen;
    ZQDestinationDialogs& dialogs = DestinationDialogs();
    const int answer = ZQOptions::SelectDir ? dialogs.SelectWithHistory(title, from, chosen)
                                            : dialogs.SelectFromTree(title, from, chosen);
    if (answer == IDOK)
        out = chosen;
    return out;
}
