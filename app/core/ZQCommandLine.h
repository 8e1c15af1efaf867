#pragma once
// The file manager's command line. The program receives argv; the rest of
// the program reads the switches from one line in the Windows form, which
// is rebuilt here so that no value can act as a switch: every switch value
// is turned into the program's path grammar (a host path such as /tmp/x
// becomes C:\tmp\x, other slashes become backslashes) and quoted, and an
// argument that is not a switch is kept the same way, as a quoted value.
// Since a value then holds neither "/" nor a double quote, searching the
// line for a switch text finds only whole switch arguments.
//
// Switches: "/D=", "/D1=", "/D2=", "/NT=", "/NT1=", "/NT2=" with a path;
// "/NODLL", "/NOADDIN", "/NOAUTOEXEC" (case-sensitive); "RegServer" and
// "UnregServer" after "-" or "/" (any case), which count only as the last
// argument.

#include "common/ZQPath.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ZQCommandLine {
public:
    enum class Registration { None, Register, Unregister };

    ZQCommandLine() = default;
    /// From the arguments that follow the program name.
    explicit ZQCommandLine(const std::vector<std::string>& arguments);

    /// The Windows-form line: ["/D=/tmp/a b", "-RegServer"] ⇒
    /// "/D=\"C:\tmp\a b\" -RegServer".
    const std::string& GetLine() const { return m_line; }

    /// True when `text` ("/NODLL") was given as a whole argument.
    bool HasSwitch(const std::string& text) const;
    /// GetSwitchValue over the line.
    std::string GetSwitchValue(const std::string& switchText) const;
    /// GetSwitchPath over the line.
    ZQPath GetSwitchPath(const std::string& switchText) const;
    /// What a registration switch at the end of the line asks for.
    Registration GetRegistration() const;

private:
    std::vector<std::string> m_switches;
    std::string m_line;
};

/// The value after the first occurrence of `switchText` (case-sensitive):
/// the rest of the line, trimmed; when longer than one character, a value
/// that starts with a double quote runs to the next one (or the end), any
/// other to its first blank. "" when the switch is missing.
/// ("/D1=\"C:\a b\" /NODLL", "/D1=") ⇒ "C:\a b"; ("/D=C:\x y", "/D=") ⇒ "C:\x".
std::string GetSwitchValue(const std::string& commandLine, const std::string& switchText);

/// GetSwitchValue as a path; a value that is not empty is made long.
ZQPath GetSwitchPath(const std::string& commandLine, const std::string& switchText);

/// The position just after the first character at or after `from` that is
/// one of `set`; none when there is no such character.
/// ("a -b /c", 0, "-/") ⇒ 3; (…, 3, "-/") ⇒ 6.
std::optional<std::size_t> FindSwitchToken(const std::string& text, std::size_t from, const std::string& set);
