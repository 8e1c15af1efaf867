#pragma once
// Fixed-width size texts for the file views and reports, and the digits of
// the dialogs' hot-key labels. Every size text has exactly the width named,
// whatever the number. (Padding or cutting other texts to a width in
// columns is ZQTextWidth::PadOrCut.)

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// 13 columns, right-aligned, "," between groups of three digits, up to
/// 8,000,000,000: "    1,234,567". Above, the size in the smallest of K, M,
/// G, T (decimal, truncated) that fits 12 columns, then the unit:
/// 9,000,000,000 => "   9,000,000K"; 10^12 => "   1,000,000M".
std::string FormatSizeGrouped(std::uint64_t size);
/// 8 columns: "   999  ", "   1.5K ", "   2.5M ", "  10.0G ", "   1.0T "
/// (decimal units, one truncated decimal), then P and E for larger sizes.
std::string FormatSizeShort(std::uint64_t size);
/// The same texts into a caller's buffer with a terminating zero; as much
/// as fits when the buffer is short, nothing when it is empty.
void FormatSizeGroupedBuf(std::span<char> out, std::uint64_t size);
void FormatSizeShortBuf(std::span<char> out, std::uint64_t size);

/// '0'-'9' => 0-9, 'a'-'z' and 'A'-'Z' => 10-35, anything else -1.
int Base36DigitValue(char c);
/// 0-9 => '0'-'9', 10-35 => 'A'-'Z', anything else '\0'.
char Base36Digit(int value);
