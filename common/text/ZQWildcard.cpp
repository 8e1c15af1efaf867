#include "common/text/ZQWildcard.h"

#include "common/text/ZQCaseFold.h"
#include "common/text/ZQTextWidth.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

ZQWildcard::ZQWildcard(std::string_view pattern) : m_pattern(ZQCaseFold::ToLower(Trimmed(pattern))) {}

bool ZQWildcard::Match(std::string_view name) const
{
    return Matches(name, false);
}

bool ZQWildcard::MatchPrefix(std::string_view name) const
{
    return Matches(name, true);
}

// The classic two-pointer walk: on a mismatch, only the most recent "*" is
// retried, one character further on. That is enough, since any match of
// the rest that an earlier star could make room for, the later star can
// reach by absorbing more; so each star position is retried at most once
// per name character and no pattern can make the walk exponential.
bool ZQWildcard::Matches(std::string_view name, bool prefix) const
{
    const std::string_view pattern = m_pattern;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (prefix && p == pattern.size())
            return true;
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t nextP = ZQTextWidth::NextChar(pattern, p);
            const std::size_t nextN = ZQTextWidth::NextChar(name, n);
            const bool same = pattern[p] == '?' ||
                              (nextP - p == nextN - n &&
                               ZQCaseFold::ToLower(name[n]) == pattern[p] &&
                               name.compare(n + 1, nextN - n - 1, pattern, p + 1, nextP - p - 1) == 0);
            if (same) {
                p = nextP;
                n = nextN;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        starN = ZQTextWidth::NextChar(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> ZQWildcard::SplitMask(std::string_view mask)
{
    std::vector<std::string> pieces;
    while (!mask.empty()) {
        const std::size_t end = mask.find(';');
        const std::string_view piece = Trimmed(mask.substr(0, end));
        if (!piece.empty())
            pieces.emplace_back(piece);
        mask.remove_prefix(end == std::string_view::npos ? mask.size() : end + 1);
    }
    return pieces;
}
