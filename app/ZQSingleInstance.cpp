#include "app/ZQSingleInstance.h"

#include "app/ZQCommandLine.h"
#include "common/ZQQuillProxy.h"
#include "platform/SyncApi.h"
#include "platform/VolumeApi.h"

ZQSingleInstance::~ZQSingleInstance()
{
    if (m_mutex)
        plat::CloseMutex(m_mutex);
}

bool ZQSingleInstance::Check(bool forbidSecond, const std::string& folder)
{
    const ZQQuillProxy running;
    if (forbidSecond && running.IsRunning()) {
        // The other instance may not have its window yet; it then simply
        // is not raised, as with a window that is still being made.
        running.Activate();
        running.Restore();
        running.SendDirectory(folder);
        return false;
    }
    if (!m_mutex)
        m_mutex = plat::CreateMutex(running.MutexName());
    return true;
}

std::string ZQSingleInstance::FolderToHandOver(const ZQCommandLine& line)
{
    for (const char* option : {"/D=", "/NT=", "/D1=", "/D2=", "/NT1=", "/NT2="}) {
        const ZQPath folder = line.GetSwitchPath(option);
        if (folder.IsEmpty())
            continue;
        const std::string host = plat::ToHost(folder);
        const std::string absolute = host.empty() ? std::string() : plat::FromHost(host);
        return absolute.empty() ? folder.GetText() : absolute;
    }
    return {};
}
