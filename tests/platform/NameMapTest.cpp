#include "platform/VolumeApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// U+F000 + byte, as UTF-8.
std::string Esc(unsigned char c)
{
    const unsigned code = 0xF000 + c;
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

bool IsWellFormedUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        unsigned code = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (t & 0x3F);
        }
        const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < minimum[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += n;
    }
    return true;
}

// What the program grammar cannot carry must never come out of NameFromHost.
bool CarriesInGrammar(const std::string& name)
{
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || std::string("\\:*?\"<>|/").find(ch) != std::string::npos)
            return false;
    }
    return IsWellFormedUtf8(name);
}

void ExpectRoundTrip(const std::string& host)
{
    const std::string name = plat::NameFromHost(host);
    ASSERT_TRUE(CarriesInGrammar(name)) << ::testing::PrintToString(host);
    ASSERT_EQ(plat::NameToHost(name), host) << ::testing::PrintToString(host);
    ASSERT_EQ(plat::NameFromHost(plat::NameToHost(name)), name);
}

TEST(NameMapTest, HostNamesTowardsTheProgram)
{
    struct Row {
        std::string host;
        std::string name;
    };
    const Row rows[] = {
        {"plain name.txt", "plain name.txt"},
        {"日本語ファイル", "日本語ファイル"},
        {"a*b?c", "a" + Esc('*') + "b" + Esc('?') + "c"},
        {"\\:\"<>|", Esc('\\') + Esc(':') + Esc('"') + Esc('<') + Esc('>') + Esc('|')},
        {"tab\there\x1F", "tab" + Esc('\t') + "here" + Esc(0x1F)},
        {"del\x7F", "del\x7F"},
        // invalid UTF-8: a lone byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF
        {"x\xFFy", "x" + Esc(0xFF) + "y"},
        {"\xE6\x97", Esc(0xE6) + Esc(0x97)},
        {"\xC0\xAF", Esc(0xC0) + Esc(0xAF)},
        {"\xED\xA0\x80", Esc(0xED) + Esc(0xA0) + Esc(0x80)},
        {"\xF4\x90\x80\x80", Esc(0xF4) + Esc(0x90) + Esc(0x80) + Esc(0x80)},
        // a literal escape character is escaped byte by byte; other U+F0xx stay
        {Esc('*'), Esc(0xEF) + Esc(0x80) + Esc(0xAA)},
        {Esc(0xFF), Esc(0xEF) + Esc(0x83) + Esc(0xBF)},
        {Esc('A'), Esc('A')},
        {Esc(0), Esc(0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.host));
        EXPECT_EQ(plat::NameFromHost(row.host), row.name);
        EXPECT_EQ(plat::NameToHost(row.name), row.host);
    }
}

TEST(NameMapTest, NamesThatNeverTurnIntoPathsOrEndEarly)
{
    // U+F000 + '/' or NUL is never produced towards the program; towards the
    // host it must stay a character rather than become a separator or a NUL.
    for (const unsigned char c : {static_cast<unsigned char>('/'), static_cast<unsigned char>(0),
                                  static_cast<unsigned char>('.'), static_cast<unsigned char>('a')}) {
        SCOPED_TRACE(static_cast<int>(c));
        const std::string name = ".." + Esc(c) + "..";
        EXPECT_EQ(plat::NameToHost(name), name);
    }
}

TEST(NameMapTest, EveryShortByteStringRoundTrips)
{
    for (int a = 1; a < 256; ++a) {
        if (a == '/')
            continue;
        ExpectRoundTrip(std::string(1, static_cast<char>(a)));
        for (int b = 1; b < 256; ++b)
            if (b != '/')
                ExpectRoundTrip({static_cast<char>(a), static_cast<char>(b)});
    }
}

TEST(NameMapTest, AwkwardByteStringsRoundTrip)
{
    // Lead bytes, the escape range's bytes, boundaries of well-formedness.
    const unsigned char alphabet[] = {0x01, '*', 'a', 0x7F, 0x80, 0x83, 0x90, 0xA0, 0xAA,
                                      0xBF, 0xC2, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xFF};
    const std::size_t n = std::size(alphabet);
    for (std::size_t i = 0; i < n * n * n * n; ++i) {
        std::string host;
        for (std::size_t k = i, left = 4; left > 0; k /= n, --left)
            host += static_cast<char>(alphabet[k % n]);
        ExpectRoundTrip(host);
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string host;
        for (int k = length(random); k > 0; --k) {
            const int c = byte(random);
            host += static_cast<char>(c == '/' ? 0xEF : c);
        }
        ExpectRoundTrip(host);
    }
}

}  // namespace

// Mapped characters are shown readably, one character for each, while the
// program text behind them still goes back to the exact host bytes.
TEST(NameMapTest, MappedNamesAreShownOneCharacterForEach)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct Row {
        std::string host;
        std::string shown;
    };
    const Row rows[] = {
        {"plain name.txt", "plain name.txt"},
        {"a:b?.txt", "a:b?.txt"},
        {"\\*\"<>|", "\\*\"<>|"},
        {"日本:語", "日本:語"},
        {"tab\there\x1F", "tab" + replacement + "here" + replacement},
        {"weird\xFFname\xFE", "weird" + replacement + "name" + replacement},
        {"\xE6\x97", replacement + replacement},
        // a literal escape character travels as three escaped bytes
        {Esc('*'), replacement + replacement + replacement},
        // other characters of the range are no escapes and stay
        {Esc('A'), Esc('A')},
    };
    const auto characters = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.host));
        const std::string name = plat::NameFromHost(row.host);
        EXPECT_EQ(plat::NameForDisplay(name), row.shown);
        EXPECT_EQ(characters(plat::NameForDisplay(name)), characters(name));
        EXPECT_EQ(plat::NameToHost(name), row.host);
    }
    // Whole paths and lines: only the escapes change.
    EXPECT_EQ(plat::NameForDisplay("W:\\dir" + Esc(':') + "x\\a" + Esc('?') + "  12 Bytes"),
              "W:\\dir:x\\a?  12 Bytes");
}
