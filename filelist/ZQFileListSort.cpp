// Sorting, grouping and the sort stack.

#include "filelist/ZQFileList.h"

#include "filelist/ZQFileSorter.h"
#include "filelist/ZQSortOption.h"

#include <algorithm>

bool ZQFileList::Sort(const ZQSortOption& option)
{
    // The hand-made order flag is cleared only when sorting succeeded; a failed disk-order read
    // leaves it set.
    if (!SortItems(option, false))
        return false;
    m_autoSort = false;
    return true;
}

void ZQFileList::AutoSort()
{
    // An automatic sort with the disk-order key skips the re-read and keeps the current order, but
    // the stack is still reset and grouping is still applied.
    SortItems(ZQSortOption::ForPath(m_path), true);
    m_autoSort = true;
}

bool ZQFileList::SortItems(const ZQSortOption& option, bool automatic)
{
    // With zero or one item, the stack count and grouping are left untouched.
    if (GetCount() <= 1)
        return true;
    if (option.GetKey() == ZQSortOption::kDiskOrder) {
        if (!automatic && !SortByDiskOrder())
            return false;
    } else {
        ZQFileSorter::SortByKey(m_items, option.GetKey());
    }
    // Every item is in the sorted order now: the hand-made arrangement is over.
    m_stackCount = 0;
    // Reversal comes after the key sort and before grouping, so groups are formed from the
    // reversed order.
    if (option.IsReverse())
        ZQFileSorter::Reverse(m_items);
    GroupItems(option);
    return true;
}

bool ZQFileList::GroupItems(const ZQSortOption& option)
{
    ZQFileSorter::Group(m_items, option);
    m_indexDirty = true;
    RebuildIndex();
    return true;
}

bool ZQFileList::SortByDiskOrder()
{
    const bool watching = IsWatching();
    const std::unique_ptr<ZQFileList> before = Clone();
    const bool read = Read(m_realPath);
    // A successful read gives disk order, and the marks and flags of the copy taken before are put
    // back by name. A failed read restores the copy, keeping the read's error code, which CopyFrom
    // would otherwise replace.
    if (read) {
        CarryStateFrom(*before);
    } else {
        const plat::DWORD error = m_lastReadError;
        CopyFrom(*before);
        m_lastReadError = error;
    }
    // Reading stopped the watch; the listing is still the one shown.
    if (watching)
        StartWatch();
    return read;
}

void ZQFileList::CarryStateFrom(const ZQFileList& before)
{
    for (const auto& old : before.m_items) {
        ZQFileItem* item = FindItem(old->GetNameText());
        if (!item)
            continue;
        // Marks first: a write-locked item could not take one.
        if (old->IsMarked())
            SetItemMark(*item, true);
        // Only change and lock flags carry over; the fresh read supplies the rest.
        item->AddFlags(old->GetFlags() & (ZQFileItem::kChangeFlags | ZQFileItem::kLockFlags));
    }
    RecountReadLocks();
}

bool ZQFileList::PushToStack(int index)
{
    if (index == -1)
        index = m_cursor;
    // The ".." entry and a listing of one item cannot be stacked.
    if (!IsListedIndex(index) || GetListedCount() <= 1 || m_items[static_cast<std::size_t>(index)]->IsParentDir())
        return false;
    // The listing must not be re-read while it is being arranged.
    StopThread(m_watch, false);
    // The item moves to the end of the held items and leaves the listed range. For example, A B C
    // D E with index 1 becomes A C D E B, with a stack count of 1.
    std::rotate(m_items.begin() + index, m_items.begin() + index + 1, m_items.end());
    ++m_stackCount;
    // The cursor was on the last listed item, which has just left the listed range.
    if (m_cursor > GetListedCount() - 1)
        --m_cursor;
    m_autoSort = false;
    m_indexDirty = true;
    RebuildIndex();
    return true;
}

bool ZQFileList::PopFromStack(int index)
{
    if (index == -1)
        index = m_cursor;
    if (m_stackCount == 0 || !IsListedIndex(index))
        return false;
    // The last held item, which is the most recently stacked, goes back in just after `index`. For
    // example, A C D E B popped at 0 gives A B C D E.
    std::rotate(m_items.begin() + index + 1, m_items.end() - 1, m_items.end());
    --m_stackCount;
    m_indexDirty = true;
    RebuildIndex();
    return true;
}
