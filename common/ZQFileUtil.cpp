/*
 * Helpers over the platform file API that walk folders with a find handle, and rename, name,
 * create, remove and measure files. ListEntries copies a folder's entries into a vector, so its
 * search handle is closed before RemoveEntry or SumEntries recurse into a subfolder. Neither
 * recursion enters a reparse point. Renames and unique names go to the disk unless a caller's
 * `taken` test stands in for it, and failures are told through the result and the last error.
 */
#include "common/ZQFileUtil.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQFindHandle.h"
#include "common/ZQTempDir.h"
#include "common/text/ZQCaseFold.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"

#include <vector>

namespace {

// MakeUniqueFileName tries the numbers 1 up to this one, where 1 stands for the name without any
// "(n)".
constexpr int kUniqueNumberMax = 999998;

/// The entries FindFirstFile lists for `pattern`, without "." and "..".
std::vector<plat::WIN32_FIND_DATA> ListEntries(const std::string& pattern)
{
    std::vector<plat::WIN32_FIND_DATA> entries;
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(pattern, data);
    if (!find.IsValid())
        return entries;
    // The first entry is already in data from the constructor; each pass keeps it unless it is "."
    // or "..", then Next fetches the following one until the search ends.
    do {
        if (data.cFileName != "." && data.cFileName != "..")
            entries.push_back(data);
    } while (find.Next(data));
    return entries;
}

std::uint64_t SizeOf(const plat::WIN32_FIND_DATA& data)
{
    // Joins the two 32-bit halves: high 1 and low 5 give 4294967301.
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool IsLink(plat::DWORD attributes)
{
    return (attributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsRealDirectory(plat::DWORD attributes)
{
    // A directory that is also a reparse point counts as a link, so callers neither recurse into
    // it nor list below it.
    return (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLink(attributes);
}

bool IsDirectoryNow(const std::string& path)
{
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    // Unlike IsRealDirectory, this also counts a link to a directory, which lets
    // CreateDirectoryTree accept one as an existing level.
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/// Removes one entry whose attributes are known: a link as a link (never
/// entered), a folder with its contents. A read-only entry is refused as on
/// Windows, so it is made writable and tried once more.
void RemoveEntry(const std::string& path, plat::DWORD attributes)
{
    if (IsRealDirectory(attributes)) {
        // Children go first, since RemoveDirectory only takes an empty folder; each child brings
        // its own attributes from the listing.
        for (const plat::WIN32_FIND_DATA& entry : ListEntries(ZQPath::Join(path, "*.*")))
            RemoveEntry(ZQPath::Join(path, entry.cFileName), entry.dwFileAttributes);
        if (!plat::RemoveDirectory(path)) {
            plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL);
            plat::RemoveDirectory(path);
        }
        return;
    }
    if (plat::DeleteFile(path))
        return;
    plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL);
    plat::DeleteFile(path);
}

void SumEntries(const std::string& dir, const std::string& pattern, ZQDirectorySize& size)
{
    for (const plat::WIN32_FIND_DATA& entry : ListEntries(pattern)) {
        if (IsLink(entry.dwFileAttributes))
            continue;
        if ((entry.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0) {
            const std::string sub = ZQPath::Join(dir, entry.cFileName);
            // The subfolder is listed with its own pattern, and its entries are named relative to
            // it.
            SumEntries(sub, ZQPath::Join(sub, "*.*"), size);
            continue;
        }
        const std::uint64_t bytes = SizeOf(entry);
        // Rounds up to whole clusters: 5000 bytes with 4096-byte clusters is 2 clusters, so 8192
        // are allocated, and an empty file takes none. clusterSize is nonzero here, as
        // ComputeDirectorySize checks before calling.
        const std::uint64_t clusters = (bytes + size.clusterSize - 1) / size.clusterSize;
        size.totalBytes += bytes;
        size.allocatedBytes += clusters * size.clusterSize;
    }
}

/// "x(12)" => "x"; "x()" => "x"; "(2)" and "a\(2)" stay: the number goes
/// only when a name remains before it.
std::string WithoutNumberSuffix(const std::string& rest)
{
    if (rest.empty() || rest.back() != ')')
        return rest;
    const std::size_t open = rest.rfind('(');
    // Without a "(" there is no number. At position 0 it is the whole text, and after a backslash
    // it is the whole file name, so both cases keep it.
    if (open == std::string::npos || open == 0 || rest[open - 1] == '\\')
        return rest;
    // Only the characters between the parentheses are checked, so "x()" passes with none.
    for (std::size_t i = open + 1; i + 1 < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return rest;
    }
    return rest.substr(0, open);
}

std::string WithExtension(const std::string& rest, const std::string& extension)
{
    return extension.empty() ? rest : rest + "." + extension;
}

/// A case-only rename where the volume takes both names for one: through
/// an intermediate name in the same folder, back to the old name when the
/// last step fails.
bool RenameThroughIntermediate(const std::string& oldPath, const std::string& newPath)
{
    const ZQPath folder = ZQPath(oldPath).GetParent();
    ZQPath reserved;
    // MakeTempFileName reserves a name on disk in the same folder. The intermediate name is built
    // from it, and the reserved file is deleted at the end whatever happened.
    if (!MakeTempFileName(folder, "ZQ", "", reserved))
        return false;
    const std::string intermediate = ZQPath::Join(folder, "$~~$" + reserved.GetFileName() + ".~~~");
    bool renamed = false;
    // If the file cannot be moved to the intermediate name, a direct rename is tried. If the move
    // from the intermediate fails, the file is moved back to its old name and the result stays
    // false.
    if (!plat::MoveFile(oldPath, intermediate)) {
        renamed = plat::MoveFile(oldPath, newPath);
    } else if (plat::MoveFile(intermediate, newPath)) {
        renamed = true;
    } else {
        plat::MoveFile(intermediate, oldPath);
    }
    plat::DeleteFile(reserved);
    return renamed;
}

std::string Trim(const std::string& text)
{
    constexpr const char* kWhite = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kWhite);
    // Blank text gives an empty string instead of a substr taken from npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

}  // namespace

bool RenameViaTempName(const std::string& oldPath, const std::string& newPath)
{
    // Paths that differ by more than letter case are renamed directly.
    if (!ZQCaseFold::Equal(oldPath, newPath))
        return plat::MoveFile(oldPath, newPath);
    ZQPath root(ZQPath(oldPath).GetRoot());
    root.Append("");
    // Only a FAT-family volume needs the intermediate name; the family is asked for the root of
    // oldPath's volume.
    if (plat::FileSystemFamily(root) != "FAT")
        return plat::MoveFile(oldPath, newPath);
    return RenameThroughIntermediate(oldPath, newPath);
}

bool MakeUniqueFileName(const ZQPath& path, ZQPath& unique, const std::function<bool()>& cancelled,
                        const std::function<bool(const ZQPath&)>& taken)
{
    // The extension and its dot are cut off, then any "(n)". "C:\d\x(2).txt" leaves "C:\d\x", so
    // the candidates are "C:\d\x.txt", "C:\d\x(2).txt", "C:\d\x(3).txt" and so on.
    const std::string extension = path.GetExtension();
    std::string rest = path.GetText();
    if (!extension.empty())
        rest.resize(rest.size() - extension.size() - 1);
    rest = WithoutNumberSuffix(rest);

    for (int n = 1; n <= kUniqueNumberMax; ++n) {
        // Asked before each candidate, so a long search can be stopped between two tries.
        if (cancelled && cancelled()) {
            plat::SetLastError(plat::ERROR_CANCELLED);
            return false;
        }
        const std::string number = n == 1 ? std::string() : "(" + std::to_string(n) + ")";
        const ZQPath candidate(WithExtension(rest + number, extension));
        // With `taken` given, the disk is never asked, so the too-long check below does not apply.
        if (taken) {
            if (taken(candidate))
                continue;
            unique = candidate;
            return true;
        }
        if (candidate.Exists())
            continue;
        // A longer number makes the name no shorter: nothing further fits.
        if (candidate.GetLastError() == plat::ERROR_FILENAME_EXCED_RANGE) {
            plat::SetLastError(plat::ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        unique = candidate;
        return true;
    }
    // Every number was tried and each name was taken.
    plat::SetLastError(plat::ERROR_FILE_EXISTS);
    return false;
}

bool CreateDirectoryTree(const std::string& path)
{
    if (path.empty()) {
        plat::SetLastError(plat::ERROR_PATH_NOT_FOUND);
        return false;
    }
    const ZQPath whole(path);
    // GetNextComponent moves position past each component it returns. The first component, a root
    // or a first name, starts the path unchanged.
    std::size_t position = 0;
    std::string level = whole.GetNextComponent(position);
    while (position < path.size()) {
        const std::string name = whole.GetNextComponent(position);
        // Empty components, such as the one between doubled separators, are skipped.
        if (name.empty())
            continue;
        level = ZQPath::Join(level, name);
        // A level that is there already is fine only when it is a directory
        // (a link to one included); a file of that name fails the tree with
        // the reason the creation gave, which looking at it would clear.
        if (plat::CreateDirectory(level))
            continue;
        const plat::DWORD error = plat::GetLastError();
        if (!IsDirectoryNow(level)) {
            plat::SetLastError(error);
            return false;
        }
    }
    return true;
}

ZQPath GetModuleDir()
{
    // GetModuleFileName gives the program file, and removing its name leaves the folder.
    ZQPath dir(plat::GetModuleFileName());
    dir.RemoveFileName();
    return dir;
}

std::uint64_t GetFileSize64(const std::string& path)
{
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(path, data);
    // `path` goes to FindFirstFile, so the size is that of the first match; a missing file and an
    // empty one both give 0.
    return find.IsValid() ? SizeOf(data) : 0;
}

plat::DWORD ResolveFinalPath(const std::string& path, std::string& resolved)
{
    std::string found = plat::GetFinalPathName(path);
    // An empty result counts as a failure, and `resolved` is left as it was.
    if (found.empty())
        return plat::GetLastError();
    resolved = std::move(found);
    return 0;
}

void RemoveTreeQuietly(const std::string& path)
{
    // A path whose attributes cannot be read is left alone; otherwise RemoveEntry is given the
    // attributes it needs.
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    if (attributes != plat::INVALID_FILE_ATTRIBUTES)
        RemoveEntry(path, attributes);
}

ZQDirectorySize ComputeDirectorySize(const std::string& path)
{
    ZQDirectorySize size;
    size.clusterSize = GetClusterSize(path);
    // Without a cluster size nothing can be rounded, so the result is returned with clusterSize 0
    // and no sums.
    if (size.clusterSize == 0)
        return size;
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    // A real folder is listed through "*.*". Anything else, a file or a link, is given to
    // FindFirstFile as its own pattern and named relative to its parent, so a link matches only
    // itself and SumEntries skips it.
    if (attributes != plat::INVALID_FILE_ATTRIBUTES && IsRealDirectory(attributes))
        SumEntries(path, ZQPath::Join(path, "*.*"), size);
    else
        SumEntries(ZQPath(path).GetParent(), path, size);
    return size;
}

bool IsExecutableFile(const std::string& path)
{
    const ZQPath file(path);
    // The extension check comes first; only other files have their contents judged by
    // IsExecutable.
    for (const char* extension : {"EXE", "COM", "BAT", "CMD"}) {
        if (file.HasExtension(extension))
            return true;
    }
    return file.IsExecutable();
}

bool SplitCommandLine(const std::string& commandLine, std::string& program, std::string& arguments)
{
    const std::string line = Trim(commandLine);
    std::size_t end = 0;
    // A leading quote runs to the next quote, and end moves past it so the program keeps both
    // quotes: "\"a b\" -x" gives "\"a b\"" and "-x".
    if (!line.empty() && line[0] == '"') {
        end = line.find('"', 1);
        if (end == std::string::npos) {
            program = line;
            arguments.clear();
            return false;
        }
        ++end;
    } else {
        // Unquoted text splits at the first space. With no space, end is npos, the whole line is
        // the program and the arguments are empty; a tab never splits, and empty input gives two
        // empty strings and true.
        end = line.find(' ');
    }
    program = Trim(line.substr(0, end));
    arguments = end == std::string::npos ? std::string() : Trim(line.substr(end));
    return true;
}
