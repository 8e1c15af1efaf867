#pragma once
// The base of the folders whose items come from one backing file instead
// of a directory: archive folders and file trays. It keeps the backing
// file's path, watches that file (not a folder) for changes, takes the
// drive information from the folder's logical path, and gives the context
// menus and properties of a folder that is a file: the background is the
// backing file, ".." the folder that holds it.
//
// The paths the user sees are the logical ones: the cursor history records
// the logical path where a kind's real path is a working folder of its own.

#include "filelist/ZQFileOperator.h"

class ZQVirtualFiles : public ZQFileOperator {
public:
    const ZQPath& GetBackingPath() const { return m_backingPath; }
    void SetBackingPath(const ZQPath& path) { m_backingPath = path; }

    /// The base copy, and the backing path when `other` is virtual too.
    void CopyFrom(const ZQFileList& other) override;
    /// The base snapshot with the backing path.
    std::unique_ptr<ZQFileOperator> SnapshotTargets() const override;
    /// Volume label, serial and free bytes of the logical path's root.
    bool UpdateDriveInfo() override;
    /// A folder given as the real path is recorded as the logical path.
    void RememberCursor(const ZQPath& folder, const std::string& name) override;
    /// An unlisted index: the background menu of the backing file; "..":
    /// the directory menu of the folder holding it; any other item as
    /// every folder. 0 when the lock check refuses.
    int ShowItemMenu(void* owner, int index, int x, int y) override;
    /// The backing file's properties for the folder itself; for the
    /// cursor item, ".." gives the folder holding the backing file and any
    /// other item real path + "\" + name.
    bool ShowProperties(bool folderItself) override;

protected:
    /// The ".." entry a virtual folder lists first: a directory with zero
    /// times and size.
    std::unique_ptr<ZQFileItem> NewParentEntry() const;
    /// A ZQFileWatchDog named "VirtualFiles:" + the backing path, which
    /// refreshes the listing when the file's write time changes.
    std::unique_ptr<ZQDirWatchDog> NewWatch(std::string& name) const override;

private:
    ZQPath m_backingPath;
};
