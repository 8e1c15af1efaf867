/*
 * Implements the ASCII-only case folding declared in the header on top of its one-character
 * ToLower and ToUpper. Compare walks both texts byte by byte after folding, and Equal and Find
 * reuse the same folded byte test.
 */
#include "common/text/ZQCaseFold.h"

#include <algorithm>

namespace {

// Unsigned, so bytes of 0x80 and above rank above every ASCII byte.
unsigned char Folded(char c)
{
    return static_cast<unsigned char>(ZQCaseFold::ToLower(c));
}

}  // namespace

std::string ZQCaseFold::ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ToLower(c);
    return result;
}

std::string ZQCaseFold::ToUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ToUpper(c);
    return result;
}

int ZQCaseFold::Compare(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Folded(a[i]);
        const unsigned char y = Folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common prefix the shorter text sorts first: ("ab", "ABC") gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ZQCaseFold::Equal(std::string_view a, std::string_view b)
{
    // The length test comes first and skips the scan when the lengths differ.
    return a.size() == b.size() && Compare(a, b) == 0;
}

std::size_t ZQCaseFold::Find(std::string_view text, std::string_view part, std::size_t from)
{
    // from is checked first, so text.size() - from cannot wrap around. A part longer than the rest
    // of the text answers npos.
    if (from > text.size() || part.size() > text.size() - from)
        return std::string_view::npos;
    const auto same = [](char x, char y) { return Folded(x) == Folded(y); };
    const auto found = std::search(text.begin() + from, text.end(), part.begin(), part.end(), same);
    // An empty part matches at from, even at from == text.size(), where found is end().
    if (found == text.end() && !part.empty())
        return std::string_view::npos;
    return static_cast<std::size_t>(found - text.begin());
}
