#pragma once
// The system line of the About box: the distribution, as its os-release
// file names it, and the kernel.

#include <string>

namespace plat {
struct OSVERSIONINFO;
}

/// "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 x86_64": the
/// distribution's PRETTY_NAME (else NAME and VERSION, else "Linux"), then
/// the kernel's name, release and machine.
std::string FormatOsVersion(const plat::OSVERSIONINFO& info);
/// FormatOsVersion of this system; "" when the kernel cannot be asked.
std::string GetOsVersionText();

/// The value of `key` in the text of an os-release file, its quotes and
/// escapes taken off; "" when the key is missing.
/// ("NAME=\"Debian \\\"x\\\"\"\n", "NAME") => "Debian \"x\"".
std::string OsReleaseValue(const std::string& osRelease, const std::string& key);
