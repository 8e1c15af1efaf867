#pragma once
// The text form of the registry store: the export format of the system's
// registry editor, in UTF-8.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\vmr\zqy\Options]
//   "CursorLoop"=dword:00000001
//   "Editor"="C:\\bin\\edit \"quoted\""
//   "Pos"=hex:01,02,ff
//   @="default value"
//
// Text values are quoted with \\ and \" as the only escapes; a text that
// holds NUL, CR or LF, and a value of any other type, is written as
// hex(type):bytes. Unlike the system's exports, the bytes of text types in
// hex form are the UTF-8 data itself, not UTF-16, so every value round-trips
// byte for byte. Long hex data may continue on the next line after ",\".
// Not for use outside platform/.

#include "platform/detail/RegKey.h"

#include <string>
#include <string_view>

namespace plat::detail {

/// What a file held: its keys under HKEY_CURRENT_USER (the root key), and
/// whether any line could not be understood. Such lines are left out; the
/// rest is kept. A key deeper than kMaxKeyDepth is not understood. A file
/// cut short is damaged too: one whose last line has no line break (a
/// value perhaps cut inside its data: that line is left out), and one
/// without the blank line that follows the header in every written file.
struct RegFileContents {
    RegKey root;
    bool damaged = false;
};

RegFileContents ParseRegFile(std::string_view text);

/// The text of a whole file for the tree under `root`: every key in
/// pre-order, subkeys in case-insensitive order, values in their order.
std::string FormatRegFile(const RegKey& root);

}  // namespace plat::detail
