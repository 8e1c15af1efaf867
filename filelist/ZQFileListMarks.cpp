// The cursor, marks, operation targets and the incremental search.

#include "filelist/ZQFileList.h"

#include "common/text/ZQWildcard.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// The name's last path component: file-tray and archive names carry folders.
std::string_view LastComponent(const ZQFileItem& item)
{
    const std::string_view name = item.GetNameText();
    const int separator = item.GetSeparatorIndex();
    // A negative separator index means the name has no folder part; otherwise the text after the
    // separator is kept, so "sub/a.txt" with separator 3 gives "a.txt".
    return separator < 0 ? name : name.substr(static_cast<std::size_t>(separator) + 1);
}

}  // namespace

ZQPath ZQFileList::GetCursorName() const
{
    // When ItemAt finds no item at the cursor, as in an empty list, an empty path comes back
    // instead.
    const ZQFileItem* item = ItemAt(m_cursor);
    return item ? item->GetName() : ZQPath();
}

bool ZQFileList::SetCursor(int index)
{
    const bool listed = IsListedIndex(index);
    // An index outside the listed range puts the cursor on 0, not on the nearest end. The false
    // result lets RestoreCursor fall back to its next guess.
    m_cursor = listed ? index : 0;
    return listed;
}

void ZQFileList::CursorUp()
{
    // At the top, CursorLoop wraps to the last listed item. The max keeps an empty listing at 0,
    // since a count of 0 gives -1.
    if (m_cursor > 0)
        --m_cursor;
    else if (ZQOptions::CursorLoop)
        m_cursor = std::max(GetListedCount() - 1, 0);
}

void ZQFileList::CursorDown()
{
    const int last = std::max(GetListedCount() - 1, 0);
    // Without CursorLoop, a cursor left past the end (for example after items were removed) is
    // pulled back to the last listed index.
    if (m_cursor < last)
        ++m_cursor;
    else if (ZQOptions::CursorLoop)
        m_cursor = 0;
    else
        m_cursor = last;
}

void ZQFileList::CursorBack(int n)
{
    // The value is widened to 64 bits before negating, so -n stays defined even for the smallest
    // int.
    MoveCursorBy(-std::int64_t{n});
}

void ZQFileList::CursorForward(int n)
{
    MoveCursorBy(n);
}

void ZQFileList::MoveCursorBy(std::int64_t n)
{
    const std::int64_t last = std::max(GetListedCount() - 1, 0);
    // The sum is taken in 64 bits so it cannot overflow int, then clamped into 0..last. For
    // example, cursor 3 with n = -10 gives 0, and cursor 3 with n = 100 in a 10-item listing gives
    // 9.
    m_cursor = static_cast<int>(std::clamp<std::int64_t>(m_cursor + n, 0, last));
}

ZQCursorRecord ZQFileList::SaveCursor() const
{
    return {m_cursor, GetCursorName().GetText()};
}

void ZQFileList::RestoreCursor(const ZQCursorRecord& record)
{
    // The name is tried first so the cursor follows the same file after a re-sort or merge.
    // Failing that, the old index is tried; if that lies beyond the new listing, the last listed
    // item is used.
    if (!record.name.empty() && SetCursor(IndexOfName(record.name)))
        return;
    if (SetCursor(record.index))
        return;
    m_cursor = std::max(GetListedCount() - 1, 0);
}

bool ZQFileList::SetItemMark(ZQFileItem& item, bool on)
{
    // Returns the mark state from before the call. Asking for the state the item already has
    // changes nothing.
    const bool wasMarked = item.IsMarked();
    if (on == wasMarked)
        return wasMarked;
    if (on)
        item.Mark();
    else
        item.Unmark();
    // Mark or Unmark may leave the item as it was; the totals are then left alone.
    if (item.IsMarked() == wasMarked)
        return wasMarked;
    const int sign = on ? 1 : -1;
    // The count, the marked size and, for read-locked items, the read-lock count all move
    // together, so they stay in step with the marked items.
    m_markCount += sign;
    m_markedSize += on ? item.GetSize() : 0 - item.GetSize();
    if (item.IsReadLocked())
        m_readLockCount += sign;
    return wasMarked;
}

bool ZQFileList::MarkItem(ZQFileItem& item)
{
    return SetItemMark(item, true);
}

bool ZQFileList::UnmarkIndex(int index)
{
    ZQFileItem* item = ItemAt(index);
    // True only when the item existed and was marked before.
    return item && SetItemMark(*item, false);
}

bool ZQFileList::ToggleMarkIndex(int index)
{
    ZQFileItem* item = ItemAt(index);
    if (!item)
        return false;
    // The result is read back from the item, so a refused toggle reports the unchanged state.
    SetItemMark(*item, !item->IsMarked());
    return item->IsMarked();
}

int ZQFileList::MarkAll(bool withDirectories)
{
    // Runs over every held item, stacked ones included. The result is the total mark count,
    // including marks that were already set.
    for (const auto& item : m_items) {
        if (withDirectories || !item->IsDirectory())
            MarkItem(*item);
    }
    return m_markCount;
}

int ZQFileList::InvertMarks(bool withDirectories)
{
    for (const auto& item : m_items) {
        if (withDirectories || !item->IsDirectory())
            SetItemMark(*item, !item->IsMarked());
    }
    return m_markCount;
}

bool ZQFileList::MarkByWildcard(const std::string& pattern)
{
    const ZQWildcard wildcard(pattern);
    // Only listed items are tested. Marks are only added, never removed, and the result is true in
    // every case.
    for (int i = 0; i < GetListedCount(); ++i) {
        ZQFileItem& item = *m_items[static_cast<std::size_t>(i)];
        if (MatchPrefixAsShown(wildcard, LastComponent(item)))
            SetItemMark(item, true);
    }
    return true;
}

void ZQFileList::ClearMarks()
{
    // Items are unmarked directly rather than through SetItemMark, so the totals are reset in one
    // go. The read-lock count is rebuilt by RecountReadLocks rather than zeroed.
    for (const auto& item : m_items)
        item->Unmark();
    m_markCount = 0;
    m_markedSize = 0;
    RecountReadLocks();
}

bool ZQFileList::CopyMarksInto(ZQFileList& target) const
{
    // With nothing marked here, the change flags below are not copied either.
    if (m_markCount == 0 || target.GetCount() == 0)
        return true;
    for (const auto& item : m_items) {
        ZQFileItem* namesake = target.FindItem(item->GetNameText());
        if (!namesake)
            continue;
        if (item->IsMarked())
            target.SetItemMark(*namesake, true);
        // Change flags are copied to every namesake, whether or not it is marked.
        namesake->AddFlags(item->GetFlags() & ZQFileItem::kChangeFlags);
    }
    return true;
}

int ZQFileList::FirstTarget() const
{
    // With marks, the first marked index is the first target. Otherwise the cursor item is the
    // target, unless it is missing or ".."; then GetCount() is returned to mean "no target". An
    // empty list returns 0, which equals its count.
    if (m_markCount > 0)
        return NextMarked(0);
    if (m_items.empty())
        return 0;
    const ZQFileItem* cursor = ItemAt(m_cursor);
    return !cursor || cursor->IsParentDir() ? GetCount() : m_cursor;
}

int ZQFileList::NextTarget(int index) const
{
    if (m_markCount == 0)
        return GetCount();
    // Without marks the cursor item was the only target, so the next one is the end. Any negative
    // index starts the scan at 0.
    return NextMarked(std::max(index, -1) + 1);
}

int ZQFileList::NextMarked(int from) const
{
    for (int i = from; i < GetCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)]->IsMarked())
            return i;
    }
    return GetCount();
}

bool ZQFileList::MatchPrefixAsShown(const ZQWildcard& wildcard, std::string_view name)
{
    if (wildcard.MatchPrefix(name))
        return true;
    // Mapped characters (U+F000 to U+F0FF) all start with the byte 0xEF;
    // a name without one is shown as it is held.
    return name.find('\xEF') != std::string_view::npos && wildcard.MatchPrefix(plat::NameForDisplay(name));
}

bool ZQFileList::SearchForward(const std::string& wildcard)
{
    return Search(wildcard, 1);
}

bool ZQFileList::SearchBackward(const std::string& wildcard)
{
    return Search(wildcard, -1);
}

bool ZQFileList::Search(const std::string& wildcard, int step)
{
    if (m_items.empty())
        return false;
    const ZQWildcard pattern(wildcard);
    // ".." leads a subfolder's listing and is never a search hit.
    const int first = m_items.front()->IsParentDir() ? 1 : 0;
    // The scan starts one step from the cursor and does not wrap. It stops at the listed count, so
    // stacked items are never hits. For example, with cursor 5, step -1 and first 1, it tests 4,
    // 3, 2 and 1.
    for (int i = m_cursor + step; i >= first && i < GetListedCount(); i += step) {
        if (MatchPrefixAsShown(pattern, LastComponent(*m_items[static_cast<std::size_t>(i)])))
            return SetCursor(i);
    }
    return false;
}
