#include "common/text/ZQTextWidth.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

TEST(ZQTextWidthTest, ColumnsFollowCp932ThenEastAsianWidth)
{
    struct Row {
        const char* text;
        int columns;
    };
    const Row rows[] = {
        {"", 0},
        {"abc \t~\\", 7},
        {"あいう", 6},                   // hiragana
        {"漢字", 4},                     // JIS kanji
        {"ｱｲｳﾞ", 4},                     // half-width katakana: one CP932 byte each
        {"×☆○★", 8},                     // ambiguous width, two CP932 bytes each
        {"ΩЖ─", 6},                      // Greek, Cyrillic, box drawing: in CP932
        {"①～", 4},                       // NEC row 13 and the full-width tilde
        {"¥", 1},                        // CP932 writes it as one byte
        {"é", 1},                        // not in CP932, ambiguous width
        {"한글", 4},                     // not in CP932, wide
        {"😀", 2},                       // emoji beyond the BMP
        {"𠀋", 2},                       // CJK extension B
        {"\xEF\x80\xAA", 1},             // U+F02A, a mapped host character
        {"\xFF", 1},                     // stray byte
        {"\xE3\x81", 2},                 // truncated sequence: one column a byte
        {"\xC0\x80", 2},                 // overlong form
        {"\xED\xA0\x80", 3},             // surrogate
        {"\xF4\x90\x80\x80", 4},         // above U+10FFFF
        {"a\xFF" "あ\x80", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ZQTextWidth::Columns(row.text), row.columns);
    }
}

TEST(ZQTextWidthTest, CharColumnsOfCodePoints)
{
    struct Row {
        char32_t code;
        int columns;
    };
    const Row rows[] = {
        {U'A', 1}, {0x3042, 2}, {0xFF71, 1}, {0x00D7, 2}, {0x2606, 2}, {0x25CB, 2}, {0x2605, 2},
        {0x00E9, 1}, {0xAC00, 2}, {0x1F600, 2}, {0x2000B, 2}, {0x10FFFF, 1}, {0x110000, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.code));
        EXPECT_EQ(ZQTextWidth::CharColumns(row.code), row.columns);
    }
}

TEST(ZQTextWidthTest, CharAtDecodesOneCharacterWithItsColumns)
{
    struct Row {
        std::string_view text;
        std::size_t offset;
        char32_t code;
        std::size_t length;
        int columns;
        bool valid;
    };
    const Row rows[] = {
        {"a\xE3\x81\x82", 0, U'a', 1, 1, true},
        {"a\xE3\x81\x82", 1, 0x3042, 3, 2, true},
        {"\xEF\xBD\xB1", 0, 0xFF71, 3, 1, true},
        {"\xF0\x9F\x98\x80", 0, 0x1F600, 4, 2, true},
        {"\xFF", 0, 0xFF, 1, 1, false},
        {"\xE3\x81", 0, 0xE3, 1, 1, false},  // cut short
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        const ZQTextWidth::Char c = ZQTextWidth::CharAt(row.text, row.offset);
        EXPECT_EQ(c.code, row.code);
        EXPECT_EQ(c.length, row.length);
        EXPECT_EQ(c.columns, row.columns);
        EXPECT_EQ(c.valid, row.valid);
    }
}

TEST(ZQTextWidthTest, OffsetOfColumnIsTheCharacterCoveringIt)
{
    const std::string text = "aあb\xFF";
    struct Row {
        int column;
        std::size_t offset;
    };
    const Row rows[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 4}, {4, 5}, {5, 6}, {40, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(ZQTextWidth::OffsetOfColumn(text, row.column), row.offset);
    }
}

TEST(ZQTextWidthTest, PadAndCutWorkOnColumns)
{
    struct Row {
        const char* text;
        int width;
        const char* padded;
        const char* cut;
        const char* padOrCut;
    };
    const Row rows[] = {
        {"ab", 4, "ab  ", "ab", "ab  "},
        {"abcdef", 4, "abcdef", "abcd", "abcd"},
        {"あいう", 4, "あいう", "あい", "あい"},
        {"あいう", 3, "あいう", "あ ", "あ "},        // straddling い becomes a blank
        {"aあ", 2, "aあ", "a ", "a "},
        {"aあ", 1, "aあ", "a", "a"},
        {"あ", 1, "あ", " ", " "},
        {"ｱｲ×", 3, "ｱｲ×", "ｱｲ ", "ｱｲ "},
        {"😀x", 2, "😀x", "😀", "😀"},
        {"a\xFF\xFE", 2, "a\xFF\xFE", "a\xFF", "a\xFF"},
        {"", 3, "   ", "", "   "},
        {"abc", 0, "abc", "", ""},
        {"abc", -2, "abc", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + std::to_string(row.width));
        EXPECT_EQ(ZQTextWidth::Pad(row.text, row.width), row.padded);
        EXPECT_EQ(ZQTextWidth::Cut(row.text, row.width), row.cut);
        EXPECT_EQ(ZQTextWidth::PadOrCut(row.text, row.width), row.padOrCut);
    }
}

// Whatever the width, the result is exactly that wide and is a start of
// the text that ends on a character boundary, followed only by blanks.
TEST(ZQTextWidthTest, PadOrCutNeverSplitsACharacter)
{
    const char* texts[] = {"aあｱ×😀b\xFF" "c", "あいうえお", "ｱ漢\xE3\x81z", "x"};
    for (const char* text : texts) {
        const std::string whole = text;
        for (int width = 0; width <= 14; ++width) {
            SCOPED_TRACE(whole + " / " + std::to_string(width));
            const std::string result = ZQTextWidth::PadOrCut(whole, width);
            EXPECT_EQ(ZQTextWidth::Columns(result), width);
            const std::string body = result.substr(0, result.find_last_not_of(' ') + 1);
            EXPECT_TRUE(whole.starts_with(body));
            EXPECT_EQ(ZQTextWidth::OffsetOfColumn(whole, ZQTextWidth::Columns(body)), body.size());
        }
    }
}

// Stepping forward and backward visits the same character starts, valid
// or not.
TEST(ZQTextWidthTest, CutToBytesEndsOnACharactersEnd)
{
    const std::tuple<std::string, std::size_t, std::string> rows[] = {
        {"aあb", 0, ""}, {"aあb", 1, "a"}, {"aあb", 3, "a"}, {"aあb", 4, "aあ"}, {"aあb", 99, "aあb"}, {"", 5, ""},
    };
    for (const auto& [text, limit, cut] : rows) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(ZQTextWidth::CutToBytes(text, limit), cut);
    }
}

TEST(ZQTextWidthTest, NextAndPrevCharAgree)
{
    struct Row {
        const char* text;
        std::vector<std::size_t> starts;
    };
    const Row rows[] = {
        {"aあ😀b", {0, 1, 4, 8, 9}},
        {"\xE3\x81\x82\x81", {0, 3, 4}},      // a stray continuation after あ
        {"\xE3\x81" "a", {0, 1, 2, 3}},       // a truncated sequence
        {"\x81\x81\x81\x81\x81", {0, 1, 2, 3, 4, 5}},
        {"\xF0\x9F\x98", {0, 1, 2, 3}},
        {"", {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = row.text;
        std::vector<std::size_t> forward{0};
        while (forward.back() < text.size())
            forward.push_back(ZQTextWidth::NextChar(text, forward.back()));
        EXPECT_EQ(forward, row.starts);
        std::vector<std::size_t> backward{text.size()};
        while (backward.back() > 0)
            backward.push_back(ZQTextWidth::PrevChar(text, backward.back()));
        EXPECT_EQ(std::vector<std::size_t>(backward.rbegin(), backward.rend()), row.starts);
        EXPECT_EQ(ZQTextWidth::NextChar(text, text.size() + 5), text.size());
        EXPECT_EQ(ZQTextWidth::PrevChar(text, text.size() + 5), row.starts.size() > 1 ? row.starts[row.starts.size() - 2] : 0u);
    }
}

}  // namespace

// Threads that measure characters of blocks nobody measured yet all get the
// widths one thread gets, while the blocks are being filled.
TEST(ZQTextWidthTest, ThreadsMeasuringNewCharactersAgree)
{
    const std::vector<char32_t> codes = {0x00A5, 0x0410, 0x2460, 0x3042, 0x4E00, 0x7D20, 0xAC00, 0xFF76, 0xFFE5};
    std::vector<std::vector<int>> seen(8);
    std::vector<std::thread> threads;
    for (std::vector<int>& widths : seen)
        threads.emplace_back([&codes, &widths] {
            for (const char32_t code : codes)
                widths.push_back(ZQTextWidth::CharColumns(code));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<int>& widths : seen)
        EXPECT_EQ(widths, seen.front());
    EXPECT_EQ(seen.front().at(3), 2);  // hiragana
    EXPECT_EQ(seen.front().at(7), 1);  // half-width katakana
}
