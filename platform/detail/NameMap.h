#pragma once
// The reversible mapping between host file names (any bytes but NUL and
// '/') and names the program grammar can carry. Not for use outside
// platform/.
//
// Towards the program, each of `\ : * ? " < > |` and 0x01-0x1F becomes
// U+F000 plus the character, and each byte of an invalid UTF-8 sequence
// becomes U+F000 plus the byte. A host name may already hold such a
// character (U+F000 plus one of those bytes) as valid UTF-8; it is escaped
// byte by byte, like invalid UTF-8, so that the way back cannot read it as
// an escape. Every other character is kept, including the rest of the
// U+F0xx range.
//
// Towards the host, U+F000 plus one of those characters or bytes becomes
// that byte; every other character is kept. U+F000 + NUL and U+F000 + '/'
// are never produced by the way in and are kept as they are on the way
// out, so a name can never turn into a path or end early.
//
// Both ways are exact inverses over host names: NameToHost(NameFromHost(h))
// == h for every host name h, and NameFromHost(NameToHost(n)) == n for every
// name that NameFromHost produced.

#include <string>
#include <string_view>

namespace plat::detail {

/// Appends the program form of one host name component to `out`.
/// "a*b" => "a<U+F02A>b"; byte 0xFF => "<U+F0FF>"; "日本" => "日本".
void AppendNameFromHost(std::string& out, std::string_view hostName);

/// Appends the host form of one program name component to `out`.
/// "a<U+F02A>b" => "a*b"; "<U+F0FF>" => byte 0xFF; "<U+F041>" stays.
void AppendNameToHost(std::string& out, std::string_view name);

/// Appends program text as it is shown (see plat::NameForDisplay).
/// "a<U+F02A>b" => "a*b"; "<U+F0FF>" => "<U+FFFD>"; "<U+F041>" stays.
void AppendNameForDisplay(std::string& out, std::string_view text);

}  // namespace plat::detail
