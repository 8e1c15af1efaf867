#pragma once
// A wildcard pattern as the user types it for masks, marking and the
// incremental search: "*" matches any run of characters, "?" exactly one
// character (a whole UTF-8 character, or one byte of an invalid sequence),
// every other character only itself, ignoring the case of ASCII letters.
// Characters that mean something in regular expressions ("[", "(", "+",
// ".", "$", "^", "\"...) are plain characters here.
//
// Matching takes at most (name length x pattern length) steps whatever the
// pattern, so a typed pattern can never hang the program. An object is
// immutable after construction and may be shared between threads.

#include <string>
#include <string_view>
#include <vector>

class ZQWildcard {
public:
    /// White space around `pattern` is ignored, as in a typed mask.
    explicit ZQWildcard(std::string_view pattern);

    /// True when the pattern matches the whole name:
    /// "*.txt" matches "A.TXT"; "x(2)*" matches "X(2).c"; "a+b" does not
    /// match "aab".
    bool Match(std::string_view name) const;

    /// True when the pattern matches the start of the name, as the
    /// incremental search and marking by wildcard want: "ab" matches
    /// "ABC.TXT", "*.c" matches "x.cpp". The empty pattern matches any name.
    bool MatchPrefix(std::string_view name) const;

    /// The pieces of a mask list: split at ";", each piece trimmed of white
    /// space, empty pieces dropped: "*.c; *.h ;" ⇒ {"*.c", "*.h"}.
    static std::vector<std::string> SplitMask(std::string_view mask);

private:
    bool Matches(std::string_view name, bool prefix) const;

    std::string m_pattern;  ///< trimmed, ASCII letters in lower case
};
