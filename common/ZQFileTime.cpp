/*
 * Holds a UTC FILETIME and clamps it to the FAT range in most setters, converting local calendar
 * fields through the current zone. Clamp takes a fast path with UTC bounds that hold in any zone,
 * and looks up the zone only near the ends. Each formatter converts back to local fields with
 * GetLocalFields and writes either the numeric text or the unknown text of the same column width.
 * The file functions open a TimeHandle; GetFileLastWriteTime and GetFileTimes, as friends, write
 * the system's times straight into m_time without clamping. SetFileTimes passes null for a zero
 * time, so that time is left unchanged.
 */
#include "common/ZQFileTime.h"

#include "platform/FileApi.h"
#include "platform/TimeApi.h"

#include <cstdio>
#include <limits>

namespace {

// The texts for an unknown time keep the columns of the numeric forms.
constexpr const char* kUnknownDate = " （不明） ";
constexpr const char* kUnknownShort = "（不明）";
constexpr const char* kUnknownDateTime = "（ﾀｲﾑｽﾀﾝﾌﾟ不明） ";

// These counts are returned as they are, not measured from the text; the unknown texts hold more
// bytes than they have columns.
constexpr std::size_t kDateColumns = 10;
constexpr std::size_t kShortColumns = 8;
constexpr std::size_t kDateTimeColumns = 17;

// UTC 1980-01-03 and 2107-12-29: no zone is a day or more away from UTC,
// so a time between them lies inside the local range whatever the rules.
constexpr std::uint64_t kSurelyAfterFirst = 119601792000000000u;
constexpr std::uint64_t kSurelyBeforeLast = 159990336000000000u;
// UTC 1979-12-30 and 2108-01-02: a time outside them lies outside the
// local range whatever the rules (archives give 1970 for times they lack).
constexpr std::uint64_t kSurelyBeforeFirst = 119598336000000000u;
// Times between each "surely" pair are near an end, and only there does Clamp look up the zone.
constexpr std::uint64_t kSurelyAfterLast = 159994655980000000u;

// A local calendar time to UTC; false when the fields are not a valid time.
bool LocalToUtc(const plat::SYSTEMTIME& local, plat::FILETIME* utc)
{
    plat::FILETIME localTime;
    // The fields first become a FILETIME that is still local, and the zone step then shifts it to
    // UTC. Both steps must succeed, so month 13 fails at the first.
    return plat::SystemTimeToFileTime(&local, &localTime) && plat::LocalFileTimeToFileTime(&localTime, utc);
}

plat::SYSTEMTIME Calendar(int year, int month, int day, int hour, int minute, int second)
{
    plat::SYSTEMTIME time;
    time.wYear = static_cast<plat::WORD>(year);
    time.wMonth = static_cast<plat::WORD>(month);
    time.wDay = static_cast<plat::WORD>(day);
    time.wHour = static_cast<plat::WORD>(hour);
    time.wMinute = static_cast<plat::WORD>(minute);
    time.wSecond = static_cast<plat::WORD>(second);
    return time;
}

bool FitsWord(int value)
{
    // The field range is 0 to 65535: -1 or 70000 is rejected here instead of wrapping in
    // Calendar's cast.
    return value >= 0 && value <= std::numeric_limits<plat::WORD>::max();
}

// Returns the given columns whatever the byte length of `text`; " （不明） " has more bytes than its
// 10 columns.
std::size_t AppendFormatted(std::string& out, const char* text, std::size_t columns)
{
    out += text;
    return columns;
}

int ShortYear(int year)
{
    // 2024 gives 24, and 2005 gives 5, which %02d prints as "05".
    return year % 100;
}

}  // namespace

ZQFileTime::ZQFileTime(const plat::FILETIME& time) : m_time(time)
{
    Clamp();
}

ZQFileTime& ZQFileTime::operator=(const plat::FILETIME& time)
{
    m_time = time;
    Clamp();
    return *this;
}

// Assignment clamps the copied value again, whereas the defaulted copy constructor copies it as it
// is.
ZQFileTime& ZQFileTime::operator=(const ZQFileTime& other)
{
    m_time = other.m_time;
    Clamp();
    return *this;
}

void ZQFileTime::SetLocal(int year, int month, int day, int hour, int minute, int second)
{
    const bool fits = FitsWord(year) && FitsWord(month) && FitsWord(day) && FitsWord(hour) && FitsWord(minute) &&
                      FitsWord(second);
    // Out-of-range or invalid fields give the zero time, and Clamp leaves zero as it is.
    if (!fits || !LocalToUtc(Calendar(year, month, day, hour, minute, second), &m_time))
        m_time = {};
    Clamp();
}

void ZQFileTime::SetDefault()
{
    // This is the first instant of the range, so Clamp keeps it.
    SetLocal(1980, 1, 1, 0, 0, 0);
}

bool ZQFileTime::SetDosDateTime(plat::WORD dosDate, plat::WORD dosTime)
{
    // DOS times are local: without the zone step an archive member's time
    // would shift by the zone offset.
    plat::FILETIME local;
    // On either failure the time becomes zero and the result is false; a success is never clamped.
    if (plat::DosDateTimeToFileTime(dosDate, dosTime, &local) && plat::LocalFileTimeToFileTime(&local, &m_time))
        return true;
    m_time = {};
    return false;
}

void ZQFileTime::SetTime(const plat::SYSTEMTIME& local)
{
    // SystemTimeToFileTime reads wMilliseconds too, so the input's milliseconds survive.
    if (!LocalToUtc(local, &m_time))
        m_time = {};
    Clamp();
}

void ZQFileTime::Clamp()
{
    // Listings clamp every time of every entry; the local ends cost two
    // zone look-ups, needed only near them.
    const std::uint64_t value = plat::FileTimeToU64(m_time);
    // Zero (unknown) is kept. A value strictly between the inner bounds is inside the range in
    // every zone, so it needs no look-up.
    if (value == 0 || (value > kSurelyAfterFirst && value < kSurelyBeforeLast))
        return;
    // A value beyond the outer bounds is outside the range in every zone: a 1970 time from an
    // archive becomes zero.
    if (value < kSurelyBeforeFirst || value > kSurelyAfterLast) {
        m_time = {};
        return;
    }
    // The ends are local times, so they move with the zone rules in force.
    plat::FILETIME first;
    plat::FILETIME last;
    // If either end cannot be converted under the current zone rules, the time becomes unknown.
    if (!LocalToUtc(Calendar(1980, 1, 1, 0, 0, 0), &first) || !LocalToUtc(Calendar(2107, 12, 31, 23, 59, 58), &last)) {
        m_time = {};
        return;
    }
    // Both ends are inclusive: a time equal to `first` or `last` is kept.
    if (plat::CompareFileTime(&m_time, &first) < 0 || plat::CompareFileTime(&m_time, &last) > 0)
        m_time = {};
}

plat::SYSTEMTIME ZQFileTime::GetLocalFields() const
{
    plat::FILETIME local;
    plat::SYSTEMTIME fields;
    // If either conversion fails, the fields are all zero, so the getters return 0 for a non-zero
    // time.
    if (!plat::FileTimeToLocalFileTime(&m_time, &local) || !plat::FileTimeToSystemTime(&local, &fields))
        return {};
    return fields;
}

// Each getter converts again, so reading all six fields costs six conversions.
int ZQFileTime::GetYear() const { return GetLocalFields().wYear; }
int ZQFileTime::GetMonth() const { return GetLocalFields().wMonth; }
int ZQFileTime::GetDay() const { return GetLocalFields().wDay; }
int ZQFileTime::GetHour() const { return GetLocalFields().wHour; }
int ZQFileTime::GetMinute() const { return GetLocalFields().wMinute; }
int ZQFileTime::GetSecond() const { return GetLocalFields().wSecond; }

bool ZQFileTime::operator<(const ZQFileTime& other) const
{
    return plat::CompareFileTime(&m_time, &other.m_time) < 0;
}

bool ZQFileTime::operator==(const ZQFileTime& other) const
{
    return plat::CompareFileTime(&m_time, &other.m_time) == 0;
}

std::int64_t ZQFileTime::operator-(const ZQFileTime& other) const
{
    // The unsigned difference wraps, and the cast to a signed value makes an earlier time come out
    // negative: one second earlier gives -10,000,000.
    return static_cast<std::int64_t>(plat::FileTimeToU64(m_time) - plat::FileTimeToU64(other.m_time));
}

std::size_t ZQFileTime::FormatDate(std::string& out) const
{
    if (IsZero())
        return AppendFormatted(out, kUnknownDate, kDateColumns);
    const plat::SYSTEMTIME t = GetLocalFields();
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.wYear, t.wMonth, t.wDay);
    return AppendFormatted(out, text, kDateColumns);
}

std::string ZQFileTime::FormatDate() const
{
    std::string text;
    FormatDate(text);
    return text;
}

std::size_t ZQFileTime::FormatShortDate(std::string& out) const
{
    if (IsZero())
        return AppendFormatted(out, kUnknownShort, kShortColumns);
    const plat::SYSTEMTIME t = GetLocalFields();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", ShortYear(t.wYear), t.wMonth, t.wDay);
    return AppendFormatted(out, text, kShortColumns);
}

std::size_t ZQFileTime::FormatTime(std::string& out) const
{
    if (IsZero())
        return AppendFormatted(out, kUnknownShort, kShortColumns);
    const plat::SYSTEMTIME t = GetLocalFields();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
    return AppendFormatted(out, text, kShortColumns);
}

std::string ZQFileTime::FormatTimeText() const
{
    std::string text;
    FormatTime(text);
    return text;
}

std::size_t ZQFileTime::FormatDateTime(std::string& out) const
{
    if (IsZero())
        return AppendFormatted(out, kUnknownDateTime, kDateTimeColumns);
    const plat::SYSTEMTIME t = GetLocalFields();
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", ShortYear(t.wYear), t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond);
    return AppendFormatted(out, text, kDateTimeColumns);
}

std::string ZQFileTime::FormatDateTimeText() const
{
    std::string text;
    FormatDateTime(text);
    return text;
}

namespace {

// Opens a file or directory for its times and closes it on every way out.
class TimeHandle {
public:
    // OPEN_EXISTING means a missing path fails instead of being created.
    TimeHandle(const std::string& path, plat::DWORD access)
        : m_handle(plat::CreateFile(path, access, plat::OPEN_EXISTING))
    {
    }
    ~TimeHandle()
    {
        // An invalid handle is never closed.
        if (Ok())
            plat::CloseHandle(m_handle);
    }
    TimeHandle(const TimeHandle&) = delete;
    TimeHandle& operator=(const TimeHandle&) = delete;

    bool Ok() const { return m_handle != plat::INVALID_HANDLE_VALUE; }
    plat::HANDLE Get() const { return m_handle; }

private:
    plat::HANDLE m_handle;
};

const plat::FILETIME* KnownTime(const ZQFileTime* time)
{
    // A null or zero time becomes null, which SetFileTime takes as "leave this time unchanged".
    return (time && !time->IsZero()) ? &time->GetFileTime() : nullptr;
}

}  // namespace

ZQFileTime GetFileLastWriteTime(const std::string& path)
{
    ZQFileTime result;
    const TimeHandle file(path, plat::GENERIC_READ);
    // If the open or the read fails, the local 1980-01-01 default is used; a successful read is
    // stored without clamping.
    if (!file.Ok() || !plat::GetFileTime(file.Get(), nullptr, nullptr, &result.m_time))
        result.SetDefault();
    return result;
}

bool GetFileTimes(const std::string& path, ZQFileTime* creation, ZQFileTime* access, ZQFileTime* write)
{
    const TimeHandle file(path, plat::GENERIC_READ);
    if (!file.Ok())
        return false;
    return plat::GetFileTime(file.Get(), creation ? &creation->m_time : nullptr, access ? &access->m_time : nullptr,
                             write ? &write->m_time : nullptr) != plat::FALSE;
}

bool SetFileTimes(const std::string& path, const ZQFileTime* creation, const ZQFileTime* access,
                  const ZQFileTime* write)
{
    // A directory cannot be opened for writing; its times are set through a
    // handle opened for reading.
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    // When the attributes cannot be read, the path is treated as a file and opened for writing.
    const bool isDirectory =
        attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
    const TimeHandle file(path, isDirectory ? plat::GENERIC_READ : plat::GENERIC_WRITE);
    if (!file.Ok())
        return false;
    return plat::SetFileTime(file.Get(), KnownTime(creation), KnownTime(access), KnownTime(write)) != plat::FALSE;
}
