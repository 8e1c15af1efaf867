#include "filelist/ZQArchiverCheck.h"

namespace {

ZQArchiverCheckStandIn g_standIn;
ZQHook<ZQArchiverCheck> g_hook("ZQArchiverCheck", g_standIn);

}  // namespace

bool ZQArchiverCheckStandIn::IsLoaded(Library)
{
    return false;
}

bool ZQArchiverCheckStandIn::IsSelfExtractingLzh(const ZQPath&)
{
    return false;
}

ZQArchiverCheck& ArchiverCheck()
{
    return g_hook.Get();
}

ZQHook<ZQArchiverCheck>& ArchiverCheckHook()
{
    return g_hook;
}
