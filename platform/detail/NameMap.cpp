#include "platform/detail/NameMap.h"

#include "platform/UnicodeApi.h"

#include <cstddef>
#include <cstdint>

namespace plat::detail {
namespace {

constexpr unsigned kEscapeBase = 0xF000;
/// What a mapped byte that has no readable character of its own looks like.
constexpr unsigned kReplacementCharacter = 0xFFFD;

/// The ASCII characters a program name cannot hold as they are.
bool IsReservedAscii(unsigned char c)
{
    switch (c) {
    case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
    default:
        return c >= 0x01 && c <= 0x1F;
    }
}

/// The bytes that U+F000 + byte stands for on the way back.
bool IsEscapable(unsigned char c)
{
    return IsReservedAscii(c) || c >= 0x80;
}

void AppendEscape(std::string& out, unsigned char c)
{
    AppendUtf8(out, kEscapeBase + c);
}

/// The byte that the three bytes at `i` stand for when they are U+F000
/// plus an escapable byte; -1 otherwise.
int EscapedByteAt(std::string_view s, std::size_t i)
{
    if (s.size() - i < 3 || static_cast<unsigned char>(s[i]) != 0xEF)
        return -1;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    const auto third = static_cast<unsigned char>(s[i + 2]);
    if (second < 0x80 || second > 0x83 || !IsUtf8Continuation(third))
        return -1;
    const auto c = static_cast<unsigned char>(((second & 0x03) << 6) | (third & 0x3F));
    return IsEscapable(c) ? c : -1;
}

bool IsPlain(std::string_view s)
{
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || IsReservedAscii(c))
            return false;
    }
    return true;
}

}  // namespace

void AppendNameFromHost(std::string& out, std::string_view hostName)
{
    if (IsPlain(hostName)) {
        out += hostName;
        return;
    }
    out.reserve(out.size() + hostName.size() + 8);
    std::size_t i = 0;
    while (i < hostName.size()) {
        const auto c = static_cast<unsigned char>(hostName[i]);
        const Utf8Char unit = DecodeUtf8(hostName, i);
        const std::size_t length = unit.length;
        if (!unit.valid || (length == 1 && IsReservedAscii(c))) {
            AppendEscape(out, c);
            ++i;
        } else if (EscapedByteAt(hostName, i) >= 0) {
            // A literal escape character: its own bytes are escaped so that
            // the way back returns them rather than the byte it stands for.
            for (std::size_t k = 0; k < 3; ++k)
                AppendEscape(out, static_cast<unsigned char>(hostName[i + k]));
            i += 3;
        } else {
            out.append(hostName, i, length);
            i += length;
        }
    }
}

void AppendNameToHost(std::string& out, std::string_view name)
{
    if (IsPlain(name)) {
        out += name;
        return;
    }
    out.reserve(out.size() + name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const int escaped = EscapedByteAt(name, i);
        if (escaped >= 0) {
            out += static_cast<char>(escaped);
            i += 3;
        } else {
            out += name[i];
            ++i;
        }
    }
}

void AppendNameForDisplay(std::string& out, std::string_view text)
{
    if (IsPlain(text)) {
        out += text;
        return;
    }
    out.reserve(out.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const int escaped = EscapedByteAt(text, i);
        if (escaped < 0) {
            out += text[i];
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(escaped);
        if (c > 0x20 && c < 0x80)
            out += static_cast<char>(c);
        else
            AppendUtf8(out, kReplacementCharacter);
        i += 3;
    }
}

}  // namespace plat::detail
