// Folder creation: which kind of folder object a path needs.

#include "filelist/ZQFolderFactory.h"

#include "common/ZQHook.h"
#include "filelist/ZQCDFS_Files.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQNetServerFolders.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQVFAT_Files.h"
#include "filelist/ZQVirtualFolderRules.h"
#include "platform/VolumeApi.h"

#include <string>
#include <vector>

namespace {

std::unique_ptr<ZQFileOperator> NewLocalKind(const ZQPath& folder)
{
    const std::string family = plat::FileSystemFamily(folder.GetRoot());
    if (family == "NTFS")
        return std::make_unique<ZQNTFS_Files>();
    if (family == "CDFS")
        return std::make_unique<ZQCDFS_Files>();
    return std::make_unique<ZQVFAT_Files>();
}

std::unique_ptr<ZQFileOperator> Opened(std::unique_ptr<ZQFileOperator> list, const ZQPath& path)
{
    list->SetPath(path);
    list->SetRealPath(path);
    list->Open();
    return list;
}

// Archive folders and file trays open as the placeholder, and the status
// bar says why.
std::unique_ptr<ZQFileOperator> StandIn(const ZQPath& path, const std::string& what)
{
    SayNotBuiltYet(what);
    return Opened(std::make_unique<ZQNullFiles>(), path);
}

// The names of `path` below its existing folder `folder`; false when the
// path does not continue `folder`, or when a name is "." or "..", which
// could lead out of an archive's extraction folder.
// ("C:\d\a.zip\x", "C:\d") => {"a.zip", "x"}
bool NamesBelow(const ZQPath& path, const ZQPath& folder, std::vector<std::string>& names)
{
    const std::string& text = path.GetText();
    if (!text.starts_with(folder.GetText()))
        return false;
    std::string name;
    for (std::size_t at = folder.GetText().size(); at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\\' && text[at] != '/') {
            name += text[at];
            continue;
        }
        if (name == "." || name == "..")
            return false;
        if (!name.empty())
            names.push_back(name);
        name.clear();
    }
    return true;
}

// The first file on the way down from `folder` that an archive rule
// recognises. The walk ends at the archive itself: the placeholder that
// opens for it has no members to walk into.
std::unique_ptr<ZQFileOperator> CreateArchiveFolder(const ZQPath& path, const ZQPath& folder)
{
    std::vector<std::string> names;
    if (!NamesBelow(path, folder, names))
        return nullptr;
    ZQPath inner;
    for (const std::string& name : names) {
        inner.Append(name);
        const ZQPath candidate(folder.GetText(), inner.GetText());
        if (!candidate.Exists())
            return nullptr;
        if (ZQVirtualFolderRules::RecogniseArchive(candidate) != nullptr)
            return StandIn(candidate, "書庫フォルダ");
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ZQFileOperator> ZQFolderFactory::CreateFolder(const ZQPath& path)
{
    if (path.IsEmpty())
        return nullptr;
    // The reader sets a server listing's paths itself.
    if (path.IsServer())
        return std::make_unique<ZQNetServerFolders>();
    ZQPath folder = path;
    folder.ClimbToExistingDir();
    // A root always ends here, so it always gets a local kind.
    if (folder.IsSameDirText(path))
        return Opened(NewLocalKind(path), path);
    if (path.HasExtension("FTR") && path.Exists())
        return StandIn(path, "ファイルトレイ");
    return CreateArchiveFolder(path, folder);
}
