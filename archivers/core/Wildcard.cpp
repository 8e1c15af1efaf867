/*
 * Matches member paths against the names a command gives. MatchWildcard walks pattern and path
 * together and backtracks to the last '*'. TargetSet::Matches first asks FolderOfName whether a
 * name stands for a folder; if it does, IsOrBelow tests whether a member is that folder or lies
 * inside it. Backslash and slash compare equal everywhere, and letter case is folded only for
 * LetterCase::kIgnored.
 */
#include "archivers/core/Wildcard.h"

#include <cstddef>

namespace zqarc {
namespace {

char Separated(char c)
{
    return c == '\\' ? '/' : c;
}

char Folded(char c)
{
    c = Separated(c);
    // Only ASCII letters fold; the bytes of multibyte characters pass unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameChar(char a, char b, LetterCase letterCase)
{
    return letterCase == LetterCase::kIgnored ? Folded(a) == Folded(b) : Separated(a) == Separated(b);
}

// Length of the UTF-8 character starting at `i`.
std::size_t CharLength(const std::string& text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // A continuation byte (0x80–0xBF) counts as length 1, so a step that starts inside a character
    // still advances; a sequence cut off by the end is clamped to the bytes left.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return i + length > text.size() ? text.size() - i : length;
}

bool HasWildcards(const std::string& pattern)
{
    return pattern.find_first_of("*?") != std::string::npos;
}

std::string Normalised(std::string pattern)
{
    // Resizing by two keeps the '*': "dir\*.*" becomes "dir\*".
    if (pattern.size() >= 3 && pattern.compare(pattern.size() - 3, 3, "*.*") == 0)
        pattern.resize(pattern.size() - 2);
    while (!pattern.empty() && (pattern.back() == '/' || pattern.back() == '\\'))
        pattern.pop_back();
    return pattern;
}

// Whether `path` is `folder` or lies below it, compared exactly.
bool IsOrBelow(const std::string& path, const std::string& folder)
{
    // `folder` must already use '/', as FolderOfName returns it; only `path` is converted. The
    // boundary test keeps "a/b" from matching "a/bc".
    if (folder.empty() || path.size() < folder.size() || (path.size() > folder.size() && path[folder.size()] != '/'))
        return false;
    for (std::size_t k = 0; k < folder.size(); ++k) {
        if (Separated(path[k]) != folder[k])
            return false;
    }
    return true;
}

}  // namespace

bool MatchWildcard(const std::string& rawPattern, const std::string& path, LetterCase letterCase)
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
            // '?' takes a whole UTF-8 character of the path, while literals compare single bytes.
            s += CharLength(path, s);
        } else if (p < pattern.size() && SameChar(pattern[p], path[s], letterCase)) {
            ++p;
            ++s;
        } else if (starP != std::string::npos) {
            p = starP;
            // The last '*' swallows one more character and matching resumes: "*b" on "ab" first
            // fails 'b' against 'a', then the star takes "a" and 'b' matches.
            starS += CharLength(path, starS);
            s = starS;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "a*" matches "a".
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
        std::string folder = FolderOfName(raw);
        // A plain name: that member, or the folder of that name.
        if (folder.empty() && !HasWildcards(raw))
            folder = FolderOfName(raw + "/");
        if (!folder.empty() ? IsOrBelow(memberName, folder) : MatchWildcard(raw, memberName, LetterCase::kExact))
            return true;
    }
    return false;
}

std::string FolderOfName(const std::string& name)
{
    std::string folder = name;
    // "*.*" is cut only after a separator; "d*.*" is left to the wildcard matcher.
    if (folder.size() >= 4 && folder.compare(folder.size() - 3, 3, "*.*") == 0 &&
        (folder[folder.size() - 4] == '\\' || folder[folder.size() - 4] == '/'))
        folder.resize(folder.size() - 3);
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/'))
        return {};
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    for (char& c : folder)
        c = Separated(c);
    // A folder part with wildcards, as in "*\*.*", yields empty, so TargetSet::Matches uses
    // MatchWildcard on it.
    return HasWildcards(folder) ? std::string() : folder;
}

}  // namespace zqarc
