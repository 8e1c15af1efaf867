#include "archiverwrap/ZQArchiverAccess.h"

namespace {

ZQArchiverAccessStandIn g_standIn;
ZQHook<ZQArchiverAccess> g_hook("ZQArchiverAccess", g_standIn);

}  // namespace

bool ZQArchiverAccessStandIn::IsUsable(Library)
{
    return false;
}

std::unique_ptr<ZQArchiver> ZQArchiverAccessStandIn::Clone(Library)
{
    return nullptr;
}

bool ZQArchiverAccessStandIn::IsArchiveFile(Library, const std::string&)
{
    return false;
}

ZQArchiverAccess& ArchiverAccess()
{
    return g_hook.Get();
}

ZQHook<ZQArchiverAccess>& ArchiverAccessHook()
{
    return g_hook;
}
