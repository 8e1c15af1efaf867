#include "app/core/ZQSingleInstance.h"

#include "common/ZQQuillProxy.h"
#include "platform/SyncApi.h"

ZQSingleInstance::~ZQSingleInstance()
{
    if (m_mutex)
        plat::CloseMutex(m_mutex);
}

bool ZQSingleInstance::Check(bool forbidSecond)
{
    const ZQQuillProxy running;
    if (forbidSecond && running.IsRunning()) {
        // The other instance may not have its window yet; it then simply
        // is not raised, as with a window that is still being made.
        running.Activate();
        running.Restore();
        return false;
    }
    if (!m_mutex)
        m_mutex = plat::CreateMutex(running.MutexName());
    return true;
}
