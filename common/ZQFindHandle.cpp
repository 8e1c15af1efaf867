/*
 * Thin owner of FindFirstFile, FindNextFile and FindClose. Both INVALID_HANDLE_VALUE and null
 * count as no search, Next answers false when there is none, and Close resets the handle so the
 * destructor's later Close does nothing.
 */
#include "common/ZQFindHandle.h"

#include "platform/FindApi.h"

ZQFindHandle::ZQFindHandle(const std::string& pattern, plat::WIN32_FIND_DATA& data)
    : m_handle(plat::FindFirstFile(pattern, &data))
{
}

bool ZQFindHandle::IsValid() const
{
    return m_handle != plat::INVALID_HANDLE_VALUE && m_handle != nullptr;
}

bool ZQFindHandle::Next(plat::WIN32_FIND_DATA& data) const
{
    return IsValid() && plat::FindNextFile(m_handle, &data) != plat::FALSE;
}

void ZQFindHandle::Close()
{
    if (IsValid())
        plat::FindClose(m_handle);
    m_handle = plat::INVALID_HANDLE_VALUE;
}
