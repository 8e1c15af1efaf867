#include "archivers/core/Wildcard.h"

#include <cstddef>

namespace zqarc {
namespace {

char Fold(char c)
{
    if (c == '\\')
        return '/';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the UTF-8 character starting at `i`.
std::size_t CharLength(const std::string& text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return i + length > text.size() ? text.size() - i : length;
}

bool HasWildcards(const std::string& pattern)
{
    return pattern.find_first_of("*?") != std::string::npos;
}

std::string Normalised(std::string pattern)
{
    if (pattern.size() >= 3 && pattern.compare(pattern.size() - 3, 3, "*.*") == 0)
        pattern.resize(pattern.size() - 2);
    while (!pattern.empty() && (pattern.back() == '/' || pattern.back() == '\\'))
        pattern.pop_back();
    return pattern;
}

bool SamePrefix(const std::string& text, std::size_t at, const std::string& pattern, std::size_t from, std::size_t length)
{
    for (std::size_t k = 0; k < length; ++k) {
        if (Fold(text[at + k]) != Fold(pattern[from + k]))
            return false;
    }
    return true;
}

}  // namespace

bool MatchWildcard(const std::string& rawPattern, const std::string& path)
{
    const std::string pattern = Normalised(rawPattern);
    // Iterative matcher with one backtrack point for the last '*'.
    std::size_t p = 0;
    std::size_t s = 0;
    std::size_t starP = std::string::npos;
    std::size_t starS = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starS = s;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            s += CharLength(path, s);
        } else if (p < pattern.size() && Fold(pattern[p]) == Fold(path[s])) {
            ++p;
            ++s;
        } else if (starP != std::string::npos) {
            p = starP;
            starS += CharLength(path, starS);
            s = starS;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

TargetSet::TargetSet(std::vector<std::string> patterns) : m_patterns(std::move(patterns)) {}

bool TargetSet::Matches(const std::string& memberName) const
{
    if (m_patterns.empty())
        return true;
    for (const std::string& raw : m_patterns) {
        if (MatchWildcard(raw, memberName))
            return true;
        const std::string plain = Normalised(raw);
        if (!HasWildcards(plain) && !plain.empty() && memberName.size() > plain.size() &&
            memberName[plain.size()] == '/' && SamePrefix(memberName, 0, plain, 0, plain.size()))
            return true;
    }
    return false;
}

}  // namespace zqarc
