/*
 * Converts between UTF-8 and UTF-16 little-endian and measures UTF-8 text, all built on
 * DecodeUtf8. An invalid byte is always consumed alone and becomes U+FFFD, so a conversion never
 * stops early. The UTF-16 side is raw bytes held in a std::string, two per unit, low byte first.
 */
#include "platform/UnicodeApi.h"

#include <cstdint>
#include <cstring>

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUnit(std::string& out, char32_t unit)
{
    // Low byte first; the unit must be below 0x10000, since the char cast keeps only eight bits of
    // unit >> 8.
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::size_t Utf8PrefixLength(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    // Steps back from the first byte past the limit to the lead byte of its character: ("aあ", 3)
    // looks at bytes 3 and 2, both continuations, and stops on the lead at 1.
    while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[cut])))
        --cut;
    return cut;
}

bool IsValidUtf8(std::string_view text)
{
    // Most text is ASCII: eight bytes at a time until a byte with the high
    // bit set, then one character at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (text.size() - offset >= 8) {
            std::uint64_t block = 0;
            // memcpy reads the eight bytes at any alignment; byte order does not matter because
            // the mask tests the high bit of every byte.
            std::memcpy(&block, text.data() + offset, sizeof block);
            if ((block & kHighBits) == 0) {
                offset += 8;
                continue;
            }
        }
        const Utf8Char c = DecodeUtf8(text, offset);
        if (!c.valid)
            return false;
        offset += c.length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Utf8ToUtf16Le(std::string_view text)
{
    std::string out;
    // Each input byte yields at most two output bytes, since a four-byte sequence gives one
    // surrogate pair, so this reserve covers the whole result.
    out.reserve(text.size() * 2);
    for (std::size_t offset = 0; offset < text.size();) {
        const Utf8Char c = DecodeUtf8(text, offset);
        offset += c.length;
        const char32_t code = c.valid ? c.code : kReplacement;
        if (code < 0x10000) {
            AppendUnit(out, code);
        } else {
            // U+1F600: 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
            AppendUnit(out, 0xD800 | (code - 0x10000) >> 10);
            AppendUnit(out, 0xDC00 | ((code - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes)
{
    const auto unitAt = [&](std::size_t index) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[index * 2]) |
                                     static_cast<unsigned char>(bytes[index * 2 + 1]) << 8);
    };
    std::string out;
    out.reserve(bytes.size());
    // Integer division drops an odd last byte.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // Only a high surrogate directly followed by a low one pairs: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600, and the low unit is then skipped.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

}  // namespace plat
