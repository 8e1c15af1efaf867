#include "operations/ZQCommandStarterServices.h"

#include "common/ZQUiService.h"
#include "operations/ZQSelectDestination.h"

namespace {

ZQCommandStarterServices g_defaults;
ZQCommandStarterServices* g_installed = nullptr;

void SayNotBuilt(const std::string& what)
{
    ZQUi().SetStatusText(what + "は未実装です");
}

}  // namespace

ZQPath ZQCommandStarterServices::SelectDestination(const ZQPath& initial, const std::string& title)
{
    std::string chosen;
    return ::SelectDestination(initial, chosen, title);
}

bool ZQCommandStarterServices::AskArchive(const std::string& title, const std::string&, ZQArchiveRequest&)
{
    SayNotBuilt(title);
    return false;
}

bool ZQCommandStarterServices::AskExtraction(const ZQPath&, const ZQPath&, ZQExtractionChoice&)
{
    SayNotBuilt("書庫解凍の指定");
    return false;
}

bool ZQCommandStarterServices::AskDirectoryName(const ZQPath&, std::string&)
{
    SayNotBuilt("ディレクトリ作成の指定");
    return false;
}

bool ZQCommandStarterServices::RecordDestination(const ZQPath&)
{
    return false;
}

ZQCommandStarterServices& CommandStarterServices()
{
    return g_installed ? *g_installed : g_defaults;
}

ZQCommandStarterServices* SetCommandStarterServices(ZQCommandStarterServices* services)
{
    ZQCommandStarterServices* previous = g_installed;
    g_installed = services;
    return previous;
}
