/*
 * Hands the folder factory the services object's history, found anew on each call, or the member
 * spare once it has gone; questions about command slots go to the command threads.
 */
#include "app/ZQAppFactoryServices.h"

#include "app/ZQAppServices.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandThread.h"

ZQHistoryDir* ZQAppFactoryServices::GetHistoryDir()
{
    ZQAppServices* services = ZQAppServices::GetExistingInstance();
    // The spare is never null, so callers always get a history, though one unrelated to the saved
    // list.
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
