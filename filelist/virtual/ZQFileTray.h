#pragma once
// A file tray: a user-made list of files and folders from anywhere, kept in
// a tray file (ZQTrayFile) and shown like a folder. Entries are added by
// copying, pasting or dropping files onto the tray; removing an entry
// forgets its name only, unless the user asks to delete the file itself;
// the order can be arranged and saved. Every change made through the tray
// saves the whole file at once; a change of the file on disk re-reads it.
//
// Each entry is a ZQTrayItem named by its full path, so the real path is
// empty once the tray has been read: an entry's own path is its real path.
// A tray keeps its own order and never sorts itself. ".." is always the
// first entry and is never written.
//
// The tray remembers every line of its file as it last read or wrote it,
// also the lines it does not list. A save changes only the lines of the
// entries it removed, added or moved, and keeps every other line where it
// stood, byte for byte. Another program (the search program) may write the
// tray file while the tray is shown: a save changes the file as it is
// then, merging what the tray wants with what others wrote since the tray
// last read or wrote the file (ZQTrayFile::Merge), so the entries the user
// removed go and the lines others wrote meanwhile stay.
//
// A shown tray is read again off the user-interface thread
// (ReadInBackground): a large tray takes a while, and the window answers
// meanwhile. A read can be watched and cancelled (SetReadProgress).

#include "filelist/virtual/ZQTrayFile.h"
#include "filelist/virtual/ZQVirtualFiles.h"
#include "workers/ZQWorkThreadRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZQFileTray : public ZQVirtualFiles {
public:
    /// Starts `program` in `directory`; false when it did not start.
    using Launcher = std::function<bool(const ZQPath& program, const ZQPath& directory)>;
    /// Told how many of a read's lines are done of how many; false cancels
    /// the read.
    using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

    /// An empty tray that counts as read.
    ZQFileTray();
    /// Stops a read in the background, then deletes the items before the
    /// base goes.
    ~ZQFileTray() override;

    /// The tray file: the backing path.
    const ZQPath& GetTrayPath() const { return GetBackingPath(); }
    void SetTrayPath(const ZQPath& path) { SetBackingPath(path); }

    // Overrides of ZQFileList.

    /// Also takes the lines `other` knows the tray file by, when it is a tray.
    void CopyFrom(const ZQFileList& other) override;
    /// True: a tray needs nothing before a read.
    bool Open() override;
    /// A tray holding a copy of the whole list and the tray path.
    std::unique_ptr<ZQFileList> Clone() const override;
    /// A new ZQTrayItem.
    std::unique_ptr<ZQFileItem> NewItem() const override;
    /// False when the tray file is gone; else reads it keeping the cursor
    /// (the drive information and colours follow a good read). The real
    /// path is empty afterwards. The read's result.
    bool Reread() override;
    /// Reads the tray file (the argument is not used): ".." first, then one
    /// entry for each line of the list that names a drive or share root
    /// (upper-cased, taken as it is) or an existing file or folder by its
    /// absolute path, "." and ".." applied (ZQTrayFile::EntryName); other
    /// lines are not listed but kept. False, with the list unchanged, when
    /// the file cannot be read (a pipe, a device, a tray larger than
    /// ZQTrayFile::kMaxListedBytes: GetReadFailure says why) or the read
    /// was cancelled.
    bool Read(const ZQPath& path) override;
    /// Reads a fresh copy and takes it in as TakeFresh keeping the marks;
    /// false when it could not be read.
    bool Update() override;
    /// Nothing: a tray has no current directory.
    void ChangeCurrentDirectory() override;
    /// Nothing: a tray keeps its own order.
    void AutoSort() override;
    /// The cursor entry's path; ".." the folder holding the tray file; the
    /// tray's logical path without a listed cursor item.
    ZQPath GetCursorPath() const override;
    /// A ZQTrayIconReaer over the entries.
    std::unique_ptr<ZQWorkThread> NewIconReader() override;

    // Overrides of ZQFileOperator.

    /// The same as Clone.
    std::unique_ptr<ZQFileOperator> SnapshotTargets() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// Copy from, copy into, move from, delete, recycle, time stamps,
    /// attributes, sort write and file tray.
    std::uint32_t GetCapabilities() const override;
    /// Adds an entry for each target of `source` (no file is copied),
    /// named by the source's real path and the item's name, with the
    /// comment when the source is a tray too; then saves. kDone or kFailed.
    int CopyInto(ZQFileOperator& source) override;
    /// Asks whether to remove the names only: Yes removes the entries and
    /// saves; No goes on to the ordinary delete confirmation and deletion
    /// of the files; Cancel gives kCancelled.
    int DeleteTargets() override;
    /// The same with the recycle bin.
    int RecycleTargets() override;
    /// Asks before dropping entries set aside on the sort stack (Cancel:
    /// kCancelled), then saves the order shown.
    int WriteSortOrder() override;
    /// The dropped or pasted paths become entries (AddPaths).
    int DropFiles(const std::vector<std::string>& paths, plat::DWORD effect) override;
    int PasteFiles(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect) override;
    /// 0: new files and trays are not made inside a tray.
    int NewFile() override;
    int NewFileTray() override;
    /// "ファイルトレイからファイル名だけを消しますか？..." with Yes, No and
    /// Cancel; the answer.
    int ConfirmDeleteMarked(const std::string& caption) override;
    /// The file-tray line renderer.
    std::unique_ptr<ZQRender> NewRenderer() const override;

    // The tray's own operations.

    /// Writes the listed entries (".." left out) and then those set aside
    /// on the sort stack into the tray file as it is now: lines others
    /// wrote since the tray last read or wrote it are kept after them, and
    /// lines others removed stay removed. False when the file could not be
    /// written (the list keeps its change).
    bool Save();
    /// Adds an entry for each path that exists, then saves; the save's result.
    bool AddPaths(const std::vector<std::string>& paths);
    /// Removes the target entries from the list (never ".."); true.
    bool RemoveTargets();
    /// Starts every listed entry that is an executable file, with no
    /// arguments, in the folder that holds it; true.
    bool ExecuteEntries(const Launcher& launch) const;

    // Reading.

    /// Told during each later Read; not copied with the tray.
    void SetReadProgress(ReadProgress progress) { m_readProgress = std::move(progress); }
    /// Why the last Read failed, for the user; "" after a good read or a
    /// cancelled one.
    const std::string& GetReadFailure() const { return m_readFailure; }
    /// Takes in `fresh`, a copy of this tray read since: with `keepMarks`
    /// as a folder's update does (entries that went are dropped, new ones
    /// added and flagged new, marks and order kept), else as a re-read
    /// (the fresh listing, no marks). The lines the fresh copy read become
    /// the ones this tray knows; the cursor stays on its entry.
    void TakeFresh(const ZQFileTray& fresh, bool keepMarks);
    /// Reads the tray again on a thread of its own; the folder factory
    /// takes the result in (TakeFresh) on the user-interface thread, or
    /// changes the tab to the tray again when it could not be read. While
    /// a read runs, another request waits for its end and reads once more
    /// (the marks kept only when both asked for that). User-interface
    /// thread.
    void ReadInBackground(bool keepMarks);
    /// The background read has been taken in: whether another one was
    /// asked for meanwhile, and whether it keeps the marks.
    bool BackgroundReadEnded(bool& keepMarks);

private:
    int RemoveOrDelete(const std::string& caption, const std::string& deleteCaption, bool recycle);
    /// Adds `item` as an entry named `path` unless the tray file cannot
    /// hold that name; false then.
    bool AddEntry(const ZQFileItem& item, const std::string& path);
    /// Tells the user which names could not be added.
    static void ReportRefusedNames(const std::vector<std::string>& names);
    /// The lines the tray file is to hold after this tray's change: see
    /// the .cpp.
    std::vector<ZQTrayKnownLine> Compose() const;

    /// The lines of the tray file as this tray last read or wrote them,
    /// also those it does not list.
    std::vector<ZQTrayKnownLine> m_known;
    ReadProgress m_readProgress;
    std::string m_readFailure;
    /// The background read running, and what was asked meanwhile.
    ZQWorkThreadRef m_reader;
    bool m_readAgain = false;
    bool m_readAgainKeepsMarks = true;
};
