#include "common/ZQTreeProxy.h"

#include "common/ZQPath.h"
#include "common/ZQRegistryString.h"
#include "platform/ProcessApi.h"
#include "platform/SyncApi.h"
#include "platform/VolumeApi.h"

namespace {

constexpr char kProgramKey[] = "Software\\vmr\\zqy";

std::string RootValue(const std::string& name, const std::string& fallback)
{
    std::string value = fallback;
    ReadRegistryString(plat::HKEY_CURRENT_USER, kProgramKey, name, value);
    return value;
}

}  // namespace

bool ZQTreeProxy::IsRunning() const
{
    plat::HANDLE mutex = plat::OpenMutex(kMutexName);
    if (!mutex)
        return false;
    plat::CloseMutex(mutex);
    return true;
}

bool ZQTreeProxy::Activate() const
{
    return plat::SendWindowMessage(kWindowClassName, "Activate");
}

bool ZQTreeProxy::Close() const
{
    return plat::SendWindowMessage(kWindowClassName, "Close");
}

bool ZQTreeProxy::Start() const
{
    const std::string host = plat::ToHost(ProgramPath());
    return !host.empty() && plat::StartDetachedProcess({host});
}

bool ZQTreeProxy::SendDirectory(const std::string& path) const
{
    if (path.empty())
        return false;
    return plat::SendWindowMessage(kWindowClassName, std::string(kDirectoryMessage) + path);
}

std::string ZQTreeProxy::ProgramPath()
{
    return ZQPath::Join(RootValue("ExePath", ""), RootValue("vexroot", "vexroot.exe"));
}
