#pragma once
// Strict UTF-8 decoding shared by the text module. A sequence counts as one
// character only when it is the shortest form of a Unicode scalar value;
// every other byte stands alone as an invalid one-byte character, so text
// that is not UTF-8 still measures, steps and matches byte by byte.
// Not for use outside common/text.

#include <cstddef>
#include <string_view>

class ZQUtf8 {
public:
    struct Char {
        char32_t code;       ///< the scalar value, or the byte itself when invalid
        std::size_t length;  ///< bytes taken: 1 to 4, always 1 when invalid
        bool valid;
    };

    /// Decodes the character at `offset`, which must be below `text.size()`.
    static Char Decode(std::string_view text, std::size_t offset)
    {
        const auto lead = static_cast<unsigned char>(text[offset]);
        if (lead < 0x80)
            return {lead, 1, true};
        const Char invalid{lead, 1, false};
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

    static bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
};
