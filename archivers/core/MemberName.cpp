/*
 * Turns the paths archives store into the names the program lists, and those names back into host
 * components for extraction. SetMemberPath converts a path and judges its safety in one pass.
 * ListsAs, HostPathOf and SplitProgramPath reuse the same rules, with SafeComponents checking
 * level by level and mapping names to host form.
 */
#include "archivers/core/MemberName.h"

#include "platform/VolumeApi.h"

#include <cctype>

namespace zqarc {
namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsDrive(std::string_view component)
{
    // Only a first level of two or more characters with a letter then ':' counts: "C:" and "C:x"
    // do, "1:x" and ":x" do not.
    return component.size() >= 2 && component[1] == ':' && std::isalpha(static_cast<unsigned char>(component[0]));
}

std::vector<std::string> Split(const std::string& path)
{
    // Always yields at least one part ("" gives {""}, "a/" gives {"a", ""}), so front() needs no
    // check.
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find_first_of("/\\", start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The levels of a relative path, or false when it is not one.
bool SafeComponents(const std::string& path, bool mapNames, plat::NameComponents* out)
{
    // On false, out may still hold the levels taken before the failing one ("a/../b" leaves
    // {"a"}), so only a true answer makes it usable.
    out->clear();
    if (path.empty() || IsSeparator(path.front()))
        return false;
    const std::vector<std::string> parts = Split(path);
    if (IsDrive(parts.front()))
        return false;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".")
            continue;
        if (part == ".." || part.find('\0') != std::string::npos)
            return false;
        out->push_back(mapNames ? plat::NameToHost(part) : part);
    }
    return !out->empty();
}

}  // namespace

void SetMemberPath(Member& member, std::string_view utf8Path)
{
    // One pass, one string: a listing sets the path of every member.
    member.name.clear();
    member.safe = !utf8Path.empty() && !IsSeparator(utf8Path.front());
    // The bound is <= so a path ending in a separator gets one last empty level, which is dropped:
    // "./x//y/" gives "x/y". The loop stops at the first unsafe level.
    for (std::size_t start = 0; member.safe && start <= utf8Path.size();) {
        std::size_t end = start;
        while (end < utf8Path.size() && !IsSeparator(utf8Path[end]))
            ++end;
        const std::string_view part = utf8Path.substr(start, end - start);
        if (start == 0 && IsDrive(part))
            member.safe = false;
        else if (part == ".." || part.find('\0') != std::string_view::npos)
            member.safe = false;
        else if (!part.empty() && part != ".")
            member.name += (member.name.empty() ? "" : "/") + plat::NameFromHost(std::string(part));
        start = end + 1;
    }
    if (member.safe && !member.name.empty())
        return;
    // Only "." levels ("./", "."): the folder the archive is extracted into.
    if (member.safe) {
        member.name = ".";
        return;
    }
    member.safe = false;
    // An unsafe member keeps its whole stored text, with backslashes turned to '/', so it can
    // still be listed.
    member.name = utf8Path;
    for (char& c : member.name) {
        if (c == '\\')
            c = '/';
    }
}

bool ListsAs(std::string_view utf8Path, const std::string& listName)
{
    Member member;
    SetMemberPath(member, utf8Path);
    // Comparing the derived name, not the raw path, catches names that mapping or separators would
    // change.
    return member.IsSafe() && member.name == listName;
}

plat::NameComponents HostPathOf(const Member& member)
{
    plat::NameComponents components;
    // For the destination ".", SplitProgramPath finds no level, so its components are empty too.
    if (member.safe)
        SplitProgramPath(member.name, &components);
    return components;
}

std::string ProgramName(const plat::NameComponents& components)
{
    std::string name;
    for (const std::string& component : components) {
        if (!name.empty())
            name += '/';
        name += plat::NameFromHost(component);
    }
    return name;
}

bool SplitProgramPath(const std::string& path, plat::NameComponents* components)
{
    return SafeComponents(path, true, components);
}

}  // namespace zqarc
