/*
 * Checks the size formatters. The grouped form right-aligns a number with thousands commas in 13
 * columns and switches to K, M, G or T once the plain digits no longer fit. The short form fills
 * eight columns with one decimal and a unit column. Both buffer forms cut the same text to the
 * span's capacity and end it with a NUL, and the base-36 helpers convert digits in both
 * directions.
 */
#include "common/ZQSizeText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct SizeRow {
    std::uint64_t size;
    const char* text;
};

TEST(ZQSizeTextTest, GroupedKeepsThirteenColumnsAndSwitchesUnits)
{
    // Units step by 1000 and truncate: 8,000,000,001 no longer fits, so it becomes 8,000,001
    // thousand cut to "8,000,000K". The largest value, divided by 10^12, gives "18,446,744T".
    const SizeRow rows[] = {
        {0, "            0"},
        {999, "          999"},
        {1234567, "    1,234,567"},
        {8'000'000'000, "8,000,000,000"},
        {8'000'000'001, "   8,000,000K"},
        {9'000'000'000, "   9,000,000K"},
        {999'999'999'999, " 999,999,999K"},
        {1'000'000'000'000, "   1,000,000M"},
        {999'999'999'999'999, " 999,999,999M"},
        {1'000'000'000'000'000, "   1,000,000G"},
        {kMax, "  18,446,744T"},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(FormatSizeGrouped(row.size), row.text);
    }
}

TEST(ZQSizeTextTest, ShortKeepsEightColumnsAndSwitchesUnits)
{
    // The last column holds the unit, or a blank when none applies; the decimal is truncated, so
    // 999,999 shows "999.9K" rather than rounding up, and 1536 shows "1.5K".
    const SizeRow rows[] = {
        {0, "     0  "},
        {999, "   999  "},
        {1000, "   1.0K "},
        {1536, "   1.5K "},
        {999'999, " 999.9K "},
        {2'500'000, "   2.5M "},
        {999'999'999, " 999.9M "},
        {10'000'000'000, "  10.0G "},
        {999'999'999'999, " 999.9G "},
        {1'000'000'000'000, "   1.0T "},
        {1'500'000'000'000'000, "   1.5P "},
        {kMax, "  18.4E "},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(FormatSizeShort(row.size), row.text);
    }
}

TEST(ZQSizeTextTest, BufferFormsNeverWritePastTheBuffer)
{
    struct Row {
        std::size_t capacity;
        const char* grouped;
        const char* shortText;
    };
    // Capacity includes the NUL, so the text keeps capacity minus one characters: 9 keeps "
    // 18,446", and 1 leaves only the terminator.
    const Row rows[] = {
        {14, "  18,446,744T", "  18.4E "},
        {9, "  18,446", "  18.4E "},
        {4, "  1", "  1"},
        {1, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.capacity);
        std::array<char, 32> grouped;
        std::array<char, 32> shortText;
        grouped.fill('#');
        shortText.fill('#');
        FormatSizeGroupedBuf(std::span<char>(grouped.data(), row.capacity), kMax);
        FormatSizeShortBuf(std::span<char>(shortText.data(), row.capacity), kMax);
        EXPECT_STREQ(grouped.data(), row.grouped);
        EXPECT_STREQ(shortText.data(), row.shortText);
        // The byte just past the span must still hold its '#' fill, proving no write beyond
        // capacity.
        EXPECT_EQ(grouped[row.capacity], '#');
        EXPECT_EQ(shortText[row.capacity], '#');
    }
    std::array<char, 2> untouched{'#', '#'};
    // With a zero-length span nothing is written at all, not even a NUL.
    FormatSizeGroupedBuf(std::span<char>(untouched.data(), 0), 5);
    EXPECT_EQ(untouched[0], '#');
}

TEST(ZQSizeTextTest, Base36DigitsBothWays)
{
    struct Row {
        char digit;
        int value;
    };
    // Base36Digit returns upper case, while Base36DigitValue also accepts lower case, as checked
    // next.
    const Row rows[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'Z', 35}, {'K', 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.digit);
        EXPECT_EQ(Base36DigitValue(row.digit), row.value);
        EXPECT_EQ(Base36Digit(row.value), row.digit);
    }
    const Row lowerCase[] = {{'a', 10}, {'z', 35}};
    for (const Row& row : lowerCase)
        EXPECT_EQ(Base36DigitValue(row.digit), row.value) << row.digit;
    // These are the characters just outside 0-9, A-Z and a-z, plus a blank and a high byte, and
    // each must give -1.
    for (char other : {'/', ':', '@', '[', '`', '{', ' ', '\x82'})
        EXPECT_EQ(Base36DigitValue(other), -1) << static_cast<int>(other);
    // Values outside 0 to 35 give a NUL character.
    for (int other : {-1, 36, 1000})
        EXPECT_EQ(Base36Digit(other), '\0') << other;
}

}  // namespace
