/*
 * Finds the program the desktop opens files of an extension with, by reading the XDG files in
 * turn. DataDirs and MimeAppsLists build the search paths from the environment. MimeTypeOf maps
 * the extension to a type through each data folder's mime/globs2. GroupValue, FirstProgram and
 * ProgramOfEntry then turn the type's list of desktop entries into the first program whose entry
 * can be read. FindAssociatedExecutable drives them in that order; every file is read whole
 * through ReadHostFile, and one that is missing reads as empty text and so contributes nothing.
 */
#include "common/ZQAssociation.h"

#include "common/ZQCommandArgv.h"
#include "common/ZQMappedFile.h"
#include "common/text/ZQCaseFold.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        // Empty parts are dropped: "a::b:" gives {"a", "b"}, and an empty text gives no parts.
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ReadHostFile(const std::string& host)
{
    ZQMappedFile file;
    // The host path is turned into the program's grammar for ZQMappedFile; an empty result, like a
    // file that cannot be opened, reads as empty text.
    const std::string path = plat::FromHost(host);
    if (path.empty() || !file.Open(path))
        return {};
    return {file.GetView(), static_cast<std::size_t>(file.GetSize())};
}

std::string Variable(const char* name, const std::string& fallback)
{
    const std::string value = plat::GetEnvironmentVariable(name);
    // A variable that is unset and one that is set but empty both take the fallback.
    return value.empty() ? fallback : value;
}

// The user's folder first, then the system's, as the XDG rules order them.
std::vector<std::string> DataDirs()
{
    std::vector<std::string> dirs{Variable("XDG_DATA_HOME", plat::GetEnvironmentVariable("HOME") + "/.local/share")};
    for (const std::string& dir : Split(Variable("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        dirs.push_back(dir);
    return dirs;
}

std::vector<std::string> MimeAppsLists()
{
    std::vector<std::string> lists{Variable("XDG_CONFIG_HOME", plat::GetEnvironmentVariable("HOME") + "/.config") +
                                   "/mimeapps.list"};
    for (const std::string& dir : Split(Variable("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
        lists.push_back(dir + "/mimeapps.list");
    for (const std::string& dir : DataDirs())
        lists.push_back(dir + "/applications/mimeapps.list");
    return lists;
}

// "weight:type:glob[:flags]" lines; the heaviest glob "*.ext" wins.
std::string MimeTypeOf(const std::string& extension)
{
    const std::string glob = "*." + extension;
    std::string best;
    int bestWeight = -1;
    for (const std::string& dir : DataDirs()) {
        for (const std::string& line : Split(ReadHostFile(dir + "/mime/globs2"), '\n')) {
            const std::vector<std::string> fields = Split(line, ':');
            if (line.starts_with("#") || fields.size() < 3)
                continue;
            // Only a fourth field containing "cs" makes the glob case-sensitive; otherwise "*.TXT"
            // matches "*.txt".
            const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
            const bool matches = caseSensitive ? fields[2] == glob : ZQCaseFold::Equal(fields[2], glob);
            const int weight = std::atoi(fields[0].c_str());
            // Only a strictly heavier weight replaces the best, so on a tie the earlier folder
            // (the user's) keeps its type; "50:text/plain:*.txt" gives weight 50 and type
            // text/plain.
            if (matches && weight > bestWeight) {
                best = fields[1];
                bestWeight = weight;
            }
        }
    }
    return best;
}

// The value of `key` in the group `group` of a desktop-style file.
std::string GroupValue(const std::string& text, const std::string& group, const std::string& key)
{
    bool inGroup = false;
    for (std::string line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("[")) {
            // Any header ends the current group, and a repeated header of the same group enters it
            // again.
            inGroup = line == "[" + group + "]";
            continue;
        }
        const std::size_t equals = line.find('=');
        // The key must match exactly, with no spaces trimmed, and the first match in the text
        // wins.
        if (inGroup && equals != std::string::npos && line.substr(0, equals) == key)
            return line.substr(equals + 1);
    }
    return {};
}

// The first word of the entry's Exec line; "" when the entry is not there.
std::string ProgramOfEntry(const std::string& entry)
{
    for (const std::string& dir : DataDirs()) {
        const std::string text = ReadHostFile(dir + "/applications/" + entry);
        // The first data folder that has a non-empty entry file decides: if its Exec has no words,
        // the result is "" and later folders are not tried.
        if (text.empty())
            continue;
        const std::vector<std::string> words = SplitCommandWords(GroupValue(text, "Desktop Entry", "Exec"));
        if (words.empty())
            return {};
        const std::string& program = words.front();
        // An absolute program is a host path and is returned in the program's grammar; a bare name
        // is returned as it stands.
        return program.starts_with("/") ? plat::FromHost(program) : program;
    }
    return {};
}

std::string FirstProgram(const std::string& entries)
{
    // The entries of a ";"-separated list are tried in their order, and the first one that yields
    // a program wins.
    for (const std::string& entry : Split(entries, ';')) {
        std::string program = ProgramOfEntry(entry);
        if (!program.empty())
            return program;
    }
    return {};
}

}  // namespace

std::string FindAssociatedExecutable(const std::string& extension)
{
    if (extension.empty())
        return {};
    const std::string type = MimeTypeOf(extension);
    if (type.empty())
        return {};
    // Every list's Default Applications group is searched before any list's Added Associations,
    // and both come before the mimeinfo.cache files of the data folders.
    for (const char* group : {"Default Applications", "Added Associations"}) {
        for (const std::string& list : MimeAppsLists()) {
            std::string program = FirstProgram(GroupValue(ReadHostFile(list), group, type));
            if (!program.empty())
                return program;
        }
    }
    for (const std::string& dir : DataDirs()) {
        std::string program =
            FirstProgram(GroupValue(ReadHostFile(dir + "/applications/mimeinfo.cache"), "MIME Cache", type));
        if (!program.empty())
            return program;
    }
    return {};
}
