#pragma once
// The base of every folder object: the items of one folder listing, the
// cursor, the marks with their count and total size, the folder's logical
// and real paths, the name mask, the volume information, a name index for
// lookups by name, a sort stack of items set aside for arranging an order
// by hand, and the folder watch and icon reader that belong to a listing.
// ZQFileOperator derives from it; the folder kinds derive from that.
//
// Reading a local directory is the base behaviour of Read (and of
// EnumeratePattern, which archive kinds replace), so every local kind
// inherits it. The cursor, mark, target and search operations live here
// too, so that every kind has them.
//
// Ownership: the list owns its items (unique_ptr), shares its parent by
// counted pointer and holds counted references to its two threads; a thread
// that still runs keeps its own reference, so it outlives the list safely.
//
// Threads: a folder object belongs to one thread at a time (the
// user-interface thread once it is shown; the path changer's thread while it
// fills a new one). Only IsBusy may be asked from any thread. Items,
// counters and the name index are not locked.
//
// The listed range is 0 … GetListedCount() − 1; items after it form the
// sort stack. The cursor is always a listed index, or 0 when there is none.

#include "common/ZQCountedPtr.h"
#include "common/ZQPath.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQNameIndex.h"
#include "workers/ZQWorkThreadRef.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZQDirWatchDog;
class ZQFileListVisitor;
class ZQSortOption;
class ZQWildcard;
class ZQWorkThread;

/// Where the cursor was: its index and the name of its item ("" when the
/// cursor was not on an item).
struct ZQCursorRecord {
    int index = 0;
    std::string name;
};

class ZQFileList {
public:
    /// How a snapshot's command uses its items (lock mode bits).
    static constexpr std::uint32_t kLockRead = 0x1;
    static constexpr std::uint32_t kLockChange = 0x2;
    static constexpr std::uint32_t kLockPutBack = 0x4;

    /// Empty paths, mask "*.*", no items, not read, cursor 0, no threads.
    ZQFileList();
    /// Stops the watch and the icon reader, waits until every thread the
    /// list started has ended (serving the user-interface thread's queue
    /// when called there) and deletes the items.
    virtual ~ZQFileList();
    ZQFileList(const ZQFileList&) = delete;
    ZQFileList& operator=(const ZQFileList&) = delete;

    // The virtual operations, in their order.

    /// Makes the object ready before a read; true (archive kinds take their
    /// archiver here).
    virtual bool Open();
    /// Releases what Open took; true.
    virtual bool Close();
    /// A new object of the same kind holding a copy of this one (CopyFrom).
    virtual std::unique_ptr<ZQFileList> Clone() const = 0;
    /// A new, empty item of the kind this list holds.
    virtual std::unique_ptr<ZQFileItem> NewItem() const;
    /// Takes over `other`'s state and copies its items; not its threads.
    virtual void CopyFrom(const ZQFileList& other);
    /// True while Read runs; may be asked from any thread.
    virtual bool IsBusy() const;
    /// Deletes the items and resets the counters; nothing at all happens to
    /// an empty list. The cursor, read-lock count, paths and mask stay.
    virtual void Clear();
    /// Reads the real path again and sorts it by the drive's default,
    /// keeping the cursor on the same name (else the same index, else the
    /// last listed item). Marks are lost. The read's result.
    virtual bool Reread();
    /// Merges a fresh read of the real path into this listing: items gone
    /// on disk go, new ones are added flagged new, kept ones keep their
    /// marks and icons and take the new times, attributes and size (flags
    /// for the changed times). False, and nothing changed, when the fresh
    /// read fails.
    virtual bool Update();
    /// Reads the local directory `path` (the real path becomes `path`): all
    /// directories, and the files that match a piece of the mask. False
    /// when an enumeration failed (GetLastReadError holds the code); the
    /// items read until then stay. Does not sort.
    virtual bool Read(const ZQPath& path);
    /// Adds the item before the sort stack and counts it; true.
    virtual bool AddItem(std::unique_ptr<ZQFileItem> item);
    /// Unmarks, uncounts and deletes the item at `index`; false for an index
    /// outside 0 … count − 1.
    virtual bool RemoveItem(int index);
    /// Makes the real path the process's current directory; failure ignored.
    virtual void ChangeCurrentDirectory();
    /// The text shown as the folder: the logical path.
    virtual std::string GetDisplayPath() const;
    virtual ZQPath GetRealPath() const;
    virtual void SetRealPath(const ZQPath& path);
    virtual void SetPath(const ZQPath& path);
    virtual ZQPath GetPath() const;
    /// The logical path joined with the cursor item's name, or the logical
    /// path when the cursor is on no item.
    virtual ZQPath GetCursorPath() const;
    /// Stops a running icon reader without waiting and starts a new one
    /// (NewIconReader) named "IconReader:" + real path; false when there is none.
    virtual bool StartIconReader();
    /// Asks the icon reader to stop; with `wait`, waits for it, and for
    /// every other thread the list asked to stop before, while serving the
    /// user-interface thread's queue. Empties the reference; true. A thread
    /// not waited for stays the list's until it has ended.
    virtual bool StopIconReader(bool wait);
    virtual bool IsIconReaderRunning() const;
    /// Stops a running watch without waiting and starts the one NewWatch
    /// makes.
    virtual bool StartWatch();
    /// As StopIconReader, for the folder watch.
    virtual bool StopWatch(bool wait);
    virtual bool IsWatching() const;
    /// Sets the listed item at `index` (−1: the cursor) aside at the end of
    /// the sort stack. Refused for "..", for an index that is not listed and
    /// when only one listed item is left. Stops the watch, ends the
    /// automatic sort.
    virtual bool PushToStack(int index);
    /// Puts the most recently stacked item back right after the listed
    /// `index` (−1: the cursor). Refused when the stack is empty or the
    /// index is not listed. The cursor does not move.
    virtual bool PopFromStack(int index);
    /// A manual sort with `option`; ends the automatic sort on success.
    virtual bool Sort(const ZQSortOption& option);
    /// Sorts by the default option of the logical path's drive and follows
    /// that default from now on.
    virtual void AutoSort();
    /// Sorts by the option's key (a manual disk-order sort reads the folder
    /// again, keeping marks, change and lock flags), reverses, groups and
    /// empties the sort stack. False when that re-read failed: the listing
    /// is then as it was.
    virtual bool SortItems(const ZQSortOption& option, bool automatic);
    /// Pulls the option's groups to the front; true.
    virtual bool GroupItems(const ZQSortOption& option);
    /// A new, unstarted icon reader for this list; null when the kind has none.
    virtual std::unique_ptr<ZQWorkThread> NewIconReader();
    /// Lists the entries that match `pattern` (a folder path + "\" + a
    /// wildcard): directories with `takeDirectories`, files with
    /// `takeFiles`; with `skipListed` names already listed are skipped. A
    /// pattern that matches nothing is an empty success; false when the
    /// folder cannot be listed.
    virtual bool EnumeratePattern(const ZQPath& pattern, bool takeDirectories, bool takeFiles, bool skipListed);

    // Items and lookup.

    /// Null outside 0 … count − 1.
    ZQFileItem* ItemAt(int index) const;
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    bool IsListedIndex(int index) const { return index >= 0 && index < GetListedCount(); }
    /// Items, sort stack included.
    int GetCount() const { return static_cast<int>(m_items.size()); }
    /// Items outside the sort stack.
    int GetListedCount() const { return GetCount() - m_stackCount; }
    int GetStackCount() const { return m_stackCount; }
    /// The items on the sort stack count as listed from now on, in their
    /// stack order after the others.
    void ConfirmStack() { m_stackCount = 0; }
    /// The index of the item named exactly `name`; count when there is none.
    int IndexOfName(const std::string& name) const;
    /// The item named exactly `name`; null when there is none.
    ZQFileItem* FindItem(const std::string& name) const;
    /// Re-enters every item under its name when the index is out of date.
    void RebuildIndex() const;

    // Cursor.

    int GetCursor() const { return m_cursor; }
    /// The cursor item's name; "" when the cursor is on no item.
    ZQPath GetCursorName() const;
    /// A listed index becomes the cursor (true); otherwise the cursor becomes 0.
    bool SetCursor(int index);
    /// One up; at the top the last listed item with "CursorLoop", else stays.
    void CursorUp();
    /// One down; past the end 0 with "CursorLoop", else the last listed item.
    void CursorDown();
    /// n up, not above the first item (nor below the last listed one).
    void CursorBack(int n);
    /// n down, not past the last listed item.
    void CursorForward(int n);
    ZQCursorRecord SaveCursor() const;
    void RestoreCursor(const ZQCursorRecord& record);

    // Marks. A write-locked item and ".." are never marked.

    /// Marks (`on`) or unmarks the item, keeping the mark count, marked size
    /// and read-lock count; returns whether it was marked before.
    bool SetItemMark(ZQFileItem& item, bool on);
    /// SetItemMark on; returns the previous mark bit.
    bool MarkItem(ZQFileItem& item);
    /// Unmarks the item at `index`; returns the previous mark bit (false for
    /// an invalid index).
    bool UnmarkIndex(int index);
    /// Inverts the mark of the item at `index`; returns the mark bit after.
    bool ToggleMarkIndex(int index);
    /// Marks every item (directories only with `withDirectories`); the mark count.
    int MarkAll(bool withDirectories);
    /// Inverts every item's mark (directories only with `withDirectories`);
    /// the mark count.
    int InvertMarks(bool withDirectories);
    /// Marks every listed item whose name's last component starts with a
    /// match of the wildcard (ASCII case ignored); true.
    bool MarkByWildcard(const std::string& pattern);
    /// Unmarks everything; mark count, marked size and read-lock count become 0.
    void ClearMarks();
    int GetMarkCount() const { return m_markCount; }
    std::uint64_t GetMarkedSize() const { return m_markedSize; }
    /// For every item here whose name `target` has: marks the target's item
    /// when this one is marked and adds this one's change flags to it.
    /// Nothing when this list has no marks or the target no items. True.
    bool CopyMarksInto(ZQFileList& target) const;

    // Targets of an operation: the marked items in order, or the cursor
    // item alone when nothing is marked (never ".."). A walk starts at
    // FirstTarget and calls NextTarget until the result equals the count.

    int FirstTarget() const;
    int NextTarget(int index) const;

    // Incremental search: the next (previous) listed item after (before)
    // the cursor whose name's last component starts with a match of the
    // wildcard (ASCII case ignored) becomes the cursor. The cursor itself
    // is never examined, nor a leading "..". False when none matches.
    // A name matches as the program holds it or as it is shown, so that a
    // typed ":" finds a host name's ":" that the program carries mapped.

    bool SearchForward(const std::string& wildcard);
    bool SearchBackward(const std::string& wildcard);

    /// Whether `wildcard` matches the start of `name` as the program holds
    /// it or as it is shown: "c:" matches "c<U+F03A>c.txt".
    static bool MatchPrefixAsShown(const ZQWildcard& wildcard, std::string_view name);

    // State.

    /// Runs the visitor on this list; the visitor's result.
    bool Accept(ZQFileListVisitor& visitor);
    void SetBusy(bool busy);
    /// A read completed since construction or the last Clear.
    bool IsRead() const { return m_read; }
    void SetRead(bool read) { m_read = read; }
    /// Pieces separated by ";"; "*.*" lists everything.
    const std::string& GetMask() const { return m_mask; }
    void SetMask(const std::string& mask) { m_mask = mask; }
    const std::string& GetVolumeLabel() const { return m_volumeLabel; }
    void SetVolumeLabel(const std::string& label) { m_volumeLabel = label; }
    std::uint32_t GetVolumeSerial() const { return m_volumeSerial; }
    void SetVolumeSerial(std::uint32_t serial) { m_volumeSerial = serial; }
    std::uint64_t GetFreeBytes() const { return m_freeBytes; }
    void SetFreeBytes(std::uint64_t bytes) { m_freeBytes = bytes; }
    int GetFileCount() const { return m_fileCount; }
    /// Directories, ".." not counted.
    int GetDirectoryCount() const { return m_directoryCount; }
    /// Widths in display columns of the longest name, the longest part
    /// before an extension dot, the longest extension and the widest
    /// directory part of a name; they never shrink until the next read.
    int GetLongestName() const { return m_longestName; }
    int GetLongestBase() const { return m_longestBase; }
    int GetLongestExtension() const { return m_longestExtension; }
    int GetLongestSeparator() const { return m_longestSeparator; }
    /// Read-locked items, plus one for each of them that is marked.
    int GetReadLockCount() const { return m_readLockCount; }
    /// Counts the read locks again from the items' flags.
    void RecountReadLocks();
    bool IsAutoSort() const { return m_autoSort; }
    int GetIconCount() const { return m_iconCount; }
    /// One more item received its icon.
    void AddIconCount() { ++m_iconCount; }
    /// The Windows error that ended the last enumeration; 0 after a good Read.
    plat::DWORD GetLastReadError() const { return m_lastReadError; }
    std::uint32_t GetLockMode() const { return m_lockMode; }
    void SetLockMode(std::uint32_t mode) { m_lockMode = mode; }
    const ZQSharedCountedPtr<ZQFileList>& GetParent() const { return m_parent; }
    /// Lets go of the old parent and shares `parent`.
    void SetParent(const ZQSharedCountedPtr<ZQFileList>& parent) { m_parent = parent; }
    /// An archive folder's extraction folder was changed: re-pack on close.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    /// A number no other folder object of this process had, clones
    /// included; visitors name a list by it, since a later list may reuse
    /// an address.
    std::uint64_t GetSerial() const { return m_serial; }
    /// The pane (0 or 1) whose tab holds the object.
    int GetPane() const { return m_pane; }
    void SetPane(int pane) { m_pane = pane; }

protected:
    /// The unstarted watch StartWatch runs and its thread name: a
    /// ZQDirWatchDog named "FileList:" + the real path, on the real path.
    /// Virtual folders watch their backing file instead.
    virtual std::unique_ptr<ZQDirWatchDog> NewWatch(std::string& name) const;
    /// Read-lock count + n (a target received the read lock).
    void AddReadLocks(int n) { m_readLockCount += n; }
    void SetLastReadError(plat::DWORD error) { m_lastReadError = error; }
    /// Takes in a fresh read of the same folder as Update does: items that
    /// went are dropped, new ones added and flagged new, the others take
    /// the fresh state and keep their marks and places.
    void MergeFresh(const ZQFileList& fresh);
    /// The items about to be added are a whole listing: the name index is
    /// built at its first lookup, sized once, instead of growing with each.
    void DeferNameIndex() { m_indexDirty = true; }

private:
    void CountItem(const ZQFileItem& item, int sign);
    void WidenFor(const ZQFileItem& item);
    void DeleteItems();
    void ResetCounters();
    bool ReadWithMask();
    /// A manual disk-order sort: reads the folder again and carries the
    /// marks, change and lock flags over; restores the listing when the read
    /// fails. A watch that ran runs again afterwards.
    bool SortByDiskOrder();
    void CarryStateFrom(const ZQFileList& before);
    int NextMarked(int from) const;
    /// Moves the cursor by n, kept inside the listed range.
    void MoveCursorBy(std::int64_t n);
    void TakeFreshState(ZQFileItem& item, const ZQFileItem& fresh);
    /// Unmarks, uncounts and drops every item `remove` picks, in one pass.
    template <class Predicate>
    void RemoveItemsIf(Predicate remove);
    bool Search(const std::string& wildcard, int step);
    /// Lowers the count of loaded icons for an item that leaves the list.
    void ForgetIcon(const ZQFileItem& item);
    void StopThread(ZQWorkThreadRef& thread, bool wait);
    /// Waits until every thread asked to stop has ended.
    void WaitForStoppingThreads();
    void StartThread(ZQWorkThreadRef& slot, std::unique_ptr<ZQWorkThread> thread, const std::string& name);

    std::atomic<bool> m_busy{false};
    bool m_read = false;
    ZQPath m_path;
    ZQPath m_realPath;
    std::string m_mask = "*.*";
    std::string m_volumeLabel;
    std::uint32_t m_volumeSerial = 0;
    std::uint64_t m_freeBytes = 0;
    int m_cursor = 0;
    int m_fileCount = 0;
    int m_directoryCount = 0;
    int m_longestName = 0;
    int m_longestBase = 0;
    int m_longestExtension = 0;
    int m_longestSeparator = 0;
    int m_markCount = 0;
    std::uint64_t m_markedSize = 0;
    int m_readLockCount = 0;
    bool m_autoSort = false;
    int m_stackCount = 0;
    int m_iconCount = 0;
    plat::DWORD m_lastReadError = 0;
    std::uint32_t m_lockMode = 0;
    std::vector<std::unique_ptr<ZQFileItem>> m_items;
    mutable ZQNameIndex m_index;
    mutable bool m_indexDirty = false;
    ZQSharedCountedPtr<ZQFileList> m_parent;
    bool m_modified = false;
    int m_pane = 0;
    std::uint64_t m_serial;
    ZQWorkThreadRef m_watch;
    ZQWorkThreadRef m_iconReader;
    /// Threads asked to stop that may still run.
    std::vector<ZQWorkThreadRef> m_stopping;
};
