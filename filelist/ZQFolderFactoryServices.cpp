#include "filelist/ZQFolderFactoryServices.h"

#include "filelist/ZQFileOperator.h"

namespace {

class ZQNoServices final : public ZQFolderFactoryServices {
public:
    ZQHistoryDir* GetHistoryDir() override { return nullptr; }
    bool AnyCommandBusy() override { return false; }
    std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() override { return {}; }
};

ZQNoServices g_standIn;
ZQHook<ZQFolderFactoryServices> g_hook("ZQFolderFactoryServices", g_standIn);

}  // namespace

bool ZQFolderFactoryServices::NotifyDirectoryChanged(int, const std::string&)
{
    return false;
}

void ZQFolderFactoryServices::SuppressDirectoryNotify(bool) {}

ZQFolderFactoryServices& FolderFactoryServices()
{
    return g_hook.Get();
}

ZQHook<ZQFolderFactoryServices>& FolderFactoryServicesHook()
{
    return g_hook;
}
