/*
 * Table-driven tests for ZQWildcard. The first test gives each row a pattern, a name and the
 * expected results of Match, which tests the whole name, and MatchPrefix, which tests a leading
 * part of it. These rows cover letter case, characters taken literally, multi-byte characters and
 * empty input. The second test runs long chains of stars against a 20000-byte name, so a matcher
 * that backtracks slowly would hang rather than fail. The third test checks how SplitMask cuts a
 * mask at semicolons, trims each piece and drops empty pieces.
 */
#include "common/text/ZQWildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZQWildcardTest, MatchesWholeNamesAndPrefixes)
{
    // whole is the expected result of Match and prefix the expected result of MatchPrefix.
    // Wherever whole is true in the table, prefix is true as well.
    struct Row {
        const char* pattern;
        const char* name;
        bool whole;
        bool prefix;
    };
    // ASCII letters match without regard to case ("*.txt" on "A.TXT"). Parentheses, plus,
    // brackets, anchors, dots and backslashes stand for themselves. "?" takes one whole UTF-8
    // character, and "*" never stops partway through one. An empty pattern matches only an empty
    // name as a whole, but it is a prefix of any name.
    const Row rows[] = {
        {"*.txt", "A.TXT", true, true},
        {"*.txt", "a.txt.bak", false, true},
        {"*.c", "x.cpp", false, true},
        {"ab", "ABC.TXT", false, true},
        {"x(2)*", "x(2).txt", true, true},
        {"x(2)*", "X(2)", true, true},
        {"x(2)*", "x2.txt", false, false},
        {"a+b", "a+b", true, true},
        {"a+b", "aab", false, false},
        {"a+b", "ab", false, false},
        {"[ab]", "[AB]", true, true},
        {"[ab]", "a", false, false},
        {"^a$", "^A$", true, true},
        {"^a", "a", false, false},
        {"a.c", "abc", false, false},
        {"a\\b", "A\\B", true, true},
        {"*.*", "readme", false, false},       // no dot: FindFirstFile's rule is not ours
        {"?", "あ", true, true},                // "?" takes a whole character
        {"??", "あ", false, false},
        {"?", "ab", false, true},
        {"a?c", "a\xFF" "c", true, true},       // a stray byte is a character
        {"*\xA9", "é", false, false},           // "*" never stops inside a character
        {"*é", "Xé", true, true},
        {"Ａ*", "ａbc", false, false},          // full-width letters keep their case
        {"Ａ*", "Ａbc", true, true},
        {"*a", "ba", true, true},
        {"a*b*c", "AxxByyC", true, true},
        {"a*b*c", "axxbyy", false, false},
        {"**a**", "bab", true, true},
        {"  *.txt \t", "x.txt", true, true},    // a typed mask is trimmed
        {"", "", true, true},
        {"", "a", false, true},
        {"*", "", true, true},
        {"a", "", false, false},
    };
    for (const Row& row : rows) {
        // Every row fails at the same two lines, so the trace names the pattern and name that
        // failed.
        SCOPED_TRACE(std::string(row.pattern) + " on " + row.name);
        const ZQWildcard wildcard(row.pattern);
        EXPECT_EQ(wildcard.Match(row.name), row.whole);
        EXPECT_EQ(wildcard.MatchPrefix(row.name), row.prefix);
    }
}

// Patterns that take a backtracking matcher exponential time finish at
// once here; a regression would hang the test rather than fail it.
TEST(ZQWildcardTest, ManyStarsFinishAtOnce)
{
    // The name is 20000 'a's, and alternating is "*a" repeated 60 times, 120 bytes in all.
    const std::string name(20000, 'a');
    std::string alternating;
    for (int i = 0; i < 60; ++i)
        alternating += "*a";
    struct Row {
        std::string pattern;
        std::string name;
        bool whole;
        bool prefix;
    };
    // With alternating + "*b" on name + "ba", the whole match fails because the name ends in 'a'
    // after the 'b'. The prefix match succeeds because name + "b" is a leading part of it.
    const Row rows[] = {
        {alternating + "*b", name, false, false},
        {alternating + "*b", name + "b", true, true},
        {alternating + "*b", name + "ba", false, true},
        {alternating, name, true, true},
        {std::string(500, '*') + "b", name, false, false},
        {std::string(500, '*') + "a", name, true, true},
        {alternating + "?*b?", name + "bc", true, true},
    };
    for (const Row& row : rows) {
        // Only the first 20 bytes of the pattern and the size of the name go into the trace, not
        // the whole 20000-byte text.
        SCOPED_TRACE(row.pattern.substr(0, 20) + "... on " + std::to_string(row.name.size()) + " bytes");
        const ZQWildcard wildcard(row.pattern);
        EXPECT_EQ(wildcard.Match(row.name), row.whole);
        EXPECT_EQ(wildcard.MatchPrefix(row.name), row.prefix);
    }
}

TEST(ZQWildcardTest, SplitMaskAtSemicolons)
{
    struct Row {
        const char* mask;
        std::vector<std::string> pieces;
    };
    // Pieces are trimmed of blanks and tabs, and empty pieces are dropped, so a mask made only of
    // separators gives no pieces at all.
    const Row rows[] = {
        {"*.c; *.h ;", {"*.c", "*.h"}},
        {"*.*", {"*.*"}},
        {" a b ;c", {"a b", "c"}},            // a blank inside a piece stays
        {";; \t;", {}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask);
        EXPECT_EQ(ZQWildcard::SplitMask(row.mask), row.pieces);
    }
}

}  // namespace
