/*
 * Turns byte counts into fixed-width column texts, and converts single base-36 digits. GroupDigits
 * and RightAlign build every size text. The buffer variants format into a std::string first and
 * then hand it to CopyToBuffer, which cuts it and terminates it. The grouped form leaves plain
 * bytes for K, M, G or T only above kGroupedPlainMax. The short form always uses one decimal unit
 * with one truncated decimal.
 */
#include "common/ZQSizeText.h"

#include <algorithm>
#include <array>

namespace {

// Largest size shown in plain bytes: its grouped text "8,000,000,000" fills all 13 columns
// exactly.
constexpr std::uint64_t kGroupedPlainMax = 8'000'000'000;
constexpr std::size_t kGroupedWidth = 13;
// Columns for a plain number below 1000 in the short form. Two spaces follow it, matching the ".d"
// of the unit form so both come to 8 columns.
constexpr std::size_t kShortNumberWidth = 6;

/// 1234567 => "1,234,567".
std::string GroupDigits(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before position i when the digits from i to the end form whole groups of
        // three. For 7 digits that is before i = 1 and before i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string RightAlign(const std::string& text, std::size_t width)
{
    // Pads on the left only. A text already at or past the width comes back whole, never cut.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void CopyToBuffer(const std::string& text, std::span<char> out)
{
    if (out.empty())
        return;
    // One byte is kept for the terminating zero, so a buffer of n bytes takes at most n - 1
    // characters of the text.
    const std::size_t count = std::min(text.size(), out.size() - 1);
    std::copy_n(text.data(), count, out.data());
    out[count] = '\0';
}

}  // namespace

std::string FormatSizeGrouped(std::uint64_t size)
{
    if (size <= kGroupedPlainMax)
        return RightAlign(GroupDigits(size), kGroupedWidth);
    // Thousands of a terabyte no longer fit in K: a larger unit keeps the
    // column. A 64-bit size always fits in T.
    std::uint64_t divisor = 1000;
    for (char unit : {'K', 'M', 'G'}) {
        // Example: 9,000,000,000 / 1000 gives "9,000,000", which is 9 characters. That is under
        // 13, so it is padded to 12 columns and 'K' appended. A result of 13 or more characters
        // moves on to the next unit.
        std::string grouped = GroupDigits(size / divisor);
        if (grouped.size() < kGroupedWidth)
            return RightAlign(grouped, kGroupedWidth - 1) + unit;
        divisor *= 1000;
    }
    return RightAlign(GroupDigits(size / divisor), kGroupedWidth - 1) + 'T';
}

std::string FormatSizeShort(std::uint64_t size)
{
    // Below 1000 the number is shown in bytes, padded to 6 columns, then two spaces.
    if (size < 1000)
        return RightAlign(std::to_string(size), kShortNumberWidth) + "  ";
    struct Unit {
        std::uint64_t divisor;
        char letter;
    };
    static constexpr std::array<Unit, 6> kUnits{{{1'000, 'K'},
                                                 {1'000'000, 'M'},
                                                 {1'000'000'000, 'G'},
                                                 {1'000'000'000'000, 'T'},
                                                 {1'000'000'000'000'000, 'P'},
                                                 {1'000'000'000'000'000'000, 'E'}}};
    // The unit below which the whole part has at most three digits, so the
    // text keeps its eight columns (a 64-bit size ends in E).
    std::size_t u = 0;
    // Stops at the largest unit whose divisor the size reaches. 1,500 stays at K because it is
    // below 1,000,000, while 2,500,000 moves on to M.
    while (u + 1 < kUnits.size() && size >= kUnits[u + 1].divisor)
        ++u;
    const Unit& unit = kUnits[u];
    const std::uint64_t whole = size / unit.divisor;
    // The remainder in tenths of the unit, truncated. For 1,999: whole is 1 and tenth is 999 / 100
    // = 9, giving "   1.9K ".
    const std::uint64_t tenth = size % unit.divisor / (unit.divisor / 10);
    // 4 columns for the whole part, then '.', one digit, the letter and a space make 8 columns.
    return RightAlign(std::to_string(whole), 4) + "." + std::to_string(tenth) + unit.letter + " ";
}

void FormatSizeGroupedBuf(std::span<char> out, std::uint64_t size)
{
    CopyToBuffer(FormatSizeGrouped(size), out);
}

void FormatSizeShortBuf(std::span<char> out, std::uint64_t size)
{
    CopyToBuffer(FormatSizeShort(size), out);
}

int Base36DigitValue(char c)
{
    // Upper and lower case letters give the same value, so 'b' and 'B' both give 11.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

char Base36Digit(int value)
{
    if (value >= 0 && value <= 9)
        return static_cast<char>('0' + value);
    // Letters come back upper case only, so Base36Digit(Base36DigitValue('b')) is 'B'.
    if (value >= 10 && value <= 35)
        return static_cast<char>('A' + value - 10);
    return '\0';
}
