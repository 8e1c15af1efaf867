#include "archiverwrap/ZQArchiverAccess.h"

#include <atomic>

namespace {

ZQArchiverAccess g_defaults;
std::atomic<ZQArchiverAccess*> g_installed{nullptr};

}  // namespace

bool ZQArchiverAccess::IsUsable(Library)
{
    return false;
}

std::unique_ptr<ZQArchiver> ZQArchiverAccess::Clone(Library)
{
    return nullptr;
}

bool ZQArchiverAccess::IsArchiveFile(Library, const std::string&)
{
    return false;
}

ZQArchiverAccess& ArchiverAccess()
{
    ZQArchiverAccess* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : g_defaults;
}

ZQArchiverAccess* SetArchiverAccess(ZQArchiverAccess* access)
{
    return g_installed.exchange(access, std::memory_order_acq_rel);
}
