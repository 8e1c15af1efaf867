/*
 * Converts between FILETIME ticks (100 ns units counted from 1601-01-01 UTC), broken-down
 * SYSTEMTIME, local FILETIME, DOS date/time and POSIX seconds. Calendar dates go through a day
 * count from 1970 (DaysFromCivil and CivilFromDays), which kDaysFrom1601To1970 moves to a count
 * from 1601. Local time comes from the tm_gmtoff that localtime_r reports for one instant;
 * ShiftTicks applies that offset in 128-bit arithmetic so that results outside the FILETIME range
 * are refused. The public calls check pointers and ranges first and fail through detail::Fail with
 * ERROR_INVALID_PARAMETER.
 */
#include "platform/TimeApi.h"

#include "platform/detail/Errors.h"

#include <ctime>
#include <limits>

namespace plat {
namespace {

// One tick is 100 ns, so a millisecond is 10'000 ticks and a day is 864'000'000'000.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerDay = kTicksPerSecond * 86'400;
// This is kDaysFrom1601To1970 times 86'400: 134'774 × 86'400 = 11'644'473'600.
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::int64_t kDaysFrom1601To1970 = 134'774;
// FILETIME values with the top bit set are not times (Windows refuses them).
constexpr std::uint64_t kLargestFileTime = std::numeric_limits<std::int64_t>::max();
// Every date from 1601 through 30827 gives ticks below kLargestFileTime, so TicksOfSystemTime
// cannot overflow for a date that IsValidSystemTime accepts.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

// The year is signed and 64-bit so that the era arithmetic below can also handle years before 1
// AD; month is 1–12 and day is 1–31.
struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1–12. IsValidSystemTime checks this before it calls here, because its && stops
// on a bad month.
unsigned DaysInMonth(std::int64_t year, unsigned month)
{
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (the era-based conversion, exact for every year).
std::int64_t DaysFromCivil(CivilDate date)
{
    // The year is counted from March, so the leap day falls last and January and February belong
    // to the year before. Traced for 1970-01-01: year 1969, era 4, yearOfEra 369, shiftedMonth 10,
    // dayOfYear 306, dayOfEra 135'080, and 4 × 146'097 + 135'080 − 719'468 = 0.
    const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    // This floors toward minus infinity for negative years. An era of 400 years holds exactly
    // 146'097 days.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned shiftedMonth = date.month > 2 ? date.month - 3 : date.month + 9;
    // (153·m + 2)/5 gives the days before March-based month m: 0 for March, 31 for April, 61 for
    // May.
    const unsigned dayOfYear = (153 * shiftedMonth + 2) / 5 + date.day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

CivilDate CivilFromDays(std::int64_t days)
{
    // This undoes the last step of DaysFromCivil, so day 0 is 0000-03-01.
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    // The three divisions remove the leap days, so that /365 gives the year within the era. 1460
    // is one day short of four years, 36'524 is the days of a century, and 146'096 is the last day
    // of an era.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // A January or February date moves into the next calendar year, the reverse of the shift in
    // DaysFromCivil.
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return CivilDate{year, month, day};
}

// wDayOfWeek is not checked. A leap second (wSecond 60) and a day such as April 31 are refused.
bool IsValidSystemTime(const SYSTEMTIME& t)
{
    return t.wYear >= kFirstYear && t.wYear <= kLastYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

// Requires a SYSTEMTIME that IsValidSystemTime accepts. Example: 1601-01-01 00:00 gives −134'774 +
// 134'774 = 0 days, so 0 ticks.
std::uint64_t TicksOfSystemTime(const SYSTEMTIME& t)
{
    const auto days = static_cast<std::uint64_t>(DaysFromCivil({t.wYear, t.wMonth, t.wDay}) + kDaysFrom1601To1970);
    const std::uint64_t seconds = std::uint64_t{t.wHour} * 3600 + std::uint64_t{t.wMinute} * 60 + t.wSecond;
    return days * kTicksPerDay + seconds * kTicksPerSecond + std::uint64_t{t.wMilliseconds} * 10'000;
}

// Callers pass only ticks up to kLargestFileTime, so the year stays within 1601–30828 and fits in
// a WORD.
SYSTEMTIME SystemTimeOfTicks(std::uint64_t ticks)
{
    const std::uint64_t days = ticks / kTicksPerDay;
    const std::uint64_t inDay = ticks % kTicksPerDay;
    const CivilDate date = CivilFromDays(static_cast<std::int64_t>(days) - kDaysFrom1601To1970);
    const std::uint64_t seconds = inDay / kTicksPerSecond;
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    t.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    t.wHour = static_cast<WORD>(seconds / 3600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    t.wMilliseconds = static_cast<WORD>(inDay % kTicksPerSecond / 10'000);
    return t;
}

// Adds a signed number of seconds; false when the result leaves the range of times.
bool ShiftTicks(std::uint64_t ticks, std::int64_t seconds, std::uint64_t* result)
{
    // With 128 bits, neither seconds × 10'000'000 nor the sum can overflow for any int64 input, so
    // the range check below sees the true result.
    const auto delta = static_cast<__int128>(seconds) * kTicksPerSecond;
    const __int128 shifted = static_cast<__int128>(ticks) + delta;
    if (shifted < 0 || shifted > static_cast<__int128>(kLargestFileTime))
        return false;
    *result = static_cast<std::uint64_t>(shifted);
    return true;
}

// The offset from UTC of the zone rules at `instant` (seconds since 1970);
// false when the instant cannot be broken down. localtime_r reads the zone
// once, not at every call.
bool OffsetAt(std::int64_t instant, std::int64_t* offset)
{
    const auto seconds = static_cast<std::time_t>(instant);
    std::tm fields{};
    // tm_gmtoff is the offset in seconds east of UTC that applies at this instant, daylight saving
    // included.
    if (::localtime_r(&seconds, &fields) == nullptr)
        return false;
    *offset = fields.tm_gmtoff;
    return true;
}

}  // namespace

// wDayOfWeek is never read, and the output is written only when the input is valid.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file)
{
    if (system == nullptr || file == nullptr || !IsValidSystemTime(*system))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    *file = U64ToFileTime(TicksOfSystemTime(*system));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system)
{
    if (file == nullptr || system == nullptr || FileTimeToU64(*file) > kLargestFileTime)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    *system = SystemTimeOfTicks(FileTimeToU64(*file));
    return TRUE;
}

// The offset is looked up for whole seconds of the UTC instant, but the full tick value is
// shifted, so the sub-second part is kept.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local)
{
    if (utc == nullptr || local == nullptr || FileTimeToU64(*utc) > kLargestFileTime)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    UnixFromFileTime(*utc, &seconds, &nanoseconds);
    std::int64_t offset = 0;
    if (!OffsetAt(seconds, &offset))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t shifted = 0;
    if (!ShiftTicks(FileTimeToU64(*utc), offset, &shifted))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    *local = U64ToFileTime(shifted);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc)
{
    if (local == nullptr || utc == nullptr || FileTimeToU64(*local) > kLargestFileTime)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    const std::uint64_t ticks = FileTimeToU64(*local);
    // The local wall-clock time is read as if it were a UTC instant, which gives the starting
    // guess for the offset lookup.
    const std::int64_t wholeLocalSeconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
    // The instant whose local time this is, by the offset of a first guess
    // and then of the instant that guess gives; they differ only next to a
    // change of the rules. Not mktime: it checks the zone file at every call.
    std::int64_t guessed = 0;
    std::int64_t found = 0;
    if (!OffsetAt(wholeLocalSeconds, &guessed) || !OffsetAt(wholeLocalSeconds - guessed, &found))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    // Example: a zone moves from +1 h to +2 h at 01:00 UTC, and the local time is 01:30. guessed
    // is +2 h, but 23:30 UTC the day before gives found = +1 h, and 00:30 UTC confirms +1 h, so
    // the result is 00:30 UTC. In a gap the confirmation fails and guessed is kept.
    std::int64_t offset = guessed;
    std::int64_t confirmed = 0;
    if (found != guessed && OffsetAt(wholeLocalSeconds - found, &confirmed) && confirmed == found)
        offset = found;
    std::uint64_t shifted = 0;
    if (!ShiftTicks(ticks, -offset, &shifted))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    *utc = U64ToFileTime(shifted);
    return TRUE;
}

// DOS packing: the date holds 7 bits of years after 1980, 4 bits of month and 5 bits of day. The
// time holds 5 bits of hour, 6 of minute and 5 of two-second units. Example: date 0x0021 is
// 1980-01-01. Fields out of range, such as month 0 or 62 seconds, fail in SystemTimeToFileTime.
BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, FILETIME* file)
{
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(1980 + (dosDate >> 9));
    t.wMonth = static_cast<WORD>((dosDate >> 5) & 0xF);
    t.wDay = static_cast<WORD>(dosDate & 0x1F);
    t.wHour = static_cast<WORD>(dosTime >> 11);
    t.wMinute = static_cast<WORD>((dosTime >> 5) & 0x3F);
    t.wSecond = static_cast<WORD>((dosTime & 0x1F) * 2);
    return SystemTimeToFileTime(&t, file);
}

// Seven year bits cover only 1980–2107. Odd seconds are rounded down to the two-second unit, and
// milliseconds are dropped.
BOOL FileTimeToDosDateTime(const FILETIME* file, WORD* dosDate, WORD* dosTime)
{
    SYSTEMTIME t;
    if (dosDate == nullptr || dosTime == nullptr || !FileTimeToSystemTime(file, &t))
        return detail::Fail(ERROR_INVALID_PARAMETER);
    if (t.wYear < 1980 || t.wYear > 2107)
        return detail::Fail(ERROR_INVALID_PARAMETER);
    *dosDate = static_cast<WORD>(((t.wYear - 1980) << 9) | (t.wMonth << 5) | t.wDay);
    *dosTime = static_cast<WORD>((t.wHour << 11) | (t.wMinute << 5) | (t.wSecond / 2));
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    const std::uint64_t left = FileTimeToU64(*a);
    const std::uint64_t right = FileTimeToU64(*b);
    return left < right ? -1 : (left > right ? 1 : 0);
}

// Instants outside the FILETIME range are clamped by FileTimeFromUnix.
void GetSystemTimeAsFileTime(FILETIME* now)
{
    std::timespec spec{};
    ::clock_gettime(CLOCK_REALTIME, &spec);
    *now = FileTimeFromUnix(spec.tv_sec, static_cast<std::uint32_t>(spec.tv_nsec));
}

// When the local offset cannot be found, the UTC time is reported instead of failing.
void GetLocalTime(SYSTEMTIME* now)
{
    FILETIME utc;
    FILETIME local;
    GetSystemTimeAsFileTime(&utc);
    if (!FileTimeToLocalFileTime(&utc, &local))
        local = utc;
    FileTimeToSystemTime(&local, now);
}

void GetSystemTime(SYSTEMTIME* now)
{
    FILETIME utc;
    GetSystemTimeAsFileTime(&utc);
    FileTimeToSystemTime(&utc, now);
}

// The nanoseconds are normalised first, so a value of 1e9 or more carries into the seconds.
// kLastSecond leaves one second of headroom, so that adding up to 9'999'999 sub-second ticks
// cannot exceed kLargestFileTime. Later instants are clamped to kLargestFileTime.
FILETIME FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds)
{
    constexpr std::int64_t kLastSecond =
        static_cast<std::int64_t>(kLargestFileTime / kTicksPerSecond) - kSecondsFrom1601To1970 - 1;
    seconds += nanoseconds / 1'000'000'000;
    nanoseconds %= 1'000'000'000;
    if (seconds < -kSecondsFrom1601To1970)
        return FILETIME{};
    if (seconds > kLastSecond)
        return U64ToFileTime(kLargestFileTime);
    const auto since1601 = static_cast<std::uint64_t>(seconds + kSecondsFrom1601To1970);
    return U64ToFileTime(since1601 * kTicksPerSecond + nanoseconds / 100);
}

// The seconds are floored, because the tick count is unsigned, and the nanoseconds are always a
// multiple of 100.
void UnixFromFileTime(const FILETIME& file, std::int64_t* seconds, std::uint32_t* nanoseconds)
{
    const std::uint64_t ticks = FileTimeToU64(file);
    *seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
    *nanoseconds = static_cast<std::uint32_t>(ticks % kTicksPerSecond) * 100;
}

}  // namespace plat
