/*
 * Tests how ZQFileTime converts local calendar fields to a stored UTC FILETIME, how it clamps
 * values to the range a DOS timestamp can hold, the fixed-width texts it writes, and reading and
 * writing times on files. The parameterized suite runs each check under two TZ rules, one east of
 * UTC without daylight saving and one west with it. ScopedZone swaps the process's time zone for
 * the fixture's lifetime. Expected instants are built independently: Utc uses std::chrono, LocalAt
 * shifts by a known offset, and every setter is compared against them. Disk tests map a temporary
 * tree to drive T: for each test.
 */
#include "common/ZQFileTime.h"

#include "common/text/ZQTextWidth.h"
#include "platform/TimeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

namespace {

// Sets the process's time zone for one test and restores the old one.
class ScopedZone {
public:
    // Records whether TZ was set at all, because the destructor must unset a variable that was
    // absent instead of setting it. tzset makes the C library reread TZ, so local-time conversions
    // see the new zone at once.
    explicit ScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_hadOld = true;
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores the earlier TZ, then calls tzset again so later tests convert in the original zone.
    ~ScopedZone()
    {
        if (m_hadOld)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Copying is deleted so the saved zone is never restored twice by two objects.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};

// Two zones on either side of UTC, one with daylight saving.
struct Zone {
    const char* rule;
    int winterOffsetHours;  // local minus UTC
    // The offset in July; it equals the winter offset where there is no daylight saving.
    int summerOffsetHours;
};
// Lets gtest print the rule string when it reports a failing parameter.
void PrintTo(const Zone& zone, std::ostream* out)
{
    *out << zone.rule;
}

// Under the POSIX rule, EST5EDT runs daylight time from the second Sunday of March to the first
// Sunday of November, so its offset is -5 in January and -4 in July.
const Zone kZones[] = {{"JST-9", 9, 9}, {"EST5EDT,M3.2.0,M11.1.0", -5, -4}};

struct Fields {
    int year, month, day, hour, minute, second;
};

// The FILETIME of a UTC calendar time.
plat::FILETIME Utc(const Fields& f)
{
    using namespace std::chrono;
    // Builds days since the Unix epoch from the civil fields with chrono's calendar; callers pass
    // only valid dates here.
    const sys_days day = year{f.year} / month{static_cast<unsigned>(f.month)} / f.day;
    const auto seconds = day.time_since_epoch() + hours{f.hour} + minutes{f.minute} + std::chrono::seconds{f.second};
    return plat::FileTimeFromUnix(duration_cast<std::chrono::seconds>(seconds).count(), 0);
}

// The FILETIME of a local calendar time in a zone `offsetHours` from UTC.
plat::FILETIME LocalAt(const Fields& f, int offsetHours)
{
    const plat::FILETIME utc = Utc(f);
    // The offset is local minus UTC, so UTC = local - offset. The fields are first read as if they
    // were UTC, then the offset in 100-nanosecond ticks (3600 s × 10^7 per hour) is subtracted.
    // Under JST-9, local 12:00 becomes 03:00 UTC. For -5, the unsigned cast of the negative shift
    // wraps, so the subtraction adds five hours.
    const std::int64_t shift = std::int64_t{offsetHours} * 3600 * 10'000'000;
    return plat::U64ToFileTime(plat::FileTimeToU64(utc) - static_cast<std::uint64_t>(shift));
}

ZQFileTime Local(const Fields& f)
{
    ZQFileTime time;
    time.SetLocal(f.year, f.month, f.day, f.hour, f.minute, f.second);
    return time;
}

// Compares the 64-bit tick counts of the two values.
bool SameInstant(const ZQFileTime& time, const plat::FILETIME& expected)
{
    return plat::FileTimeToU64(time.GetFileTime()) == plat::FileTimeToU64(expected);
}

class ZQFileTimeZones : public ::testing::TestWithParam<Zone> {
protected:
    // The zone is installed in the fixture's constructor, before the test body runs, and restored
    // when the fixture is destroyed.
    ZQFileTimeZones() : m_zone(GetParam().rule) {}
    ScopedZone m_zone;
};

INSTANTIATE_TEST_SUITE_P(TwoZones, ZQFileTimeZones, ::testing::ValuesIn(kZones),
                         [](const ::testing::TestParamInfo<Zone>& info) {
                             // Names the two instances East and West by the sign of the winter
                             // offset.
                             return info.param.winterOffsetHours > 0 ? std::string("East") : std::string("West");
                         });

TEST_P(ZQFileTimeZones, ClampsToTheLocalFatRange)
{
    struct Row {
        Fields fields;
        bool kept;
    };
    // The DOS format stores seconds halved, so the range runs from 1980-01-01 00:00:00 to
    // 2107-12-31 23:59:58 in local time. The second before and the second after it, 1601, an
    // impossible 30 February, and years -1 and 67516 must all give the zero time.
    const Row rows[] = {
        {{1979, 12, 31, 23, 59, 59}, false}, {{1980, 1, 1, 0, 0, 0}, true},   {{2107, 12, 31, 23, 59, 58}, true},
        {{2107, 12, 31, 23, 59, 59}, false}, {{2024, 2, 29, 12, 30, 15}, true}, {{1601, 1, 1, 0, 0, 0}, false},
        {{2024, 2, 30, 0, 0, 0}, false},     {{-1, 1, 1, 0, 0, 0}, false},     {{67516, 1, 1, 0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        const Fields& f = row.fields;
        SCOPED_TRACE(std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
                     std::to_string(f.hour) + ":" + std::to_string(f.minute) + ":" + std::to_string(f.second));
        const ZQFileTime time = Local(f);
        // A rejected time shows only as IsZero; no other result is checked.
        EXPECT_EQ(!time.IsZero(), row.kept);
        if (row.kept) {
            // A kept value reads back the same local fields in either zone.
            EXPECT_EQ(time.GetYear(), f.year);
            EXPECT_EQ(time.GetMonth(), f.month);
            EXPECT_EQ(time.GetDay(), f.day);
            EXPECT_EQ(time.GetHour(), f.hour);
            EXPECT_EQ(time.GetMinute(), f.minute);
            EXPECT_EQ(time.GetSecond(), f.second);
        }
    }
}

TEST_P(ZQFileTimeZones, EverySetterStoresUtc)
{
    const Zone& zone = GetParam();
    // January uses the winter offset and July the summer one, so the western zone's daylight
    // saving is exercised. Both range ends fall in winter.
    const std::pair<Fields, int> rows[] = {
        {{2024, 1, 15, 12, 0, 0}, zone.winterOffsetHours},
        {{2024, 7, 15, 12, 0, 0}, zone.summerOffsetHours},
        {{1980, 1, 1, 0, 0, 0}, zone.winterOffsetHours},
        {{2107, 12, 31, 23, 59, 58}, zone.winterOffsetHours},
    };
    for (const auto& [f, offset] : rows) {
        SCOPED_TRACE(std::to_string(f.year) + "-" + std::to_string(f.month));
        const plat::FILETIME expected = LocalAt(f, offset);
        EXPECT_TRUE(SameInstant(Local(f), expected));

        // The same local fields given as a calendar struct must give the same UTC instant.
        plat::SYSTEMTIME calendar;
        calendar.wYear = static_cast<plat::WORD>(f.year);
        calendar.wMonth = static_cast<plat::WORD>(f.month);
        calendar.wDay = static_cast<plat::WORD>(f.day);
        calendar.wHour = static_cast<plat::WORD>(f.hour);
        calendar.wMinute = static_cast<plat::WORD>(f.minute);
        calendar.wSecond = static_cast<plat::WORD>(f.second);
        ZQFileTime set;
        set.SetTime(calendar);
        EXPECT_TRUE(SameInstant(set, expected));

        // The DOS date puts years since 1980 in bits 9–15, the month in bits 5–8 and the day in
        // bits 0–4. The time puts the hour in 11–15, the minute in 5–10 and half the seconds in
        // 0–4. For 2024-01-15 12:00:00 that is (44<<9)|(1<<5)|15 and 12<<11. Every row's seconds
        // are even, so halving loses nothing.
        const auto dosDate = static_cast<plat::WORD>(((f.year - 1980) << 9) | (f.month << 5) | f.day);
        const auto dosTime = static_cast<plat::WORD>((f.hour << 11) | (f.minute << 5) | (f.second / 2));
        ZQFileTime dos;
        EXPECT_TRUE(dos.SetDosDateTime(dosDate, dosTime));
        EXPECT_TRUE(SameInstant(dos, expected));
    }
}

TEST_P(ZQFileTimeZones, TextsShowLocalFields)
{
    struct Row {
        Fields fields;
        const char *date, *shortDate, *time, *dateTime;
    };
    // The short forms keep only two year digits, so 2000 and 2100 both show 00 and 2107 shows 07.
    const Row rows[] = {
        {{1999, 12, 31, 23, 59, 58}, "1999/12/31", "99/12/31", "23:59:58", "99/12/31 23:59:58"},
        {{2000, 1, 1, 0, 0, 0}, "2000/01/01", "00/01/01", "00:00:00", "00/01/01 00:00:00"},
        {{1980, 1, 1, 0, 0, 0}, "1980/01/01", "80/01/01", "00:00:00", "80/01/01 00:00:00"},
        {{2024, 7, 5, 9, 7, 3}, "2024/07/05", "24/07/05", "09:07:03", "24/07/05 09:07:03"},
        {{2100, 3, 1, 1, 2, 3}, "2100/03/01", "00/03/01", "01:02:03", "00/03/01 01:02:03"},
        {{2107, 12, 31, 23, 59, 58}, "2107/12/31", "07/12/31", "23:59:58", "07/12/31 23:59:58"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        const ZQFileTime time = Local(row.fields);
        EXPECT_EQ(time.FormatDate(), row.date);
        EXPECT_EQ(time.FormatTimeText(), row.time);
        EXPECT_EQ(time.FormatDateTimeText(), row.dateTime);
        // FormatShortDate appends to its argument instead of replacing it, and returns the columns
        // written, 8 for yy/mm/dd.
        std::string shortDate = "x";
        EXPECT_EQ(time.FormatShortDate(shortDate), 8u);
        EXPECT_EQ(shortDate, std::string("x") + row.shortDate);
    }
}

// The placeholder for an unknown time takes exactly as many display columns as a real value, so
// lists stay aligned. ZQTextWidth counts full-width characters as two columns and half-width
// katakana as one: 1 + 8 + 1 = 10 for the date, and 2 + 8 + 4 + 2 + 1 = 17 for the date and time.
TEST(ZQFileTimeText, UnknownTimeKeepsEveryColumnWidth)
{
    const ZQFileTime zero;
    ASSERT_TRUE(zero.IsZero());
    using Writer = std::size_t (ZQFileTime::*)(std::string&) const;
    const std::tuple<Writer, const char*, std::size_t> rows[] = {
        {&ZQFileTime::FormatDate, " （不明） ", 10},
        {&ZQFileTime::FormatShortDate, "（不明）", 8},
        {&ZQFileTime::FormatTime, "（不明）", 8},
        {&ZQFileTime::FormatDateTime, "（ﾀｲﾑｽﾀﾝﾌﾟ不明） ", 17},
    };
    ZQFileTime known;
    known.SetLocal(2024, 7, 5, 9, 7, 3);
    for (const auto& [writer, text, columns] : rows) {
        SCOPED_TRACE(text);
        // Starting from "|" shows that the writer appends after text already there.
        std::string line = "|";
        EXPECT_EQ((zero.*writer)(line), columns);
        EXPECT_EQ(line, std::string("|") + text);
        EXPECT_EQ(ZQTextWidth::Columns(text), static_cast<int>(columns));

        std::string numeric;
        EXPECT_EQ((known.*writer)(numeric), columns);
        EXPECT_EQ(ZQTextWidth::Columns(numeric), static_cast<int>(columns));
    }
    EXPECT_EQ(zero.FormatDate(), " （不明） ");
    EXPECT_EQ(zero.FormatTimeText(), "（不明）");
    EXPECT_EQ(zero.FormatDateTimeText(), "（ﾀｲﾑｽﾀﾝﾌﾟ不明） ");
}

TEST(ZQFileTimeValue, AssignmentClampsAndDifferenceIsSigned)
{
    const ScopedZone zone("JST-9");
    // The Unix epoch falls before 1980, so constructing from it clamps to the zero time;
    // assignment from a FILETIME follows the same rule.
    ZQFileTime epoch(plat::FileTimeFromUnix(0, 0));
    EXPECT_TRUE(epoch.IsZero());

    const plat::FILETIME inRange = Utc({2020, 5, 1, 0, 0, 0});
    ZQFileTime assigned;
    assigned = inRange;
    EXPECT_TRUE(SameInstant(assigned, inRange));
    assigned = plat::FileTimeFromUnix(0, 0);
    EXPECT_TRUE(assigned.IsZero());

    const ZQFileTime earlier(Utc({2020, 5, 1, 0, 0, 0}));
    const ZQFileTime later(Utc({2020, 5, 1, 0, 0, 10}));
    EXPECT_EQ(earlier - earlier, 0);
    // Differences are in 100-nanosecond ticks, so 10 seconds is 100,000,000, and the result is
    // negative when the left side is earlier.
    EXPECT_EQ(later - earlier, 100'000'000);
    EXPECT_EQ(earlier - later, -100'000'000);
    EXPECT_TRUE(earlier < later);
    EXPECT_FALSE(later < earlier);
    EXPECT_FALSE(earlier < earlier);
    EXPECT_TRUE(earlier == ZQFileTime(Utc({2020, 5, 1, 0, 0, 0})));
    EXPECT_TRUE(earlier != later);

    ZQFileTime defaulted;
    // SetDefault gives the first DOS time, 1980-01-01 00:00:00 local, which is not the zero time.
    defaulted.SetDefault();
    EXPECT_FALSE(defaulted.IsZero());
    EXPECT_EQ(defaulted.FormatDateTimeText(), "80/01/01 00:00:00");
}

TEST(ZQFileTimeValue, DosFieldsThatAreNoTimeAreRefused)
{
    const ScopedZone zone("JST-9");
    const std::pair<plat::WORD, plat::WORD> rows[] = {
        {static_cast<plat::WORD>((44 << 9) | (13 << 5) | 1), 0},     // month 13
        {static_cast<plat::WORD>((44 << 9) | (1 << 5) | 0), 0},      // day 0
        {static_cast<plat::WORD>((44 << 9) | (1 << 5) | 1), 24 << 11},  // hour 24
    };
    for (const auto& [date, time] : rows) {
        SCOPED_TRACE(date);
        ZQFileTime value;
        // The value is made valid first, so a refused call visibly clears it to zero rather than
        // leaving the old time in place.
        value.SetLocal(2020, 1, 1, 0, 0, 0);
        EXPECT_FALSE(value.SetDosDateTime(date, time));
        EXPECT_TRUE(value.IsZero());
    }
}

class ZQFileTimeDisk : public ::testing::Test {
protected:
    // Members initialize in declaration order, so the tree exists before its root is mapped as T:.
    ZQFileTimeDisk() : m_tree({"file.txt", "dir/"}), m_drives({{'T', m_tree.Root()}}) {}

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQFileTimeDisk, MissingFileGivesTheDefaultTime)
{
    // A missing file gives the default time rather than zero, while GetFileTimes and SetFileTimes
    // report failure by returning false.
    const ZQFileTime time = GetFileLastWriteTime("T:\\missing.txt");
    ZQFileTime expected;
    expected.SetDefault();
    EXPECT_FALSE(time.IsZero());
    EXPECT_TRUE(time == expected);

    ZQFileTime creation, access, write;
    EXPECT_FALSE(GetFileTimes("T:\\missing.txt", &creation, &access, &write));
    EXPECT_FALSE(SetFileTimes("T:\\missing.txt", nullptr, nullptr, &expected));
}

TEST_F(ZQFileTimeDisk, TimesRoundTripOnFilesAndDirectories)
{
    ZQFileTime access;
    access.SetLocal(2001, 2, 3, 4, 5, 6);
    ZQFileTime write;
    write.SetLocal(2011, 12, 13, 14, 15, 16);
    for (const char* path : {"T:\\file.txt", "T:\\dir"}) {
        SCOPED_TRACE(path);
        // Creation time is passed as null, so it is neither set nor read; the loop covers a folder
        // as well as a regular file.
        ASSERT_TRUE(SetFileTimes(path, nullptr, &access, &write));
        ZQFileTime readAccess, readWrite;
        ASSERT_TRUE(GetFileTimes(path, nullptr, &readAccess, &readWrite));
        EXPECT_TRUE(readAccess == access);
        EXPECT_TRUE(readWrite == write);
        EXPECT_TRUE(GetFileLastWriteTime(path) == write);

        // A zero (unknown) time leaves the file's time alone.
        const ZQFileTime unknown;
        ASSERT_TRUE(SetFileTimes(path, nullptr, &unknown, &unknown));
        EXPECT_TRUE(GetFileLastWriteTime(path) == write);
    }
}

}  // namespace
