#pragma once
// The few text conversions the archive formats need: CP932 (the code page
// of most LZH, ZIP and ARJ names written on Japanese systems) and UTF-16
// little-endian (the extended name headers of LZH) to and from UTF-8.

#include <string>

namespace zqarc {

bool IsValidUtf8(const std::string& text);
/// False when `text` is not valid CP932; `out` is then unspecified.
bool Cp932ToUtf8(const std::string& text, std::string* out);
/// False when a character has no CP932 form.
bool Utf8ToCp932(const std::string& text, std::string* out);
/// Unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(const std::string& bytes);
/// `text` must be valid UTF-8.
std::string Utf8ToUtf16Le(const std::string& text);

/// The name bytes of an archive as UTF-8: kept when they are valid UTF-8,
/// else read as CP932; bytes that are neither stay as they are (the
/// program's name mapping shows them).
std::string DecodeArchiveText(const std::string& bytes);

}  // namespace zqarc
