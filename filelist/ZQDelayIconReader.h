#pragma once
// The delayed icon reader of a listing: a background thread that finds the
// icons of the items that have none and hands them to the user-interface
// thread in batches, so that a listing shows at once and its icons follow.
//
// An icon is a key the user interface turns into a picture: the MIME type
// that the file's name gives (ZQMimeTypeSource), "inode/directory" for a
// directory, or one of the keys below. No file is opened, so a folder of
// thousands of files takes no longer than its names.
//
// The reader works on copies of the entries taken when it is made
// (CollectItems) and never touches the list. A batch goes to the pane the
// list was in at that time, at most about every kBatchInterval and once at
// the end, as a visitor for that pane's current list; when the list moves
// to the other pane, its owner starts a new reader. A reader asked to stop
// drops the batch it was filling.

#include "common/ZQCountedPtr.h"
#include "filelist/ZQDelayIconReaderVisitor.h"
#include "filelist/ZQIconHandle.h"
#include "workers/ZQWorkThread.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

class ZQFileList;

class ZQDelayIconReader : public ZQWorkThread {
public:
    /// The icon of "..", the way up.
    static constexpr const char* kParentFolderKey = "zqy/parent-folder";
    /// The icon of a file whose type nothing could tell.
    static constexpr const char* kUnknownKey = "zqy/unknown";
    /// The icon of a directory.
    static constexpr const char* kDirectoryKey = "inode/directory";
    static constexpr std::chrono::milliseconds kBatchInterval{500};

    ZQDelayIconReader();

    /// Takes an entry (the list's real path joined with the name, and the
    /// attributes) for every item of `list` that has no icon yet, and the
    /// list's pane. Before Start, on the list's thread.
    void CollectItems(const ZQFileList& list);

    /// The icon of the entry at `path`: kParentFolderKey for "..",
    /// kDirectoryKey for a directory, else the type of its name, or
    /// kUnknownKey. Entries of one kind share one icon object.
    virtual ZQSharedCountedPtr<ZQIconHandle> ReadIcon(const std::string& path, plat::DWORD attributes);

    int GetPane() const { return m_pane; }
    /// The entries still to read, by path.
    const std::map<std::string, plat::DWORD>& GetEntries() const { return m_entries; }

protected:
    /// Reads the icon of every entry in path order while not asked to stop,
    /// posting the batches; true.
    bool Run() override;
    /// The visitor that hands `batch` to `pane`'s current list.
    virtual std::unique_ptr<ZQDelayIconReaderVisitor> NewVisitor(ZQDelayIconReaderVisitor::Batch batch,
                                                                 int pane) const;

private:
    /// Posts the batch for the pane unless a stop was asked for, in which
    /// case it is dropped.
    void PostBatch(ZQDelayIconReaderVisitor::Batch batch);
    ZQSharedCountedPtr<ZQIconHandle> IconForKey(const std::string& key);

    std::map<std::string, plat::DWORD> m_entries;
    int m_pane = 0;
    /// One icon object per key, shared by every entry of that kind.
    std::map<std::string, ZQSharedCountedPtr<ZQIconHandle>> m_icons;
};
