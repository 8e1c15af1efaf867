// Folder creation: which kind of folder object a path needs.

#include "filelist/ZQFolderFactory.h"

#include "filelist/ZQCDFS_Files.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQNetServerFolders.h"
#include "filelist/ZQVFAT_Files.h"
#include "filelist/ZQVirtualFolderRules.h"
#include "filelist/virtual/ZQCabFiles.h"
#include "filelist/virtual/ZQFileTray.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"
#include "platform/FileApi.h"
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

std::unique_ptr<ZQFileOperator> NewTray(const ZQPath& path)
{
    auto tray = std::make_unique<ZQFileTray>();
    tray->SetTrayPath(path);
    return Opened(std::move(tray), path);
}

// A new folder object of the archive kind `rule` names.
std::unique_ptr<ZQArchiveFiles> NewArchiveKind(const ZQVirtualFolderRule& rule)
{
    switch (rule.kind) {
    case ZQVirtualKind::kLzh:
        return std::make_unique<ZQLZH_Files>();
    case ZQVirtualKind::kZip:
        return std::make_unique<ZQZIP_Files>();
    case ZQVirtualKind::kTar:
        return std::make_unique<ZQTarFiles>();
    case ZQVirtualKind::kCab:
        return std::make_unique<ZQCabFiles>();
    case ZQVirtualKind::kFileTray:
        break;
    }
    return nullptr;
}

// The copy of the file member `inner` of `archive` in its extraction
// folder; empty when `inner` is a folder or no member. The listing is read
// the first time (`listed`). A copy that is there already is used as it
// is: an archive inside changed through another folder object lies there,
// its change not yet put back.
// (a.lzh, "docs\b.zip") => "<extraction folder>\docs\b.zip"; (a.lzh, "docs") => ""
ZQPath ExtractMember(ZQArchiveFiles& archive, const std::string& inner, bool& listed)
{
    if (!listed)
        archive.Read(archive.GetArchivePath());
    listed = true;
    const int index = archive.IndexOfName(inner);
    if (index < archive.GetCount())
        archive.SetCursor(index);
    else if (!archive.SearchForward(inner))
        return ZQPath();
    const ZQFileItem* member = archive.ItemAt(archive.GetCursor());
    if (member == nullptr || member->IsDirectory() || !archive.PrepareTargets())
        return ZQPath();
    return ZQPath(archive.GetRealPath().GetText(), member->GetNameText());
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
    if (path.HasExtension("FTR") && ZQTrayFile::Exists(path))
        return NewTray(path);
    return CreateArchiveFolder(path, folder);
}

// The path is walked down from `folder`, its deepest existing directory.
// Each file on the way that a rule recognises becomes an archive folder;
// what follows it is looked for inside it: file members are extracted
// until one is an archive again, which then holds the outer one as its
// parent. A folder of an archive is passed through without extracting it.
std::unique_ptr<ZQArchiveFiles> ZQFolderFactory::CreateArchiveFolder(const ZQPath& path, const ZQPath& folder)
{
    std::vector<std::string> names;
    if (!NamesBelow(path, folder, names))
        return nullptr;
    std::unique_ptr<ZQArchiveFiles> archive;
    bool listed = false;
    ZQPath logical = folder;
    ZQPath inner;
    for (const std::string& name : names) {
        logical.Append(name);
        inner.Append(name);
        ZQPath file;
        if (!archive) {
            file = ZQPath(folder.GetText(), inner.GetText());
            if (!file.Exists())
                break;
        } else {
            file = ExtractMember(*archive, inner, listed);
            if (!file.IsFile())
                continue;
        }
        const ZQVirtualFolderRule* rule = ZQVirtualFolderRules::RecogniseArchive(file);
        std::unique_ptr<ZQArchiveFiles> found = rule ? NewArchiveKind(*rule) : nullptr;
        if (!found)
            continue;
        RegisterArchive(file, *found);
        found->SetPath(logical);
        found->SetRealPath(logical);
        found->SetArchivePath(file);
        if (archive)
            found->SetParent(ZQSharedCountedPtr<ZQFileList>(archive.release()));
        archive = std::move(found);
        listed = false;
        inner = ZQPath();
    }
    if (archive)
        archive->Open();
    return archive;
}

void ZQFolderFactory::RegisterArchive(const ZQPath& file, ZQArchiveFiles& archive)
{
    // Held only here, never while a member is extracted, so that the idle
    // step on the user-interface thread never waits for an extraction.
    // By the file itself: through a link or by its own path, one archive
    // is one set of copies, or whichever left last would find it written
    // by another and keep its changes aside.
    const std::string final = plat::GetFinalPathName(file.GetText());
    const ZQPath key = final.empty() ? file : ZQPath(final);
    std::lock_guard<std::mutex> hold(m_archiveLock);
    const auto known = m_archives.find(key);
    if (known == m_archives.end())
        m_archives.emplace(key, archive.GetExtractionFolder());
    else
        archive.ShareExtractionFolder(known->second);
    DropUnusedArchives();
}

void ZQFolderFactory::DropUnusedArchives()
{
    std::erase_if(m_archives, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void ZQFolderFactory::PurgeArchiveFolders()
{
    std::lock_guard<std::mutex> hold(m_archiveLock);
    DropUnusedArchives();
}
