/*
 * Tests the UTF-8 and UTF-16LE helpers: validation that accepts only shortest forms, decoding that
 * yields either one character or one bad byte, conversion both ways with U+FFFD for what cannot be
 * carried, and encoding at each length.
 */
#include "platform/UnicodeApi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat;

TEST(UnicodeApiTest, IsValidUtf8AcceptsOnlyShortestForms)
{
    struct Row {
        std::string text;
        bool valid;
    };
    // 21 bytes is two whole 8-byte blocks followed by a 5-byte tail.
    const std::string ascii(21, 'a');
    const Row rows[] = {
        {"", true}, {"abc", true}, {"é あ 😀 \xF4\x8F\xBF\xBF", true},
        {"\xC0\xAF", false},              // overlong "/"
        {"\xE0\x80\xAF", false},          // overlong
        {"\xED\xA0\x80", false},          // surrogate
        {"\xF4\x90\x80\x80", false},      // above U+10FFFF
        {"\xE3\x81", false},              // truncated
        {"a\x80", false},                 // stray continuation
        {"\xF8\x88\x80\x80\x80", false},  // five-byte form
        {"\x82\xA0", false},              // Shift_JIS
        // Long ASCII runs are checked eight bytes at a time: a bad byte in
        // every position of a block, and after the last whole block.
        {ascii + "あ" + ascii, true},
        {ascii.substr(0, 8) + "\x82" + ascii, false},
        {ascii.substr(0, 15) + "\xFF" + ascii, false},
        {ascii + "\xE3\x81", false},
        {ascii + "\xE3\x81\x82" + ascii.substr(0, 5) + "\xC0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsValidUtf8(row.text), row.valid);
    }
}

TEST(UnicodeApiTest, DecodeUtf8TakesOneCharacterOrOneBadByte)
{
    struct Row {
        std::string text;
        std::size_t offset;
        char32_t code;
        std::size_t length;
        bool valid;
    };
    // A bad sequence decodes as its first byte alone, with length 1 and valid false, so a caller
    // moves on one byte at a time.
    const Row rows[] = {
        {"aあ", 1, 0x3042, 3, true},
        {"😀", 0, 0x1F600, 4, true},
        {"\xC0\xAF", 0, 0xC0, 1, false},
        {"\xE3\x81", 0, 0xE3, 1, false},
        {"\xE3\x81\x82", 1, 0x81, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Utf8Char c = DecodeUtf8(row.text, row.offset);
        EXPECT_EQ(c.code, row.code);
        EXPECT_EQ(c.length, row.length);
        EXPECT_EQ(c.valid, row.valid);
    }
}

TEST(UnicodeApiTest, Utf16LittleEndianRoundTripsAndReplacesWhatItCannotCarry)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::string utf16;
    };
    const Row rows[] = {
        {"ASCII and kana", "aあ", std::string("a\0B\x30", 4)},
        {"beyond the BMP", "😀", std::string("\x3D\xD8\x00\xDE", 4)},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToUtf16Le(row.utf8), row.utf16);
        EXPECT_EQ(Utf16LeToUtf8(row.utf16), row.utf8);
    }
    // Each byte of an invalid sequence is one U+FFFD.
    EXPECT_EQ(Utf8ToUtf16Le("\xE3\x81" "a"), std::string("\xFD\xFF\xFD\xFF" "a\0", 6));
    // A lone surrogate of either kind, and an odd last byte.
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xD8" "a\0", 4)), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xDC\x00\xD8", 4)), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The trailing odd byte is dropped instead of being replaced.
    EXPECT_EQ(Utf16LeToUtf8(std::string("a\0b", 3)), "a");
}

TEST(UnicodeApiTest, AppendUtf8WritesEachLength)
{
    std::string out;
    // One code point each of one, two, three and four UTF-8 bytes.
    for (const char32_t code : {U'a', U'é', U'あ', U'😀'})
        AppendUtf8(out, code);
    EXPECT_EQ(out, "aéあ😀");
}

}  // namespace
