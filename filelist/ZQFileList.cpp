/*
 * Implements the base folder list. Every add and remove keeps the file, directory and mark
 * counters in step, and an add can only widen the longest-width counters. The name index is
 * patched on an add, marked out of date on a remove and rebuilt at the next lookup. The watch and
 * icon reader live in counted slots: stopping one moves its reference into m_stopping, and
 * WaitForStoppingThreads ends them all. The destructor therefore asks both threads to stop, waits
 * for every stopping thread and only then deletes the items.
 */
#include "filelist/ZQFileList.h"

#include "common/text/ZQTextWidth.h"
#include "filelist/ZQDelayIconReader.h"
#include "filelist/ZQDirWatchDog.h"
#include "filelist/ZQFileListVisitor.h"
#include "workers/ZQWorkThread.h"
#include "platform/FileApi.h"

#include <algorithm>

namespace {

// Callers pass a positive byte offset inside the name, so the view is the name's first `length`
// bytes.
std::string_view Prefix(const std::string& text, int length)
{
    return std::string_view(text).substr(0, static_cast<std::size_t>(length));
}

// The atomic pre-increment starts serials at 1 and gives lists made on two threads at once
// different numbers.
std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> s_last{0};
    return ++s_last;
}

}  // namespace

ZQFileList::ZQFileList() : m_serial(NextSerial()) {}

ZQFileList::~ZQFileList()
{
    // A watch or icon reader that outlived its list would post for a list
    // that is gone and, at exit, run on while the process comes apart.
    StopThread(m_watch, false);
    StopThread(m_iconReader, false);
    WaitForStoppingThreads();
    DeleteItems();
}

void ZQFileList::DeleteItems()
{
    // A large list's items lie apart in memory: fetching those a few places
    // ahead while one is let go of keeps from waiting on each in turn.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_items.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(m_items[i + kAhead].get(), 1);
        // Resetting through the unique_ptr runs the virtual destructor, so a subclass item made by
        // NewItem is deleted as its own kind.
        m_items[i].reset();
    }
    m_items.clear();
}

bool ZQFileList::Open()
{
    return true;
}

bool ZQFileList::Close()
{
    return true;
}

std::unique_ptr<ZQFileItem> ZQFileList::NewItem() const
{
    return std::make_unique<ZQFileItem>();
}

void ZQFileList::CopyFrom(const ZQFileList& other)
{
    if (&other == this)
        return;
    // Clear deletes the old items first; the counters it resets are then overwritten from `other`
    // below.
    Clear();
    m_read = other.m_read;
    m_volumeLabel = other.m_volumeLabel;
    m_volumeSerial = other.m_volumeSerial;
    m_mask = other.m_mask;
    // The watch stops only when `other` lists another directory: a watch on the same directory
    // keeps running. The icon reader is left as it is.
    if (m_realPath.IsOtherDir(other.m_realPath))
        StopThread(m_watch, false);
    m_realPath = other.m_realPath;
    m_path = other.m_path;
    m_freeBytes = other.m_freeBytes;
    m_fileCount = other.m_fileCount;
    m_directoryCount = other.m_directoryCount;
    m_longestName = other.m_longestName;
    m_longestBase = other.m_longestBase;
    m_longestExtension = other.m_longestExtension;
    m_longestSeparator = other.m_longestSeparator;
    m_cursor = other.m_cursor;
    m_markCount = other.m_markCount;
    m_markedSize = other.m_markedSize;
    m_readLockCount = other.m_readLockCount;
    m_autoSort = other.m_autoSort;
    m_stackCount = other.m_stackCount;
    m_iconCount = other.m_iconCount;
    m_lockMode = other.m_lockMode;
    m_lastReadError = other.m_lastReadError;
    // A copy is not in the middle of a read, whatever state `other` is in.
    m_busy = false;
    m_items.clear();
    m_items.reserve(other.m_items.size());
    for (const auto& source : other.m_items) {
        // NewItem makes this list's own item kind, and copy assignment then fills it; the icon is
        // shared with the source item.
        std::unique_ptr<ZQFileItem> item = NewItem();
        *item = *source;
        m_items.push_back(std::move(item));
    }
    // The index is built at once, so the copy starts in step even when `other`'s index was out of
    // date.
    m_index.Rebuild(m_items);
    m_indexDirty = false;
    m_parent = other.m_parent;
    m_modified = other.m_modified;
    m_pane = other.m_pane;
}

bool ZQFileList::IsBusy() const
{
    return m_busy;
}

void ZQFileList::SetBusy(bool busy)
{
    m_busy = busy;
}

void ZQFileList::Clear()
{
    if (m_items.empty())
        return;
    DeleteItems();
    m_index.Clear();
    m_indexDirty = false;
    m_volumeLabel.clear();
    m_volumeSerial = 0;
    m_freeBytes = 0;
    ResetCounters();
    m_read = false;
}

void ZQFileList::ResetCounters()
{
    m_fileCount = 0;
    m_directoryCount = 0;
    m_longestName = 0;
    m_longestBase = 0;
    m_longestExtension = 0;
    m_longestSeparator = 0;
    m_markCount = 0;
    m_markedSize = 0;
    m_stackCount = 0;
    m_iconCount = 0;
}

bool ZQFileList::AddItem(std::unique_ptr<ZQFileItem> item)
{
    CountItem(*item, 1);
    WidenFor(*item);
    if (item->IsMarked()) {
        ++m_markCount;
        m_markedSize += item->GetSize();
    }
    // New items join the listed range; the sort stack stays at the end.
    const int position = GetListedCount();
    m_items.insert(m_items.begin() + position, std::move(item));
    // An up-to-date index is patched in place, first for the items that moved up one place and
    // then for the new item. An out-of-date index is left for RebuildIndex to redo whole.
    if (!m_indexDirty) {
        m_index.ShiftAfterInsert(m_items, position);
        m_index.Insert(m_items, position);
    }
    return true;
}

bool ZQFileList::RemoveItem(int index)
{
    if (!IsValidIndex(index))
        return false;
    ZQFileItem& item = *m_items[static_cast<std::size_t>(index)];
    // Unmarking first keeps the mark count, marked size and read-lock count right for an item that
    // is going.
    SetItemMark(item, false);
    CountItem(item, -1);
    ForgetIcon(item);
    // An index past the listed range was on the sort stack. With 10 items and 2 stacked, removing
    // index 9 leaves 1 stacked; removing index 3 leaves 7 listed.
    if (index >= GetListedCount())
        --m_stackCount;
    m_items.erase(m_items.begin() + index);
    // The erase moves every later item down one, so the index is marked out of date instead of
    // patched.
    m_indexDirty = true;
    // The cursor stays a listed index: with no listed items left, it becomes 0.
    if (m_cursor >= GetListedCount())
        m_cursor = std::max(GetListedCount() - 1, 0);
    return true;
}

void ZQFileList::ForgetIcon(const ZQFileItem& item)
{
    // The count tells the idle step whether a reader is still needed; an
    // item that goes with its icon must not leave the count behind.
    if (item.GetIcon() && m_iconCount > 0)
        --m_iconCount;
}

void ZQFileList::CountItem(const ZQFileItem& item, int sign)
{
    // ".." counts neither as a file nor as a directory.
    if (!item.IsDirectory())
        m_fileCount += sign;
    else if (!item.IsParentDir())
        m_directoryCount += sign;
}

void ZQFileList::WidenFor(const ZQFileItem& item)
{
    // A name takes at most as many columns as it has bytes, so a part that
    // is not longer in bytes than its column is wide cannot widen it: most
    // names of a large folder are not measured at all.
    const std::string& name = item.GetNameText();
    const int bytes = static_cast<int>(name.size());
    const int dot = item.GetDotIndex();
    // A dot at offset 0 counts as no extension, so the whole name is the base.
    const bool hasExtension = dot >= 1;
    // With "report.txt" (10 bytes, dot 6) and widths of 12, 8 and 3 already reached, no part is
    // longer in bytes, so nothing is measured.
    const bool mayWiden = bytes > m_longestName || (hasExtension ? dot : bytes) > m_longestBase ||
                          (hasExtension && bytes - dot - 1 > m_longestExtension);
    if (mayWiden) {
        const int nameWidth = ZQTextWidth::Columns(name);
        const int baseWidth = hasExtension ? ZQTextWidth::Columns(Prefix(name, dot)) : nameWidth;
        m_longestName = std::max(m_longestName, nameWidth);
        m_longestBase = std::max(m_longestBase, baseWidth);
        if (hasExtension)
            m_longestExtension = std::max(m_longestExtension, nameWidth - baseWidth - 1);
    }
    const int separator = item.GetSeparatorIndex();
    // The same bound applies here: a directory part no longer in bytes than the widest one so far
    // is never measured.
    if (separator > m_longestSeparator)
        m_longestSeparator = std::max(m_longestSeparator, ZQTextWidth::Columns(Prefix(name, separator)));
}

void ZQFileList::ChangeCurrentDirectory()
{
    plat::SetCurrentDirectory(m_realPath.GetText());
}

std::string ZQFileList::GetDisplayPath() const
{
    return m_path.GetText();
}

ZQPath ZQFileList::GetRealPath() const
{
    return m_realPath;
}

void ZQFileList::SetRealPath(const ZQPath& path)
{
    m_realPath = path;
}

void ZQFileList::SetPath(const ZQPath& path)
{
    m_path = path;
}

ZQPath ZQFileList::GetPath() const
{
    return m_path;
}

ZQPath ZQFileList::GetCursorPath() const
{
    if (!IsValidIndex(m_cursor))
        return m_path;
    return ZQPath(m_path.GetText(), ItemAt(m_cursor)->GetNameText());
}

ZQFileItem* ZQFileList::ItemAt(int index) const
{
    return IsValidIndex(index) ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

int ZQFileList::IndexOfName(const std::string& name) const
{
    RebuildIndex();
    const int index = m_index.Find(m_items, name);
    // Not found gives the count, so ItemAt returns null for it, and a target walk would end there.
    return index < 0 ? GetCount() : index;
}

ZQFileItem* ZQFileList::FindItem(const std::string& name) const
{
    return ItemAt(IndexOfName(name));
}

void ZQFileList::RebuildIndex() const
{
    if (!m_indexDirty)
        return;
    m_index.Rebuild(m_items);
    m_indexDirty = false;
}

void ZQFileList::RecountReadLocks()
{
    m_readLockCount = 0;
    for (const auto& item : m_items) {
        if (item->IsReadLocked())
            m_readLockCount += item->IsMarked() ? 2 : 1;
    }
}

bool ZQFileList::Accept(ZQFileListVisitor& visitor)
{
    return visitor.Visit(*this);
}

std::unique_ptr<ZQWorkThread> ZQFileList::NewIconReader()
{
    auto reader = std::make_unique<ZQDelayIconReader>();
    // The reader collects this list's items while it is made, before it is started.
    reader->CollectItems(*this);
    return reader;
}

bool ZQFileList::StartIconReader()
{
    // The old reader is not waited for; it joins m_stopping and is ended later.
    StopThread(m_iconReader, false);
    std::unique_ptr<ZQWorkThread> reader = NewIconReader();
    if (!reader)
        return false;
    StartThread(m_iconReader, std::move(reader), "IconReader:" + m_realPath.GetText());
    return true;
}

bool ZQFileList::StopIconReader(bool wait)
{
    StopThread(m_iconReader, wait);
    return true;
}

bool ZQFileList::IsIconReaderRunning() const
{
    // The copy holds the thread object while it is asked, even if the slot is emptied meanwhile.
    ZQWorkThreadRef reader = m_iconReader;
    return reader && reader->IsRunning();
}

bool ZQFileList::StartWatch()
{
    StopThread(m_watch, false);
    std::string name;
    std::unique_ptr<ZQDirWatchDog> watch = NewWatch(name);
    StartThread(m_watch, std::move(watch), name);
    return true;
}

std::unique_ptr<ZQDirWatchDog> ZQFileList::NewWatch(std::string& name) const
{
    name = "FileList:" + m_realPath.GetText();
    auto watch = std::make_unique<ZQDirWatchDog>(name);
    // A copy of its own: the thread shares no text with this thread's strings.
    watch->SetTarget(std::string(m_realPath.GetText()), this, m_pane);
    return watch;
}

bool ZQFileList::StopWatch(bool wait)
{
    StopThread(m_watch, wait);
    return true;
}

bool ZQFileList::IsWatching() const
{
    ZQWorkThreadRef watch = m_watch;
    return watch && watch->IsRunning();
}

void ZQFileList::StopThread(ZQWorkThreadRef& slot, bool wait)
{
    // Moving the reference out empties the slot before the thread is asked to stop.
    ZQWorkThreadRef thread = std::move(slot);
    if (thread) {
        thread->RequestStop();
        // Threads that have ended are dropped, so m_stopping does not grow across many restarts.
        std::erase_if(m_stopping, [](ZQWorkThreadRef& stopping) { return !stopping->IsRunning(); });
        m_stopping.push_back(std::move(thread));
    }
    if (wait)
        WaitForStoppingThreads();
}

void ZQFileList::WaitForStoppingThreads()
{
    // This serves the user-interface thread's queue while waiting, so a stopping thread that posts
    // to it is not left waiting.
    for (ZQWorkThreadRef& thread : m_stopping)
        thread->StopAndWaitPumping();
    m_stopping.clear();
}

void ZQFileList::StartThread(ZQWorkThreadRef& slot, std::unique_ptr<ZQWorkThread> thread, const std::string& name)
{
    thread->SetName(name);
    ZQWorkThread* raw = thread.get();
    // The slot takes the thread's own counted reference. After the release, the thread holds
    // itself and is no longer owned by the unique_ptr.
    slot = raw->GetSelfRef();
    thread.release();
    if (!raw->Start()) {
        // Never ran: only its own reference holds it now.
        slot.Reset();
        delete raw;
    }
}
