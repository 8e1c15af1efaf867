// Writes the shipped default key file from its readable table:
//   zqmakekeyfile TABLE OUTPUT
// Each line of the table names a key, its modifiers and a command id (see
// zq_def_keys.txt). A key that cannot be bound, an unknown modifier, a bad
// id or a key bound twice fails the build with the line's number.

#include "common/KeyBind.h"
#include "platform/VolumeApi.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The columns of a line, separated by runs of two or more blanks, so
/// that a key's name may hold single blanks ("PAGE UP").
std::vector<std::string> Columns(std::string line)
{
    for (char& c : line)
        if (c == '\t' || c == '\r')
            c = ' ';
    std::vector<std::string> columns;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        std::size_t end = line.find("  ", at);
        if (end == std::string::npos)
            end = line.find_last_not_of(' ') + 1;
        columns.push_back(line.substr(at, end - at));
        at = end;
    }
    return columns;
}

std::optional<plat::BYTE> Flags(const std::string& modifiers)
{
    static const std::map<std::string, plat::BYTE> kModifiers = {
        {"-", 0},
        {"Shift", KeyBind::kShift},
        {"Ctrl", KeyBind::kControl},
        {"Alt", KeyBind::kAlt},
        {"Ctrl+Shift", KeyBind::kControl | KeyBind::kShift},
    };
    const auto found = kModifiers.find(modifiers);
    if (found == kModifiers.end())
        return std::nullopt;
    return static_cast<plat::BYTE>(KeyBind::kVirtKey | found->second);
}

std::optional<plat::WORD> Command(const std::string& text)
{
    std::size_t used = 0;
    try {
        const unsigned long value = std::stoul(text, &used);
        if (used == text.size() && value > 0 && value <= 0xFFFF)
            return static_cast<plat::WORD>(value);
    } catch (...) {
    }
    return std::nullopt;
}

bool Fail(const std::string& table, int line, const std::string& why)
{
    std::fprintf(stderr, "%s:%d: %s\n", table.c_str(), line, why.c_str());
    return false;
}

bool Apply(const std::string& table, KeyBind& keys)
{
    std::ifstream in(table);
    if (!in)
        return Fail(table, 0, "cannot be read");
    std::set<std::pair<plat::BYTE, plat::WORD>> bound;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> columns = Columns(line);
        if (columns.empty() || columns[0].starts_with("#"))
            continue;
        if (columns.size() < 3)
            return Fail(table, number, "a key, its modifiers and a command id are needed");
        const plat::WORD key = KeyBind::KeyOfName(columns[0]);
        const std::optional<plat::BYTE> flags = Flags(columns[1]);
        const std::optional<plat::WORD> command = Command(columns[2]);
        if (!key || !flags)
            return Fail(table, number, "no key \"" + columns[0] + "\" with \"" + columns[1] + "\" can be bound");
        if (!command)
            return Fail(table, number, "\"" + columns[2] + "\" is no command id");
        KeyBindEntry* entry = keys.Find(*flags, key);
        if (!entry)
            return Fail(table, number, "\"" + columns[0] + "\" cannot be bound with \"" + columns[1] + "\"");
        if (!bound.insert({*flags, key}).second)
            return Fail(table, number, "the key is bound twice");
        entry->command = *command;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zqmakekeyfile TABLE OUTPUT\n");
        return 2;
    }
    KeyBind keys;
    keys.Init();
    if (!Apply(argv[1], keys))
        return 1;
    const std::string output = plat::FromHost(argv[2]);
    if (output.empty() || !keys.Save(output)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
