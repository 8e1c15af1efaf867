/*
 * Builds the About box's system line. OsReleaseValue scans an os-release text line by line for one
 * key and takes its shell quoting off; FormatOsVersion picks the distribution's name from those
 * values and adds the kernel fields; GetOsVersionText fills the platform record first.
 */
#include "common/ZQOsVersion.h"

#include "platform/VersionApi.h"

namespace {

// A value as the shell would read it: in double quotes a backslash keeps
// the next character, in single quotes nothing is special.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return value.substr(1, value.size() - 2);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash just before the closing quote stays as a character: "a\"b" gives a"b, and
        // "a\" gives a\.
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

}  // namespace

std::string OsReleaseValue(const std::string& osRelease, const std::string& key)
{
    // The "=" in the lead keeps NAME from matching NAME_X=... or PRETTY_NAME=.... The first
    // matching line wins, and a line with leading blanks never matches.
    const std::string lead = key + "=";
    std::size_t start = 0;
    while (start < osRelease.size()) {
        std::size_t end = osRelease.find('\n', start);
        if (end == std::string::npos)
            end = osRelease.size();
        const std::string line = osRelease.substr(start, end - start);
        if (line.starts_with(lead))
            return Unquote(line.substr(lead.size()));
        start = end + 1;
    }
    return {};
}

std::string FormatOsVersion(const plat::OSVERSIONINFO& info)
{
    std::string name = OsReleaseValue(info.osRelease, "PRETTY_NAME");
    // With no PRETTY_NAME, NAME=Foo and VERSION=2 give "Foo 2" before the kernel fields.
    if (name.empty()) {
        name = OsReleaseValue(info.osRelease, "NAME");
        const std::string version = OsReleaseValue(info.osRelease, "VERSION");
        if (name.empty())
            name = "Linux";
        if (!version.empty())
            name += " " + version;
    }
    return name + " " + info.sysName + " " + info.release + " " + info.machine;
}

std::string GetOsVersionText()
{
    plat::OSVERSIONINFO info;
    return plat::GetVersionEx(&info) ? FormatOsVersion(info) : std::string();
}
