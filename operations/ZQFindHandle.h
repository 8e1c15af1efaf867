#pragma once
// Owns one search handle of plat::FindFirstFile and closes it on every way
// out of the scope that holds it, exceptions included.

#include "platform/WinTypes.h"

class ZQFindHandle {
public:
    ZQFindHandle() = default;
    explicit ZQFindHandle(plat::HANDLE handle) : m_handle(handle) {}
    ~ZQFindHandle() { Close(); }
    ZQFindHandle(const ZQFindHandle&) = delete;
    ZQFindHandle& operator=(const ZQFindHandle&) = delete;

    /// False for INVALID_HANDLE_VALUE or no handle.
    bool IsValid() const;
    plat::HANDLE Get() const { return m_handle; }
    /// FindClose when a handle is held; the handle is cleared.
    void Close();

private:
    plat::HANDLE m_handle = plat::INVALID_HANDLE_VALUE;
};
