#pragma once
// What the search program remembers between runs, in the registry store
// under its own application key, section "History": the patterns used,
// newest first, as "str0" to "str15", and the last tray path as
// "FileTray". Any thread (the profile calls are thread-safe).

#include <string>
#include <vector>

class ZQSearchHistory {
public:
    static constexpr int kMaxPatterns = 16;

    /// The saved patterns in order, empty values skipped.
    static std::vector<std::string> LoadPatterns();
    /// Saves the first kMaxPatterns of `patterns` as str0 onwards.
    static void SavePatterns(const std::vector<std::string>& patterns);
    static std::string LoadTray();
    static void SaveTray(const std::string& tray);

    /// Puts `pattern` first, removing an entry equal to it (ASCII case
    /// ignored, as a list box finds its entries).
    static void Promote(std::vector<std::string>& patterns, const std::string& pattern);
};
