// Reading a local directory into the list, re-reading it and merging a
// fresh read into the shown listing.

#include "filelist/ZQFileList.h"

#include "options/ZQOptions.h"
#include "common/ZQFindHandle.h"
#include "common/text/ZQWildcard.h"
#include "platform/LastError.h"

#include <algorithm>

namespace {

constexpr const char* kAll = "*.*";

// Clears the busy flag however the read ends.
class BusyScope {
public:
    explicit BusyScope(ZQFileList& list) : m_list(list) { m_list.SetBusy(true); }
    ~BusyScope() { m_list.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ZQFileList& m_list;
};

// A mask piece that names another folder ("..\*", "C:*", "sub/x") would
// list files from outside this one.
bool LeavesFolder(const std::string& piece)
{
    return piece.find_first_of("\\/:") != std::string::npos;
}

}  // namespace

bool ZQFileList::Read(const ZQPath& path)
{
    BusyScope busy(*this);
    StopThread(m_watch, false);
    Clear();
    m_longestName = 0;
    m_longestBase = 0;
    m_longestExtension = 0;
    m_longestSeparator = 0;
    m_lastReadError = 0;
    SetCursor(0);
    m_realPath = path;
    // The name index is built at its first lookup, sized once for the
    // whole listing, instead of growing entry by entry.
    m_indexDirty = true;
    if (!ReadWithMask())
        return false;
    // The list keeps this size until the next read; growing it left room
    // for up to as many entries again.
    m_items.shrink_to_fit();
    // Fresh items carry no locks.
    RecountReadLocks();
    m_read = true;
    m_iconCount = 0;
    m_lastReadError = 0;
    plat::SetLastError(0);
    return true;
}

bool ZQFileList::ReadWithMask()
{
    const std::string all = ZQPath::Join(m_realPath.GetText(), kAll);
    if (m_mask == kAll)
        return EnumeratePattern(all, true, true, false);
    // Directories are listed whatever the mask says.
    if (!EnumeratePattern(all, true, false, false))
        return false;
    for (const std::string& piece : ZQWildcard::SplitMask(m_mask)) {
        if (LeavesFolder(piece))
            continue;
        if (!EnumeratePattern(ZQPath::Join(m_realPath.GetText(), piece), false, true, true))
            return false;
    }
    return true;
}

bool ZQFileList::EnumeratePattern(const ZQPath& pattern, bool takeDirectories, bool takeFiles, bool skipListed)
{
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(pattern.GetText(), data);
    if (!find.IsValid()) {
        m_lastReadError = plat::GetLastError();
        if (m_lastReadError != plat::ERROR_FILE_NOT_FOUND)
            return false;
        m_lastReadError = 0;
        plat::SetLastError(0);
        return true;
    }
    const bool showHidden = ZQOptions::ShowHiddenFile;
    do {
        if (data.cFileName == ".")
            continue;
        const bool directory = (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (takeDirectories ? !(takeFiles || directory) : !(takeFiles && !directory))
            continue;
        if (!showHidden && (data.dwFileAttributes & plat::FILE_ATTRIBUTE_HIDDEN) != 0)
            continue;
        if (skipListed && FindItem(data.cFileName) != nullptr)
            continue;
        std::unique_ptr<ZQFileItem> item = NewItem();
        item->SetFromFindData(std::move(data));
        AddItem(std::move(item));
    } while (find.Next(data));
    m_lastReadError = plat::GetLastError();
    // Anything but the normal end means the listing is incomplete.
    return m_lastReadError == plat::ERROR_NO_MORE_FILES;
}

bool ZQFileList::Reread()
{
    const ZQCursorRecord cursor = SaveCursor();
    if (!Read(m_realPath))
        return false;
    AutoSort();
    RestoreCursor(cursor);
    return true;
}

bool ZQFileList::Update()
{
    const ZQCursorRecord cursor = SaveCursor();
    std::unique_ptr<ZQFileList> fresh = Clone();
    fresh->Open();
    const bool read = fresh->Read(m_realPath);
    if (read)
        MergeFresh(*fresh);
    // Closing the fresh copy must re-pack nothing.
    fresh->SetModified(false);
    fresh->Close();
    fresh.reset();
    if (!read)
        return false;
    if (m_autoSort) {
        AutoSort();
    } else {
        m_indexDirty = true;
        RebuildIndex();
    }
    RestoreCursor(cursor);
    RecountReadLocks();
    return true;
}

void ZQFileList::MergeFresh(const ZQFileList& fresh)
{
    RemoveItemsIf([&fresh](const ZQFileItem& item) { return fresh.FindItem(item.GetNameText()) == nullptr; });
    RebuildIndex();
    for (const auto& freshItem : fresh.m_items) {
        ZQFileItem* kept = FindItem(freshItem->GetNameText());
        if (kept) {
            TakeFreshState(*kept, *freshItem);
            continue;
        }
        std::unique_ptr<ZQFileItem> item = NewItem();
        *item = *freshItem;
        ZQFileItem& added = *item;
        AddItem(std::move(item));
        added.AddFlags(ZQFileItem::kNew);
    }
}

void ZQFileList::TakeFreshState(ZQFileItem& item, const ZQFileItem& fresh)
{
    item.SetShortDisplay(fresh.GetShortDisplay());
    if (item.GetCreationTime() != fresh.GetCreationTime())
        item.AddFlags(ZQFileItem::kNew);
    if (item.GetAccessTime() != fresh.GetAccessTime())
        item.AddFlags(ZQFileItem::kAccessChanged);
    if (item.GetWriteTime() != fresh.GetWriteTime())
        item.AddFlags(ZQFileItem::kWriteChanged);
    item.SetCreationTime(fresh.GetCreationTime());
    item.SetAccessTime(fresh.GetAccessTime());
    item.SetWriteTime(fresh.GetWriteTime());
    // The counters follow a change of kind or size.
    CountItem(item, -1);
    if (item.IsMarked())
        m_markedSize += fresh.GetSize() - item.GetSize();
    item.SetAttributes(fresh.GetAttributes());
    item.SetSize(fresh.GetSize());
    CountItem(item, 1);
    WidenFor(item);
    item.ClearFlags(ZQFileItem::kLockFlags);
}

template <class Predicate>
void ZQFileList::RemoveItemsIf(Predicate remove)
{
    const int listed = GetListedCount();
    int removedStacked = 0;
    for (int i = 0; i < GetCount(); ++i) {
        ZQFileItem& item = *m_items[static_cast<std::size_t>(i)];
        if (!remove(item))
            continue;
        SetItemMark(item, false);
        CountItem(item, -1);
        ForgetIcon(item);
        removedStacked += i >= listed ? 1 : 0;
        m_items[static_cast<std::size_t>(i)].reset();
    }
    std::erase(m_items, nullptr);
    m_stackCount -= removedStacked;
    m_indexDirty = true;
    m_cursor = std::clamp(m_cursor, 0, std::max(GetListedCount() - 1, 0));
}
