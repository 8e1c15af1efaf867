#pragma once
// Display columns of UTF-8 text in the fixed-width views, where every
// "length in bytes" that lays out a column is a number of columns.
//
// A character is as wide as its CP932 encoding is long when CP932 can
// encode it (so half-width katakana take 1 column and marks such as × ☆ ○ ★
// take 2), otherwise 2 for East Asian Wide and Fullwidth characters, else
// 1. Each byte of an invalid UTF-8 sequence is a character of 1 column.
// Nothing here ever splits a character. All functions are thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

class ZQTextWidth {
public:
    ZQTextWidth() = delete;

    /// One character of a text as the views lay it out.
    struct Char {
        /// The code point; for a byte of an invalid sequence, the byte.
        char32_t code;
        /// Its bytes: 1 to 4, always 1 when invalid.
        std::size_t length;
        int columns;
        bool valid;
    };

    /// The character at `offset`, which must be below `text.size()`:
    /// ("aあ", 1) ⇒ {U+3042, 3 bytes, 2 columns}; ("\xFF", 0) ⇒ {0xFF, 1, 1, invalid}.
    static Char CharAt(std::string_view text, std::size_t offset);

    /// Columns of one code point: U+0041 ⇒ 1, U+3042 (あ) ⇒ 2, U+FF71 (ｱ) ⇒ 1.
    static int CharColumns(char32_t code);

    /// Columns of a text: "aあｱ" ⇒ 4, "a\xFFb" ⇒ 3.
    static int Columns(std::string_view text);

    /// Byte offset of the character that covers `column` (0-based), which
    /// is also the length of the longest start of the text that fits in
    /// `column` columns: ("aあb", 0) ⇒ 0, (…, 1) ⇒ 1, (…, 2) ⇒ 1,
    /// (…, 3) ⇒ 4, (…, 9) ⇒ 5. A negative column gives 0.
    static std::size_t OffsetOfColumn(std::string_view text, int column);

    /// Appends blanks up to `width` columns; a wider text stays as it is:
    /// ("ab", 4) ⇒ "ab  ", ("あ", 3) ⇒ "あ ".
    static std::string Pad(std::string_view text, int width);

    /// Cuts the text to `width` columns; a double-width character that
    /// would straddle the limit becomes a blank, so a text at least as wide
    /// as `width` gives exactly `width` columns: ("abc", 2) ⇒ "ab",
    /// ("aあ", 2) ⇒ "a ", ("あい", 3) ⇒ "あ ", ("ab", 5) ⇒ "ab".
    static std::string Cut(std::string_view text, int width);

    /// Pads, then cuts: always exactly `width` columns (0 for a negative
    /// width): ("ab", 4) ⇒ "ab  ", ("aあい", 4) ⇒ "aあ ".
    static std::string PadOrCut(std::string_view text, int width);

    /// Offset of the character after the one at `offset`; `text.size()` at
    /// or past the end.
    static std::size_t NextChar(std::string_view text, std::size_t offset);

    /// Offset of the character before the one at `offset`; 0 at the start.
    static std::size_t PrevChar(std::string_view text, std::size_t offset);

    /// The longest start of `text` within `limit` bytes that ends on a
    /// character's end: ("aあ", 3) ⇒ "a" (あ takes three bytes), ("aあ", 4) ⇒ "aあ".
    static std::string CutToBytes(std::string_view text, std::size_t limit);
};
