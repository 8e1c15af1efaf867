/*
 * Converts between UTF-8 text and little-endian UTF-16 held as byte strings. NextCodePoint decodes
 * one UTF-8 sequence or yields U+FFFD for a single bad byte; Utf8ToUtf16Le writes each code point
 * as one unit or as a surrogate pair. Utf16LeToUtf8 joins surrogate pairs, replaces lone
 * surrogates, and encodes the result through PutUtf8.
 */
#include "shell/detail/ZQUtf16.h"

#include <cstdint>

namespace zqshell::detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// The code point at `at`, advancing past it; kReplacement for one byte of
/// an invalid sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // 0xC0 and 0xC1 are excluded because they can only begin overlong two-byte forms; leads above
    // 0xF4 would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    // A sequence cut off at the end of the text consumes only its lead byte.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        // On a bad continuation byte only the lead is consumed, so the next byte is decoded
        // afresh: "\xE3A" gives U+FFFD, then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        point = point << 6 | (next & 0x3F);
    }
    // Two-byte overlong forms are already rejected by the lead range, so only three- and four-byte
    // forms are checked here.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += static_cast<std::size_t>(length);
    return point;
}

void PutUnit(std::string& out, std::uint16_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

void PutUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view text)
{
    std::string out;
    // At most two output bytes per input byte: a four-byte sequence becomes a surrogate pair of
    // four bytes.
    out.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t point = NextCodePoint(text, at);
        if (point < 0x10000) {
            PutUnit(out, static_cast<std::uint16_t>(point));
        } else {
            // For U+1F600 the offset is 0xF600, giving a high unit of 0xD83D and a low unit of
            // 0xDE00.
            const char32_t offset = point - 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 | offset >> 10));
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 | (offset & 0x3FF)));
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes)
{
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::string out;
    // Integer division drops an odd last byte.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i * 2);
        // A high surrogate is combined only when a low surrogate follows it; otherwise it falls
        // through as lone.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt((i + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone surrogate becomes U+FFFD, because a surrogate value cannot be encoded as UTF-8.
        PutUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    return out;
}

}  // namespace zqshell::detail
