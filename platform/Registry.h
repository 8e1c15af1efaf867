#pragma once
// The registry calls, on the per-user store: one text file,
// $XDG_CONFIG_HOME/vmr/hkcu.reg (default ~/.config/vmr/hkcu.reg), shared by
// the three programs. Only HKEY_CURRENT_USER exists.
//
// Each call returns ERROR_SUCCESS or a Windows error code, as the system's
// registry calls do, and leaves the thread's last error alone;
// out-parameters are unspecified on failure. Key paths are relative to the
// given key, with backslashes ("Software\vmr\zqy\Options"); "" is the key
// itself. Key and value names are found ignoring ASCII case and keep the
// case they were first written with. The empty value name is the key's
// default value.
//
// Every call sees the file as it is now: a file changed by another process
// since the last call is read again. Every change is saved at once, under a
// lock shared with the other processes, as WriteSettingsFile rewrites a
// settings file (a link stays a link, a read-only file is not replaced);
// a change that cannot be saved is undone and its call fails. A file with
// lines that cannot be understood keeps what could be read, and what it
// held is kept in a copy of its own (plat::KeepCopy's names: hkcu.reg.bak,
// hkcu.reg.bak2, ...) before it is first saved over.
// All calls are thread-safe.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

/// An open key. Handles are numbers, not pointers: a closed or made-up
/// handle gives ERROR_INVALID_HANDLE, never undefined behaviour.
struct HKEY__;
using HKEY = HKEY__*;
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Dispositions of RegCreateKeyEx.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Error codes of the registry calls, besides those of WinTypes.h.
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_KEY_DELETED = 1018;

/// Opens `subKey`, creating it and its missing parents. `disposition`
/// (optional) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
/// A path with an empty name inside gives ERROR_BAD_PATHNAME; a name with
/// NUL, CR or LF, or a key deeper than 512 levels, gives
/// ERROR_INVALID_PARAMETER.
LONG RegCreateKeyEx(HKEY key, const std::string& subKey, HKEY* result, DWORD* disposition = nullptr);
/// Opens an existing key (ERROR_FILE_NOT_FOUND when it is missing).
LONG RegOpenKeyEx(HKEY key, const std::string& subKey, HKEY* result);
LONG RegCloseKey(HKEY key);

/// Reads a value. `type` and `data` may be null. Data is the value's bytes:
/// text types as UTF-8 without a terminator, REG_DWORD as four bytes, low
/// byte first (RegDwordFromBytes reads it).
LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type, std::string* data);
/// Sets a value of any type; a name with NUL, CR or LF gives
/// ERROR_INVALID_PARAMETER.
LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, std::string_view data);
LONG RegDeleteValue(HKEY key, const std::string& name);

/// Deletes `subKey` with all its subkeys and values (the system's
/// RegDeleteKey refuses a key with subkeys). The root key cannot be
/// deleted (ERROR_ACCESS_DENIED). Handles open on deleted keys then give
/// ERROR_KEY_DELETED.
LONG RegDeleteKey(HKEY key, const std::string& subKey);

/// The name of the subkey at `index`, in case-insensitive order of the
/// names; ERROR_NO_MORE_ITEMS past the last.
LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name);
/// The value at `index`, in the order the values were first set;
/// ERROR_NO_MORE_ITEMS past the last. `type` and `data` may be null.
LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type, std::string* data);

/// What RegCheckStore found.
struct RegStoreState {
    /// ERROR_SUCCESS, or why changes still cannot be saved.
    LONG error = ERROR_SUCCESS;
    /// The store file (program grammar).
    std::string path;
    /// Where the store's unreadable contents, or what stood in its place,
    /// are kept now (program grammar); empty when nothing was set aside.
    std::string keptAside;
};

/// Makes sure the store can take changes before a program relies on it.
/// Something that is no file in the store file's place (a folder, a pipe,
/// a device), or a file too large to be a store, is moved to the first
/// free name of "hkcu.reg.bak", "hkcu.reg.bak2", ...; what a file that
/// could not be read whole (lines not understood, a key deeper than the
/// system allows, or a file cut short) held is kept under the first free
/// one of those names, and the file is saved again with what could be
/// read. An earlier kept copy is never overwritten. Values the store no
/// longer holds read as missing, so their readers take their defaults.
/// Last, the file must be one that can be rewritten (SettingsFile.h): not
/// read-only, and for a link, its target's folder must be there.
RegStoreState RegCheckStore();

/// The store file (program grammar), as the calls find it now.
std::string RegStorePath();

/// The four data bytes of a REG_DWORD value.
std::string RegDwordBytes(DWORD value);
/// The number in the first four data bytes of any value, low byte first;
/// missing bytes count as zero.
DWORD RegDwordFromBytes(std::string_view data);

}  // namespace plat
