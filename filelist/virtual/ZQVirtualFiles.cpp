/*
 * Adapts the file-operator folder to a listing that comes from one backing file, and carries the
 * backing path through copies and snapshots. Drive details come from the root of the logical path.
 * Menus, properties and the change watch aim at the backing file or at the folder that holds it.
 * RememberCursor maps the real path back to the logical one, and the menu and property handlers
 * call it before they open anything.
 */
#include "filelist/virtual/ZQVirtualFiles.h"

#include "common/ZQDriveInfo.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFileWatchDog.h"

namespace {

// The menu kinds ZQFileOperatorServices::ShowContextMenu takes.
constexpr int kBackgroundMenu = 0;
constexpr int kDirectoryMenu = 2;

}  // namespace

void ZQVirtualFiles::CopyFrom(const ZQFileList& other)
{
    ZQFileOperator::CopyFrom(other);
    // The dynamic_cast lets a non-virtual list be copied in: its base state still comes across,
    // and the backing path stays as it was.
    if (const auto* virtualOther = dynamic_cast<const ZQVirtualFiles*>(&other))
        m_backingPath = virtualOther->m_backingPath;
}

std::unique_ptr<ZQFileOperator> ZQVirtualFiles::SnapshotTargets() const
{
    std::unique_ptr<ZQFileOperator> snapshot = ZQFileOperator::SnapshotTargets();
    // When the base snapshot is not a ZQVirtualFiles, it is returned without the backing path.
    if (auto* virtualSnapshot = dynamic_cast<ZQVirtualFiles*>(snapshot.get()))
        virtualSnapshot->m_backingPath = m_backingPath;
    return snapshot;
}

bool ZQVirtualFiles::UpdateDriveInfo()
{
    const std::string root = GetPath().GetRoot();
    SetVolumeLabel(::GetVolumeLabel(root));
    SetVolumeSerial(::GetVolumeSerial(root));
    SetFreeBytes(::GetFreeSpace(root));
    // Reports success whatever the three volume lookups returned.
    return true;
}

void ZQVirtualFiles::RememberCursor(const ZQPath& folder, const std::string& name)
{
    // The folders are compared as text: a folder equal to the real path is recorded under
    // GetPath(), and any other folder is recorded as given.
    ZQFileOperator::RememberCursor(folder.GetText() == GetRealPath().GetText() ? GetPath() : folder, name);
}

int ZQVirtualFiles::ShowItemMenu(void* owner, int index, int x, int y)
{
    if (!CheckTargetLock(index, kReadLevel, ""))
        return 0;
    // An index outside the listed items means the click was on the background, and the
    // background's menu is the backing file's own.
    if (!IsListedIndex(index)) {
        RememberCursor(GetPath(), "");
        return FileOperatorServices().ShowContextMenu(owner, m_backingPath, kBackgroundMenu, x, y);
    }
    if (ItemAt(index)->IsParentDir()) {
        RememberCursor(GetPath(), ItemAt(index)->GetNameText());
        // The ".." entry stands for the folder that holds the backing file, so its menu is that
        // directory's.
        return FileOperatorServices().ShowContextMenu(owner, m_backingPath.GetParent(), kDirectoryMenu, x, y);
    }
    return ZQFileOperator::ShowItemMenu(owner, index, x, y);
}

bool ZQVirtualFiles::ShowProperties(bool folderItself)
{
    std::string path = m_backingPath;
    if (!folderItself && IsListedIndex(GetCursor())) {
        const ZQFileItem& item = *ItemAt(GetCursor());
        // With the cursor on "..", the properties are those of the backing file's parent; an
        // unlisted cursor leaves the backing file's path in place.
        path = item.IsParentDir() ? m_backingPath.GetParent().GetText() : ItemPath(GetCursor());
    }
    RememberCursor(GetPath(), "");
    return FileOperatorServices().ShowProperties(path);
}

std::unique_ptr<ZQFileItem> ZQVirtualFiles::NewParentEntry() const
{
    std::unique_ptr<ZQFileItem> item = NewItem();
    item->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
    item->SetName("..");
    return item;
}

std::unique_ptr<ZQDirWatchDog> ZQVirtualFiles::NewWatch(std::string& name) const
{
    // The name is an out parameter, so the caller gets the same text the watchdog is created with.
    name = "VirtualFiles:" + m_backingPath.GetText();
    auto watch = std::make_unique<ZQFileWatchDog>(name);
    watch->SetTarget(std::string(m_backingPath.GetText()), this, GetPane());
    return watch;
}
