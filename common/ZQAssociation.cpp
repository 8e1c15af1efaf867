#include "common/ZQAssociation.h"

#include "common/ZQMappedFile.h"
#include "common/ZQMimeApps.h"
#include "common/text/ZQCaseFold.h"
#include "platform/ShellFolders.h"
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
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ReadFile(const ZQPath& path)
{
    ZQMappedFile file;
    if (!file.Open(path))
        return {};
    return {file.GetView(), static_cast<std::size_t>(file.GetSize())};
}

// "weight:type:glob[:flags]" lines; the heaviest glob "*.ext" wins.
std::string MimeTypeOf(const std::string& extension)
{
    const std::string glob = "*." + extension;
    std::string best;
    int bestWeight = -1;
    for (const std::string& dir : plat::GetXdgDataDirectories()) {
        for (const std::string& line : Split(ReadFile(ZQPath::Join(ZQPath::Join(dir, "mime"), "globs2")), '\n')) {
            const std::vector<std::string> fields = Split(line, ':');
            if (line.starts_with("#") || fields.size() < 3)
                continue;
            const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
            const bool matches = caseSensitive ? fields[2] == glob : ZQCaseFold::Equal(fields[2], glob);
            const int weight = std::atoi(fields[0].c_str());
            if (matches && weight > bestWeight) {
                best = fields[1];
                bestWeight = weight;
            }
        }
    }
    return best;
}

}  // namespace

std::string FindAssociatedExecutable(const std::string& extension)
{
    if (extension.empty())
        return {};
    const std::string type = MimeTypeOf(extension);
    if (type.empty())
        return {};
    const ZQMimeApps applications = ZQMimeApps::FromSystem();
    const ZQDesktopEntry* entry = applications.Associated(type);
    std::vector<std::string> words;
    if (!entry || !ZQDesktopEntry::SplitExec(entry->GetExec(), words) || words.empty())
        return {};
    const std::string& program = words.front();
    return program.starts_with("/") ? plat::FromHost(program) : program;
}
