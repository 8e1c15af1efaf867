#pragma once
// Time conversions between FILETIME (UTC), SYSTEMTIME, local time and DOS
// date/time, as Windows offers them. Local time follows the host's zone
// rules for the instant converted (localtime_r), daylight saving
// included.
//
// Each call returns what Windows returns (FALSE on failure, with the last
// error set to ERROR_INVALID_PARAMETER); out-parameters are unspecified on
// failure.

#include "platform/WinTypes.h"

#include <cstdint>

namespace plat {

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file);
BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, FILETIME* file);
BOOL FileTimeToDosDateTime(const FILETIME* file, WORD* dosDate, WORD* dosTime);
/// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
void GetSystemTimeAsFileTime(FILETIME* now);
void GetLocalTime(SYSTEMTIME* now);
void GetSystemTime(SYSTEMTIME* now);

/// The FILETIME of a POSIX instant (seconds and nanoseconds since 1970 UTC)
/// and back; times before 1601 become 0.
FILETIME FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds);
void UnixFromFileTime(const FILETIME& file, std::int64_t* seconds, std::uint32_t* nanoseconds);

/// The 64-bit value of a FILETIME and back.
inline std::uint64_t FileTimeToU64(const FILETIME& t)
{
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}
inline FILETIME U64ToFileTime(std::uint64_t v)
{
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

}  // namespace plat
