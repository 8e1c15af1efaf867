#pragma once
// "Ignoring case" as the program means it: only the ASCII letters A-Z and
// a-z fold; full-width and other letters stay as they are. Comparisons
// fold to lower case and then compare bytes as unsigned values, so "_"
// (0x5F) sorts before the letters. Works on any bytes: UTF-8 multibyte
// characters have no byte below 0x80 and are never touched.

#include <cstddef>
#include <string>
#include <string_view>

class ZQCaseFold {
public:
    ZQCaseFold() = delete;

    static char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
    static char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

    /// "Ａb.TXT" ⇒ "Ａb.txt" (the full-width Ａ stays).
    static std::string ToLower(std::string_view text);
    /// "ａb.txt" ⇒ "ａB.TXT".
    static std::string ToUpper(std::string_view text);

    /// Negative, 0 or positive as `a` sorts before, with or after `b`:
    /// ("abc", "ABD") ⇒ negative, ("ab", "AB") ⇒ 0, ("ab_", "abc") ⇒ negative.
    static int Compare(std::string_view a, std::string_view b);
    /// ("Readme.TXT", "README.txt") ⇒ true, ("ａ", "Ａ") ⇒ false.
    static bool Equal(std::string_view a, std::string_view b);
    static bool Less(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }

    /// Offset of the first occurrence of `part` in `text` at or after
    /// `from`, or std::string_view::npos: ("a.TXT.txt", ".txt") ⇒ 1.
    static std::size_t Find(std::string_view text, std::string_view part, std::size_t from = 0);
};
