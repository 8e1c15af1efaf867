#include "app/core/ZQSingleInstance.h"

#include "platform/SyncApi.h"

ZQSingleInstance::~ZQSingleInstance()
{
    if (m_mutex)
        plat::CloseMutex(m_mutex);
}

bool ZQSingleInstance::Check(bool forbidSecond)
{
    if (forbidSecond) {
        if (plat::HANDLE running = plat::OpenMutex(kInstanceMutexName)) {
            plat::CloseMutex(running);
            // The other instance may not have its window yet; it then simply
            // is not raised, as with a window that is still being made.
            plat::SendWindowMessage(kMainWindowClassName, kActivateMessage);
            plat::SendWindowMessage(kMainWindowClassName, kRestoreMessage);
            return false;
        }
    }
    if (!m_mutex)
        m_mutex = plat::CreateMutex(kInstanceMutexName);
    return true;
}
