#pragma once
// UTF-8 and little-endian UTF-16 as byte strings, for file formats that
// store UTF-16. A unit that cannot be converted (an invalid UTF-8 sequence,
// a lone surrogate) becomes U+FFFD.

#include <string>
#include <string_view>

namespace zqshell::detail {

/// "aあ" ⇒ "a\0B\x30" (two bytes per unit, no terminator).
std::string Utf8ToUtf16Le(std::string_view text);
/// The inverse; an odd last byte is dropped.
std::string Utf16LeToUtf8(std::string_view bytes);

}  // namespace zqshell::detail
