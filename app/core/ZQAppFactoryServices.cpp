/*
 * Passes the factory's requests on to the services object, the command thread and the add-in
 * notifier. The services object and the notifier are looked up on each call, so a call before
 * start-up or after shut-down gets nothing, or gets the spare.
 */
#include "app/core/ZQAppFactoryServices.h"

#include "app/core/ZQAppServices.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandThread.h"
#include "workers/ZQNotifyAddin.h"

ZQHistoryDir* ZQAppFactoryServices::GetHistoryDir()
{
    ZQAppServices* services = ZQAppServices::GetExistingInstance();
    // With no services object, this object's own m_spare history is handed out, so the caller
    // never gets null.
    return services ? &services->GetHistoryDir() : &m_spare;
}

bool ZQAppFactoryServices::AnyCommandBusy()
{
    return ZQCommandThread::AnyCommandBusy();
}

std::vector<std::unique_ptr<ZQFileOperator>> ZQAppFactoryServices::CopyRunningOperators()
{
    return ZQCommandThread::CopyRunningOperators();
}

bool ZQAppFactoryServices::NotifyDirectoryChanged(int pane, const std::string& path)
{
    ZQNotifyAddin* notifier = ZQAppServices::ExistingAddinNotifier();
    // False both when there is no notifier and when the notifier answers false.
    return notifier && notifier->NotifyDirectoryChanged(pane, path);
}

void ZQAppFactoryServices::SuppressDirectoryNotify(bool end)
{
    if (ZQNotifyAddin* notifier = ZQAppServices::ExistingAddinNotifier())
        notifier->SuppressDirectoryNotify(end);
}
