/*
 * Close resets the handle after closing it, so a later Close or the destructor closes nothing.
 */
#include "operations/ZQFindHandle.h"

#include "platform/FindApi.h"

bool ZQFindHandle::IsValid() const
{
    return m_handle != plat::INVALID_HANDLE_VALUE && m_handle != nullptr;
}

void ZQFindHandle::Close()
{
    if (IsValid())
        plat::FindClose(m_handle);
    m_handle = plat::INVALID_HANDLE_VALUE;
}
