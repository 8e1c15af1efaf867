#pragma once
// Owns one change-notification handle and closes it when it goes out of
// scope, so that every way out of a watch thread's body closes it.

#include "platform/ChangeApi.h"

#include <string>

namespace zqfilelist::detail {

class ZQChangeHandle {
public:
    /// Arms a notification on the folder `path` (see FindFirstChangeNotification).
    ZQChangeHandle(const std::string& path, bool subtree, plat::DWORD filter)
        : m_handle(plat::FindFirstChangeNotification(path, subtree ? plat::TRUE : plat::FALSE, filter))
    {
    }
    ~ZQChangeHandle()
    {
        if (IsArmed())
            plat::FindCloseChangeNotification(m_handle);
    }
    ZQChangeHandle(const ZQChangeHandle&) = delete;
    ZQChangeHandle& operator=(const ZQChangeHandle&) = delete;

    bool IsArmed() const { return m_handle != plat::INVALID_HANDLE_VALUE; }
    plat::HANDLE Get() const { return m_handle; }
    /// Waits for the next change; false when the handle cannot be re-armed.
    bool Rearm() const { return plat::FindNextChangeNotification(m_handle) != plat::FALSE; }

private:
    plat::HANDLE m_handle;
};

}  // namespace zqfilelist::detail
