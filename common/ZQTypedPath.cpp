/*
 * Tells host paths from the program's own and converts them. IsHomeRelative and IsHostAbsolute do
 * the tests; ToProgram expands ~ to the profile folder and maps the result through plat::FromHost.
 */
#include "common/ZQTypedPath.h"

#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"

namespace {

bool IsHomeRelative(const std::string& typed)
{
    // "~x" fails this test: only a lone "~" or "~/" counts.
    return typed.starts_with('~') && (typed.size() == 1 || typed[1] == '/');
}

/// "/x" but not "//x" nor "/\x", which name a server in either grammar.
bool IsHostAbsolute(const std::string& typed)
{
    return typed.starts_with('/') && (typed.size() == 1 || (typed[1] != '/' && typed[1] != '\\'));
}

}  // namespace

bool ZQTypedPath::IsHostPath(const std::string& typed)
{
    return IsHomeRelative(typed) || IsHostAbsolute(typed);
}

std::string ZQTypedPath::ToProgram(const std::string& typed)
{
    std::string host;
    if (IsHostAbsolute(typed)) {
        host = typed;
    } else if (IsHomeRelative(typed)) {
        const std::string home = plat::GetSpecialFolderPath(plat::CSIDL_PROFILE);
        // An empty home folder skips ToHost, and the empty result ends the conversion.
        const std::string hostHome = home.empty() ? home : plat::ToHost(home);
        if (hostHome.empty())
            return {};
        // substr(1) drops only the "~". With home "/root", "~/a b" gives "/root/a b".
        host = hostHome + typed.substr(1);
    } else {
        return typed;
    }
    return plat::FromHost(host);
}

std::string ZQTypedPath::FromStored(const std::string& stored)
{
    if (!IsHostPath(stored))
        return stored;
    const std::string program = ToProgram(stored);
    // An empty result means no drive holds the folder, so the stored text is kept.
    return program.empty() ? stored : program;
}
