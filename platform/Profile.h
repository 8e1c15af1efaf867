#pragma once
// The framework's profile calls: numbers, texts and byte blocks kept under
// HKEY_CURRENT_USER\<application key>\<section>, on the registry store.
//
// A section is a key path below the application key ("Options",
// "Options\Screen"); the empty section is the application key itself.
// Numbers are REG_DWORD values and texts REG_SZ. A value that is missing,
// of another type or unreadable gives the default. Reading never creates a
// key; writing creates the section with its parents. Writes answer TRUE
// when the value is stored in the file. A section or entry name the store
// cannot hold (NUL, CR or LF, an empty name inside a section path) reads as
// missing and cannot be written (ERROR_INVALID_PARAMETER). A call that
// answers FALSE sets the thread's last error: ERROR_FILE_NOT_FOUND for a
// value or section that is not there, else the registry call's error.
// The calls are thread-safe.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

namespace plat {

/// The key the sections live under, relative to HKEY_CURRENT_USER;
/// "Software\vmr\zqy" until set. The search program sets its own.
void SetProfileAppKey(const std::string& key);
std::string GetProfileAppKey();

/// The stored number; a negative default comes back as its two's
/// complement, so `static_cast<int>(GetProfileInt(s, e, -1)) == -1` tests
/// for a missing value.
UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = {});
BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);

/// The bytes of a REG_BINARY value; FALSE when it is missing or of another type.
BOOL GetProfileBinary(const std::string& section, const std::string& entry, std::string* bytes);
BOOL WriteProfileBinary(const std::string& section, const std::string& entry, std::string_view bytes);

/// The value's type and bytes as the store holds them (as RegQueryValueEx
/// gives them); FALSE when it is missing or cannot be read.
BOOL GetProfileValue(const std::string& section, const std::string& entry, DWORD* type, std::string* data);
/// Stores a value of any type.
BOOL WriteProfileValue(const std::string& section, const std::string& entry, DWORD type, std::string_view data);

/// What the framework does for WriteProfileString with no value: removes
/// the entry. FALSE when there was none.
BOOL DeleteProfileEntry(const std::string& section, const std::string& entry);
/// What the framework does for WriteProfileString with no entry: removes
/// the section with everything under it. FALSE when there was none; the
/// application key itself (the empty section) is never removed.
BOOL DeleteProfileSection(const std::string& section);

}  // namespace plat
