#pragma once
// Owns one search handle of plat::FindFirstFile and closes it on every way
// out of the scope that holds it, exceptions included. The one owner of a
// search handle for the whole program.

#include "platform/WinTypes.h"

#include <string>

class ZQFindHandle {
public:
    ZQFindHandle() = default;
    explicit ZQFindHandle(plat::HANDLE handle) : m_handle(handle) {}
    /// Starts the search: FindFirstFile(pattern) into `data`; IsValid tells
    /// whether anything was found (the last error says why not).
    ZQFindHandle(const std::string& pattern, plat::WIN32_FIND_DATA& data);
    ~ZQFindHandle() { Close(); }
    ZQFindHandle(const ZQFindHandle&) = delete;
    ZQFindHandle& operator=(const ZQFindHandle&) = delete;

    /// False for INVALID_HANDLE_VALUE or no handle.
    bool IsValid() const;
    plat::HANDLE Get() const { return m_handle; }
    /// FindNextFile into `data`; false at the end (ERROR_NO_MORE_FILES) or on failure.
    bool Next(plat::WIN32_FIND_DATA& data) const;
    /// FindClose when a handle is held; the handle is cleared.
    void Close();

private:
    plat::HANDLE m_handle = plat::INVALID_HANDLE_VALUE;
};
