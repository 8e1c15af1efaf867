#include "filelist/ZQArchiverCheck.h"

#include <atomic>

namespace {

ZQArchiverCheck g_defaults;
std::atomic<ZQArchiverCheck*> g_installed{nullptr};

}  // namespace

bool ZQArchiverCheck::IsLoaded(Library)
{
    return false;
}

bool ZQArchiverCheck::IsSelfExtractingLzh(const ZQPath&)
{
    return false;
}

ZQArchiverCheck& ArchiverCheck()
{
    ZQArchiverCheck* installed = g_installed.load();
    return installed != nullptr ? *installed : g_defaults;
}

ZQArchiverCheck* SetArchiverCheck(ZQArchiverCheck* check)
{
    return g_installed.exchange(check);
}
