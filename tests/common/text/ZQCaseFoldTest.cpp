/*
 * Tests ZQCaseFold, which compares, changes the case of and searches byte strings by folding only
 * the ASCII letters; full-width letters, accented letters and other non-ASCII bytes keep their
 * case and compare as unsigned bytes. Each Compare row is also checked reversed and against Equal
 * and Less, so the four functions must agree.
 */
#include "common/text/ZQCaseFold.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Sign(int value)
{
    // Reduces any comparison result to -1, 0 or 1, since only the sign of Compare is checked; for
    // example 7 gives 1 - 0 = 1.
    return (value > 0) - (value < 0);
}

TEST(ZQCaseFoldTest, CompareFoldsAsciiLettersOnly)
{
    struct Row {
        const char* a;
        const char* b;
        int sign;
    };
    const Row rows[] = {
        {"Readme.TXT", "README.txt", 0},
        {"", "", 0},
        {"abc", "ABD", -1},
        {"ab", "AB", 0},
        {"ab", "ABC", -1},
        {"ab_", "abc", -1},        // folded to lower case, "_" sorts before letters
        {"AB_", "abc", -1},
        {"[", "a", -1},            // 0x5B would sort after "A" if folding went upward
        {"ａ", "Ａ", 1},           // full-width letters keep their case
        {"é", "z", 1},             // bytes compare unsigned
        {"あ", "ア", -1},
        {"a\xFF", "A\xFF", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(Sign(ZQCaseFold::Compare(row.a, row.b)), row.sign);
        // Swapping the arguments must flip the sign, which keeps the ordering antisymmetric.
        EXPECT_EQ(Sign(ZQCaseFold::Compare(row.b, row.a)), -row.sign);
        EXPECT_EQ(ZQCaseFold::Equal(row.a, row.b), row.sign == 0);
        EXPECT_EQ(ZQCaseFold::Less(row.a, row.b), row.sign < 0);
    }
}

TEST(ZQCaseFoldTest, UpperAndLowerTouchAsciiLettersOnly)
{
    struct Row {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Row rows[] = {
        {"Ab.txt", "AB.TXT", "ab.txt"},
        {"ａＡzZ@[`{", "ａＡZZ@[`{", "ａＡzz@[`{"},
        {"Éé\xFF", "Éé\xFF", "Éé\xFF"},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ZQCaseFold::ToUpper(row.text), row.upper);
        EXPECT_EQ(ZQCaseFold::ToLower(row.text), row.lower);
    }
}

TEST(ZQCaseFoldTest, FindIgnoresCase)
{
    constexpr std::size_t npos = std::string_view::npos;
    struct Row {
        const char* text;
        const char* part;
        std::size_t from;
        std::size_t found;
    };
    const Row rows[] = {
        {"a.TXT.txt", ".txt", 0, 1},
        {"a.TXT.txt", ".txt", 2, 5},
        {"a.TXT.txt", ".doc", 0, npos},
        {"Ｔest", "ｔ", 0, npos},
        {"ファイルA", "a", 0, 12},
        {"abc", "", 1, 1},
        {"abc", "", 3, 3},
        {"abc", "c", 4, npos},
        {"ab", "abc", 0, npos},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.part);
        // from and found are byte offsets: in "ファイルA" each of the four katakana takes three UTF-8
        // bytes, so "a" matches at 12; an empty part is found at from itself, up to the text's
        // length.
        EXPECT_EQ(ZQCaseFold::Find(row.text, row.part, row.from), row.found);
    }
}

}  // namespace
