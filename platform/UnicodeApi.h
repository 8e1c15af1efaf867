#pragma once
// UTF-8, the text of the whole program, and UTF-16 little-endian, the text
// of the file formats that store it (shortcut files, LZH name headers).
// Strict decoding: a sequence counts as a character only when it is the
// shortest form of a Unicode scalar value; every other byte stands alone
// as an invalid one-byte unit, so text that is not UTF-8 still measures,
// steps and converts byte by byte. Conversions never fail: an invalid unit
// becomes U+FFFD. All functions are thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

/// One decoded unit of UTF-8 text.
struct Utf8Char {
    char32_t code;       ///< the scalar value, or the byte itself when invalid
    std::size_t length;  ///< bytes taken: 1 to 4, always 1 when invalid
    bool valid;
};

/// The character at `offset`, which must be below `text.size()`:
/// ("aあ", 1) ⇒ {U+3042, 3, true}; ("\xC0\xAF", 0) ⇒ {0xC0, 1, false}.
inline Utf8Char DecodeUtf8(std::string_view text, std::size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80)
        return {lead, 1, true};
    const Utf8Char invalid{lead, 1, false};
    std::size_t trail = 0;
    char32_t code = 0;
    // The second byte's range excludes overlong forms, surrogates and
    // values above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return invalid;
    }
    if (text.size() - offset <= trail)
        return invalid;
    for (std::size_t i = 1; i <= trail; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (byte < low || byte > high)
            return invalid;
        low = 0x80;
        high = 0xBF;
        code = (code << 6) | (byte & 0x3F);
    }
    return {code, trail + 1, true};
}

/// Whether `byte` continues a multibyte sequence (0x80-0xBF).
inline bool IsUtf8Continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

/// The length of the longest prefix of `text` within `limit` bytes that
/// does not split a character: ("aあ", 3) ⇒ 1.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t limit);

/// Whether every unit of `text` is valid; "" is.
bool IsValidUtf8(std::string_view text);

/// Appends the UTF-8 form of the scalar value `code`.
void AppendUtf8(std::string& out, char32_t code);

/// "aあ" ⇒ "a\0B\x30" (two bytes per unit, no terminator).
std::string Utf8ToUtf16Le(std::string_view text);
/// The inverse; an unpaired surrogate becomes U+FFFD and an odd last byte
/// is dropped.
std::string Utf16LeToUtf8(std::string_view bytes);

}  // namespace plat
