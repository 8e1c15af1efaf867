/*
 * Tests plat's time conversions. A FILETIME counts 100-nanosecond ticks from 1601-01-01 UTC, and
 * the tests convert it to and from SYSTEMTIME fields, local time, DOS date and time words, and
 * Unix seconds. Make and Ticks build expected values from calendar fields, so each row states a
 * date and the tick count or encoding it must map to, then converts back to check the round trip.
 * ScopedZone sets TZ and calls tzset, so local-time calls see that zone for one test and the old
 * zone afterwards. Refused input must report ERROR_INVALID_PARAMETER through GetLastError.
 */
#include "platform/TimeApi.h"

#include "platform/LastError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace plat;

// Ten million ticks per second, so one tick is 100 nanoseconds.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
// The tick count of 1970-01-01 00:00 UTC, as the second row of SystemTimeRoundTrips requires.
constexpr std::uint64_t kUnixEpoch = 116'444'736'000'000'000;

// Leaves wDayOfWeek unset; the rows compare it only on values that come back from
// FileTimeToSystemTime.
SYSTEMTIME Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    t.wMilliseconds = static_cast<WORD>(ms);
    return t;
}

// Converts through SystemTimeToFileTime; a refusal is reported as a failure at the calling row,
// which continues.
std::uint64_t Ticks(const SYSTEMTIME& t)
{
    FILETIME file;
    EXPECT_TRUE(SystemTimeToFileTime(&t, &file));
    return FileTimeToU64(file);
}

// Sets TZ for one test and puts the old zone back.
class ScopedZone {
public:
    // tzset is needed after setenv, so the C library re-reads TZ before the next local-time
    // conversion.
    explicit ScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_hadOld = true;
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone()
    {
        if (m_hadOld)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells an unset TZ apart from an empty one, so the destructor can unset it again.
    bool m_hadOld = false;
    std::string m_old;
};

TEST(TimeApiTest, SystemTimeRoundTrips)
{
    // dayOfWeek counts from Sunday as 0: 1601-01-01 is a Monday (1), 1970-01-01 a Thursday (4).
    // 1980 is 3652 days after 1970, with 1972 and 1976 as leap years, which is 315,532,800
    // seconds; 789 ms adds 7,890,000 ticks.
    const struct {
        SYSTEMTIME time;
        std::uint64_t ticks;
        WORD dayOfWeek;
    } rows[] = {
        {Make(1601, 1, 1), 0, 1},
        {Make(1970, 1, 1), kUnixEpoch, 4},
        {Make(1980, 1, 1), kUnixEpoch + 315'532'800 * kTicksPerSecond, 2},
        {Make(2000, 2, 29, 12, 34, 56, 789), kUnixEpoch + (951'827'696 * kTicksPerSecond) + 7'890'000, 2},
        {Make(2107, 12, 31, 23, 59, 58), kUnixEpoch + 4'354'819'198 * kTicksPerSecond, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time.wYear);
        EXPECT_EQ(Ticks(row.time), row.ticks);
        SYSTEMTIME back;
        const FILETIME file = U64ToFileTime(row.ticks);
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        EXPECT_EQ(back.wYear, row.time.wYear);
        EXPECT_EQ(back.wMonth, row.time.wMonth);
        EXPECT_EQ(back.wDay, row.time.wDay);
        EXPECT_EQ(back.wHour, row.time.wHour);
        EXPECT_EQ(back.wMinute, row.time.wMinute);
        EXPECT_EQ(back.wSecond, row.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, row.time.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, row.dayOfWeek);
    }
}

TEST(TimeApiTest, InvalidSystemTimesAreRefused)
{
    // Each row breaks one rule: a year before 1601 or of 30828, month 0 or 13, day 0, 29 February
    // 1900 (a century year that is not a leap year), 31 April, or hour, minute, second or
    // milliseconds one past its largest value.
    const SYSTEMTIME rows[] = {
        Make(1600, 12, 31), Make(30828, 1, 1),        Make(2001, 0, 1),          Make(2001, 13, 1),
        Make(2001, 1, 0),   Make(1900, 2, 29),        Make(2001, 4, 31),         Make(2001, 1, 1, 24),
        Make(2001, 1, 1, 0, 60), Make(2001, 1, 1, 0, 0, 60), Make(2001, 1, 1, 0, 0, 0, 1000),
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.wYear << "-" << row.wMonth << "-" << row.wDay << " " << row.wHour
                                        << ":" << row.wMinute << ":" << row.wSecond << "." << row.wMilliseconds);
        FILETIME file;
        // Cleared first, so the check proves that the failing call set the error itself.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SystemTimeToFileTime(&row, &file));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // A tick count with the top bit set is refused when converting to fields.
    const FILETIME topBit = U64ToFileTime(0x8000000000000000ull);
    SYSTEMTIME out;
    EXPECT_FALSE(FileTimeToSystemTime(&topBit, &out));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The offset of the instant converted, not of today: a summer and a winter
// instant in a zone with daylight saving, and a zone without it.
TEST(TimeApiTest, LocalTimeFollowsTheZoneRulesOfTheInstant)
{
    // JST-9 in POSIX TZ form is nine hours east of UTC, so New Year's Eve 20:00 UTC is already
    // 2000. The EST5EDT rule is UTC-5, or UTC-4 from the second Sunday of March to the first
    // Sunday of November, so noon UTC is 08:00 in July and 07:00 in January.
    const struct {
        const char* zone;
        SYSTEMTIME utc;
        SYSTEMTIME local;
    } rows[] = {
        {"JST-9", Make(2023, 1, 15, 3, 0, 0, 250), Make(2023, 1, 15, 12, 0, 0, 250)},
        {"JST-9", Make(1999, 12, 31, 20, 0), Make(2000, 1, 1, 5, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", Make(2023, 1, 15, 12, 0), Make(2023, 1, 15, 7, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", Make(2023, 7, 15, 12, 0), Make(2023, 7, 15, 8, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", Make(1980, 1, 1, 5, 0), Make(1980, 1, 1, 0, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.zone << " " << row.utc.wMonth);
        ScopedZone zone(row.zone);
        const FILETIME utc = U64ToFileTime(Ticks(row.utc));
        FILETIME local;
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(FileTimeToU64(local), Ticks(row.local));
        FILETIME back;
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        // Converting local time back to UTC must give exactly the starting tick count.
        EXPECT_EQ(FileTimeToU64(back), FileTimeToU64(utc));
    }
}

TEST(TimeApiTest, LocalTimeNearTheEndsOfTheRange)
{
    ScopedZone zone("JST-9");
    const FILETIME first = U64ToFileTime(0);
    FILETIME out;
    ASSERT_TRUE(FileTimeToLocalFileTime(&first, &out));
    // Tick 0 plus nine hours, which is 9 × 3600 × 10,000,000 ticks.
    EXPECT_EQ(FileTimeToU64(out), 9 * 3600 * kTicksPerSecond);
    EXPECT_FALSE(LocalFileTimeToFileTime(&first, &out));  // would lie before 1601
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(TimeApiTest, DosDateTimeRoundTrips)
{
    // Date word: year minus 1980 in bits 9–15, month in bits 5–8, day in bits 0–4, so 0x0021 is
    // 1980-01-01. Time word: hour in bits 11–15, minute in bits 5–10, seconds halved in bits 0–4,
    // so 58 s is stored as 29 and 42 s as 21. 2107-12-31 23:59:58 is the latest value the words
    // hold.
    const struct {
        SYSTEMTIME time;
        WORD date;
        WORD dosTime;
    } rows[] = {
        {Make(1980, 1, 1), 0x0021, 0x0000},
        {Make(2107, 12, 31, 23, 59, 58), static_cast<WORD>((127 << 9) | (12 << 5) | 31),
         static_cast<WORD>((23 << 11) | (59 << 5) | 29)},
        {Make(2024, 2, 29, 13, 7, 42), static_cast<WORD>((44 << 9) | (2 << 5) | 29),
         static_cast<WORD>((13 << 11) | (7 << 5) | 21)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time.wYear);
        const FILETIME file = U64ToFileTime(Ticks(row.time));
        WORD date = 0;
        WORD time = 0;
        ASSERT_TRUE(FileTimeToDosDateTime(&file, &date, &time));
        EXPECT_EQ(date, row.date);
        EXPECT_EQ(time, row.dosTime);
        FILETIME back;
        ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
        // The round trip is exact only because every row has even seconds and no milliseconds.
        EXPECT_EQ(FileTimeToU64(back), FileTimeToU64(file));
    }
}

TEST(TimeApiTest, DosDateTimeKeepsEvenSecondsAndRefusesWhatItCannotHold)
{
    const FILETIME odd = U64ToFileTime(Ticks(Make(2001, 5, 6, 7, 8, 9, 999)));
    WORD date = 0;
    WORD time = 0;
    ASSERT_TRUE(FileTimeToDosDateTime(&odd, &date, &time));
    // 9.999 s keeps only whole two-second steps: 9 / 2 = 4, and the milliseconds are dropped.
    EXPECT_EQ(time & 0x1F, 4);

    // One second before the first DOS instant, and the first instant past year field 127.
    for (const auto& outside : {Make(1979, 12, 31, 23, 59, 59), Make(2108, 1, 1)}) {
        SCOPED_TRACE(outside.wYear);
        const FILETIME file = U64ToFileTime(Ticks(outside));
        EXPECT_FALSE(FileTimeToDosDateTime(&file, &date, &time));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    const struct {
        WORD date;
        WORD time;
    } invalid[] = {
        {0x0020, 0},                                   // day 0
        {static_cast<WORD>((1 << 9) | (13 << 5) | 1), 0},  // month 13
        {static_cast<WORD>((21 << 9) | (2 << 5) | 30), 0}, // 2001-02-30
        {0x0021, static_cast<WORD>(24 << 11)},            // hour 24
        {0x0021, 30},                                     // second 60
    };
    // Each pair is refused outright, not rolled over into the next day or month.
    for (const auto& row : invalid) {
        SCOPED_TRACE(testing::Message() << std::hex << row.date << " " << row.time);
        FILETIME file;
        EXPECT_FALSE(DosDateTimeToFileTime(row.date, row.time, &file));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(TimeApiTest, UnixInstants)
{
    // 999,999,999 ns is 9,999,999.99 ticks, cut to 9,999,999. kUnixEpoch / kTicksPerSecond is
    // 11,644,473,600, so that many seconds before 1970 is tick 0, and earlier seconds clamp to 0.
    // -1 s plus 500,000,000 ns is half a second before the epoch.
    const struct {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::uint64_t ticks;
    } rows[] = {
        {0, 0, kUnixEpoch},
        {1, 999'999'999, kUnixEpoch + kTicksPerSecond + 9'999'999},
        {-11'644'473'600, 0, 0},
        {-11'644'473'601, 0, 0},  // before 1601
        {-1, 500'000'000, kUnixEpoch - 5'000'000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(FileTimeToU64(FileTimeFromUnix(row.seconds, row.nanoseconds)), row.ticks);
    }
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    // The reverse keeps nanoseconds non-negative: half a second before the epoch comes back as -1
    // s plus 500,000,000 ns.
    UnixFromFileTime(U64ToFileTime(kUnixEpoch - 5'000'000), &seconds, &nanoseconds);
    EXPECT_EQ(seconds, -1);
    EXPECT_EQ(nanoseconds, 500'000'000u);
    // Seconds too large for ticks are clamped to a value with the top bit clear.
    EXPECT_LE(FileTimeToU64(FileTimeFromUnix(INT64_MAX, 0)), 0x7FFFFFFFFFFFFFFFull);
}

TEST(TimeApiTest, CompareAndNow)
{
    // late has a non-zero high 32 bits, so the compare must weigh both halves.
    const FILETIME early = U64ToFileTime(5);
    const FILETIME late = U64ToFileTime(0x100000000ull);
    EXPECT_EQ(CompareFileTime(&early, &late), -1);
    EXPECT_EQ(CompareFileTime(&late, &early), 1);
    EXPECT_EQ(CompareFileTime(&late, &late), 0);

    ScopedZone zone("JST-9");
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // GetSystemTimeAsFileTime and time() are read moments apart, hence the two-second slack.
    const std::int64_t expected = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    UnixFromFileTime(now, &seconds, &nanoseconds);
    EXPECT_LE(std::abs(seconds - expected), 2);
    SYSTEMTIME utc;
    SYSTEMTIME local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    // Under JST-9 the local hour is the UTC hour plus 9, modulo 24.
    EXPECT_EQ((local.wHour + 24 - utc.wHour) % 24, 9);
}

}  // namespace
