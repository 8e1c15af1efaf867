/*
 * Loads and saves the pattern history and last tray path as profile strings in one section, and
 * keeps the in-memory pattern list newest first without case-insensitive duplicates.
 */
#include "vexfind/core/ZQSearchHistory.h"

#include "platform/Profile.h"

#include <algorithm>
#include <cctype>

namespace {

const std::string kSection = "History";

std::string PatternEntry(int index)
{
    return "str" + std::to_string(index);
}

bool EqualIgnoringAsciiCase(const std::string& left, const std::string& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::vector<std::string> ZQSearchHistory::LoadPatterns()
{
    std::vector<std::string> patterns;
    for (int index = 0; index < kMaxPatterns; ++index) {
        std::string pattern = plat::GetProfileString(kSection, PatternEntry(index));
        // Empty entries are dropped, so with str3 empty, str4 moves up to index 3 of the list.
        if (!pattern.empty())
            patterns.push_back(std::move(pattern));
    }
    return patterns;
}

void ZQSearchHistory::SavePatterns(const std::vector<std::string>& patterns)
{
    const int count = std::min(static_cast<int>(patterns.size()), kMaxPatterns);
    // Only the first count entries are written; with fewer patterns than before, the higher strN
    // entries keep their old values.
    for (int index = 0; index < count; ++index)
        plat::WriteProfileString(kSection, PatternEntry(index), patterns[static_cast<std::size_t>(index)]);
}

std::string ZQSearchHistory::LoadTray()
{
    return plat::GetProfileString(kSection, "FileTray");
}

void ZQSearchHistory::SaveTray(const std::string& tray)
{
    plat::WriteProfileString(kSection, "FileTray", tray);
}

void ZQSearchHistory::Promote(std::vector<std::string>& patterns, const std::string& pattern)
{
    // Every case-insensitive match is removed before the insert; ["A.txt","b"] with "a.TXT" gives
    // ["a.TXT","b"].
    std::erase_if(patterns, [&](const std::string& entry) { return EqualIgnoringAsciiCase(entry, pattern); });
    patterns.insert(patterns.begin(), pattern);
}
