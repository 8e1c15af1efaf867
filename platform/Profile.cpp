/*
 * Stores the framework's profile numbers, texts and byte blocks as registry values under
 * HKEY_CURRENT_USER. Each call builds the section's key path from the application key, opens or
 * creates that key, reads or sets one value, and closes the key again. The application key is a
 * shared global behind a mutex and can be changed at any time; each call uses whatever it holds at
 * that moment. Reads with a default swallow every registry error. Writes and plain reads turn the
 * registry's returned error into the thread's last error through Succeeded.
 */
#include "platform/Profile.h"

#include "platform/Registry.h"
#include "platform/detail/Errors.h"
#include "platform/detail/RegKey.h"

#include <mutex>

namespace plat {
namespace {

// Guards g_appKey, since SetProfileAppKey can run while other threads build paths from it.
std::mutex g_appKeyMutex;
std::string g_appKey = "Software\\vmr\\zqy";

// For example, "Options" gives "Software\vmr\zqy\Options" and the empty section gives the
// application key itself. The key is copied once under the lock.
std::string SectionKeyPath(const std::string& section)
{
    const std::string app = GetProfileAppKey();
    return section.empty() ? app : app + '\\' + section;
}

/// The registry calls answer their error instead of setting it; these
/// calls leave it as every failing plat call does.
BOOL Succeeded(LONG error)
{
    return error == ERROR_SUCCESS ? TRUE : detail::Fail(static_cast<DWORD>(error));
}

/// The value's type and bytes; the registry's error when it cannot be
/// read. The last error stays: reading with a default never fails.
LONG QueryValue(const std::string& section, const std::string& entry, DWORD* type, std::string* data)
{
    // The key is opened and closed within this call, so no handle outlives it.
    HKEY key = nullptr;
    if (const LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, SectionKeyPath(section), &key); error != ERROR_SUCCESS)
        return error;
    const LONG error = RegQueryValueEx(key, entry, type, data);
    RegCloseKey(key);
    return error;
}

BOOL SetValue(const std::string& section, const std::string& entry, DWORD type, std::string_view data)
{
    // Checked first, so that a value that cannot be stored leaves no new section behind.
    if (!detail::IsStorableName(entry))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    HKEY key = nullptr;
    // RegCreateKeyEx also creates any missing parent keys of the section.
    if (!Succeeded(RegCreateKeyEx(HKEY_CURRENT_USER, SectionKeyPath(section), &key)))
        return FALSE;
    const LONG error = RegSetValueEx(key, entry, type, data);
    RegCloseKey(key);
    return Succeeded(error);
}

}  // namespace

void SetProfileAppKey(const std::string& key)
{
    std::lock_guard lock(g_appKeyMutex);
    g_appKey = key;
}

std::string GetProfileAppKey()
{
    std::lock_guard lock(g_appKeyMutex);
    return g_appKey;
}

UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    DWORD type = REG_NONE;
    std::string data;
    // Only a REG_DWORD of exactly four bytes counts; any other size falls back to the default. A
    // default of -1 comes back as 0xFFFFFFFF.
    if (QueryValue(section, entry, &type, &data) == ERROR_SUCCESS && type == REG_DWORD && data.size() == 4)
        return RegDwordFromBytes(data);
    return static_cast<UINT>(defaultValue);
}

BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    // A negative value is stored as its two's complement, so -1 is stored as the bytes FF FF FF
    // FF.
    return SetValue(section, entry, REG_DWORD, RegDwordBytes(static_cast<DWORD>(value)));
}

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue)
{
    DWORD type = REG_NONE;
    std::string data;
    // A REG_EXPAND_SZ value is returned as stored, without expanding anything.
    if (QueryValue(section, entry, &type, &data) == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
        return data;
    return defaultValue;
}

BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return SetValue(section, entry, REG_SZ, value);
}

BOOL GetProfileBinary(const std::string& section, const std::string& entry, std::string* bytes)
{
    DWORD type = REG_NONE;
    std::string data;
    // Unlike the readers that take a default, this reader reports a missing value or key in the
    // last error.
    if (!Succeeded(QueryValue(section, entry, &type, &data)))
        return FALSE;
    // A value of another type is no byte block to be had.
    if (type != REG_BINARY)
        return detail::Fail(ERROR_FILE_NOT_FOUND);
    *bytes = std::move(data);
    return TRUE;
}

BOOL WriteProfileBinary(const std::string& section, const std::string& entry, std::string_view bytes)
{
    return SetValue(section, entry, REG_BINARY, bytes);
}

// `type` and `data` are passed straight on; RegQueryValueEx accepts null for either.
BOOL GetProfileValue(const std::string& section, const std::string& entry, DWORD* type, std::string* data)
{
    return Succeeded(QueryValue(section, entry, type, data));
}

BOOL WriteProfileValue(const std::string& section, const std::string& entry, DWORD type, std::string_view data)
{
    return SetValue(section, entry, type, data);
}

BOOL DeleteProfileEntry(const std::string& section, const std::string& entry)
{
    HKEY key = nullptr;
    if (!Succeeded(RegOpenKeyEx(HKEY_CURRENT_USER, SectionKeyPath(section), &key)))
        return FALSE;
    const LONG error = RegDeleteValue(key, entry);
    RegCloseKey(key);
    return Succeeded(error);
}

BOOL DeleteProfileSection(const std::string& section)
{
    // The empty section maps to the application key itself. Without this check RegDeleteKey would
    // remove it together with every section.
    if (section.empty())
        return detail::Fail(ERROR_ACCESS_DENIED);
    return Succeeded(RegDeleteKey(HKEY_CURRENT_USER, SectionKeyPath(section)));
}

}  // namespace plat
