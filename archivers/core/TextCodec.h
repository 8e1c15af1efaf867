#pragma once
// How archive names are read and written: CP932 is the code page of most
// LZH, ZIP and ARJ names written on Japanese systems. The conversions
// themselves are plat's.

#include <string>

namespace zqarc {

/// False when a character has no CP932 form.
bool Utf8ToCp932(const std::string& text, std::string* out);

/// The name bytes of an archive as UTF-8: kept when they are valid UTF-8,
/// else read as CP932; bytes that are neither stay as they are (the
/// program's name mapping shows them).
std::string DecodeArchiveText(const std::string& bytes);

}  // namespace zqarc
