// CFilerView: the display commands (mask, columns, widths, refresh) and
// the sorting commands.

#include "ui/views/CFilerView.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQSortOption.h"
#include "operations/ZQCommandStarters.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/dialogs/CSortOptionDlg.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both name bits together, so the name choice can be read and cleared as one two-bit field.
constexpr int kNameColumns = ZQRender::kShortName | ZQRender::kLongName;
constexpr int kTimeColumns = ZQRender::kCreationTime | ZQRender::kAccessTime | ZQRender::kWriteTime;
constexpr int kWriteTimeAndAttributes = ZQRender::kWriteTime | ZQRender::kAttributes;

/// The name columns step through none, 8.3 only, long only and both: the
/// two bits count, the long-name bit high.
int NextNameColumns(int fileInfo)
{
    // Example: short name only gives 1; plus one is 2, written back as the long-name bit alone.
    // Both bits give 3, which wraps to 0 and leaves no name column.
    const int count = ((fileInfo & kNameColumns) / ZQRender::kShortName + 1) & 3;
    return (fileInfo & ~kNameColumns) | count * ZQRender::kShortName;
}

/// The time columns count in three bits: creation high, access, last-write low.
int NextTimeColumns(int fileInfo)
{
    // Example: last-write only is count 1; the next count is 2, so only the access column is
    // shown. All three bits make 7, which wraps to 0 and drops every time column. Other bits are
    // kept.
    int count = 0;
    count |= fileInfo & ZQRender::kWriteTime ? 1 : 0;
    count |= fileInfo & ZQRender::kAccessTime ? 2 : 0;
    count |= fileInfo & ZQRender::kCreationTime ? 4 : 0;
    count = (count + 1) & 7;
    int next = fileInfo & ~kTimeColumns;
    next |= count & 1 ? ZQRender::kWriteTime : 0;
    next |= count & 2 ? ZQRender::kAccessTime : 0;
    next |= count & 4 ? ZQRender::kCreationTime : 0;
    return next;
}

// Maps the six direct sort commands to their sort keys; -1 tells OnSortCommand to try its other
// ids.
int SortKeyOf(int id)
{
    switch (id) {
    case kCmdSortByName:
        return ZQSortOption::kByName;
    case kCmdSortByExtension:
        return ZQSortOption::kByExtension;
    case kCmdSortByWriteTime:
        return ZQSortOption::kByWriteTime;
    case kCmdSortBySize:
        return ZQSortOption::kBySize;
    case kCmdSortByCreationTime:
        return ZQSortOption::kByCreationTime;
    case kCmdSortByAccessTime:
        return ZQSortOption::kByAccessTime;
    default:
        return -1;
    }
}

}  // namespace

// record refers to m_record, so the column cases edit the view's own record and fall out of the
// switch to ApplyDisplayRecord. The cases that return have done their own work; StepWidth applies
// the record itself.
bool CFilerView::OnDisplayCommand(int id)
{
    FileInfoColumns& record = m_record;
    switch (id) {
    case kCmdDisplayMask:
        if (ZQFileOperator* list = CheckedList())
            AskDisplayMask(*list);
        return true;
    case kCmdDriveInformation:
        SayNotBuiltYet("ドライブ情報");
        return true;
    // Refresh goes to the factory for the pane's current tab; with no factory nothing happens.
    case kCmdRefresh:
        if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
            factory->RefreshCurrentTab(GetPane());
        return true;
    case kCmdNameWidthDown:
    case kCmdNameWidthUp:
        StepWidth(record.LongNameMax, id == kCmdNameWidthUp ? 1 : -1, FileInfoColumns::kLongNameMin,
                  FileInfoColumns::kLongNameMax, "ファイル名長さ:%d文字");
        return true;
    case kCmdExtWidthDown:
    case kCmdExtWidthUp:
        StepWidth(record.ExtNameMax, id == kCmdExtWidthUp ? 1 : -1, FileInfoColumns::kExtNameMin,
                  FileInfoColumns::kExtNameMax, "拡張子長さ:%d文字");
        return true;
    // Shows every column: long sizes plus the write-time and attribute bits, leaving the name and
    // other time bits as they are.
    case kCmdShowAllColumns:
        record.FileSize = ZQRender::kSizeLong;
        record.FileInfo |= kWriteTimeAndAttributes;
        break;
    // Short sizes with the write time: the attribute bit is cleared and the write-time bit set.
    case kCmdShowShortSizeAndTime:
        record.FileSize = ZQRender::kSizeShort;
        record.FileInfo = (record.FileInfo & ~ZQRender::kAttributes) | ZQRender::kWriteTime;
        break;
    case kCmdShowShortSize:
        record.FileSize = ZQRender::kSizeShort;
        record.FileInfo &= ~kWriteTimeAndAttributes;
        break;
    case kCmdShowNameOnly:
        record.FileSize = ZQRender::kSizeNone;
        record.FileInfo &= ~kWriteTimeAndAttributes;
        break;
    case kCmdCycleNameColumns:
        record.FileInfo = NextNameColumns(record.FileInfo);
        break;
    case kCmdCycleSizeMode:
        // The size mode steps up one at a time from kSizeLong to kSizeNone. From kSizeNone, or
        // from any value outside that range, it starts again at kSizeLong.
        record.FileSize = record.FileSize >= ZQRender::kSizeLong && record.FileSize < ZQRender::kSizeNone
                              ? record.FileSize + 1
                              : ZQRender::kSizeLong;
        break;
    case kCmdCycleTimeColumns:
        record.FileInfo = NextTimeColumns(record.FileInfo);
        break;
    default:
        return false;
    }
    ApplyDisplayRecord();
    return true;
}

// Adds step to width and clamps the result to least and most. At a limit the width stays put, but
// the status text and new renderer still follow. The text is formatted into 64 bytes, which
// snprintf cuts short if needed.
void CFilerView::StepWidth(int& width, int step, int least, int most, const char* format)
{
    width = std::clamp(width + step, least, most);
    char text[64];
    std::snprintf(text, sizeof text, format, width);
    Say(text);
    ApplyDisplayRecord();
}

void CFilerView::SetDisplayRecord(const FileInfoColumns& record)
{
    m_record = record;
    ApplyDisplayRecord();
}

// The scroll bar is placed first because it changes the client area the grid fills; then all lines
// are laid out again.
void CFilerView::SetHorizontalScroll(bool horizontal)
{
    m_horizontalScroll = horizontal;
    PlaceScrollBar();
    Redraw();
}

// The renderer's columns depend on the record, so it is made again before every cached line is
// laid out anew.
void CFilerView::ApplyDisplayRecord()
{
    RenewRenderer();
    Redraw();
}

// The dialog starts from the list's current mask. The mask is set only when OK was pressed and the
// same listing, judged by its serial, is still shown; the factory then updates the pane's current
// tab. The view is redrawn either way.
void CFilerView::AskDisplayMask(ZQFileOperator& list)
{
    const std::uint64_t serial = list.GetSerial();
    std::string mask = list.GetMask();
    const bool ok = AskWildcard("ファイルマスクの指定",
                                "表示マスクを、ワイルドカードで指定してください\n（;で複数指定が可能）", mask);
    ZQFileOperator* shown = GetList();
    if (ok && shown && shown->GetSerial() == serial) {
        shown->SetMask(mask);
        if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
            factory->UpdateCurrentTab(GetPane());
    }
    Redraw();
}

// Direct sort keys are tried first. The stack commands and no-sort need the current list; without
// one they still count as handled.
bool CFilerView::OnSortCommand(int id)
{
    if (const int key = SortKeyOf(id); key >= 0) {
        SortByKey(key);
        return true;
    }
    ZQFileOperator* list = nullptr;
    switch (id) {
    case kCmdTemporarySort:
        TemporarySort();
        return true;
    case kCmdSortWrite:
        ZQCommandStarters::IssueSortWrite(GetPane());
        Redraw();
        return true;
    case kCmdPushToStack:
    case kCmdPopFromStack:
    case kCmdNoSort:
        list = CheckedList();
        break;
    default:
        return false;
    }
    if (!list)
        return true;
    if (id == kCmdPushToStack)
        list->PushToStack(-1);
    else if (id == kCmdPopFromStack)
        list->PopFromStack(-1);
    else
        SortNone(*list);
    Redraw();
    return true;
}

void CFilerView::SortByKey(int key)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (!factory || !HasItems())
        return;
    // A copy of the temporary setting: nothing is stored.
    ZQSortOption option = ZQSortOption::ForPath(ZQPath());
    option.SetKey(key);
    // The tab is updated before sorting, and the list is asked for again afterwards instead of
    // reusing an earlier pointer.
    factory->UpdateCurrentTab(GetPane());
    ZQFileOperator* list = CheckedList();
    if (!list)
        return;
    // The cursor item's name is kept across the sort so the cursor follows that item to its new
    // index.
    const ZQPath cursorName = list->GetCursorName();
    list->Sort(option);
    list->SetCursor(list->IndexOfName(cursorName));
    Redraw();
}

void CFilerView::TemporarySort()
{
    const ZQFileOperator* shown = CheckedList();
    // A list with fewer than two items has nothing to sort, so no dialog is shown.
    if (!shown || shown->GetCount() <= 1)
        return;
    CSortOptionDlg dialog;
    dialog.caption = "ファイルの一時的なソート";
    dialog.sortOption = ZQSortOption::ForPath(ZQPath());
    if (dialog.DoModal() != IDOK)
        return;
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->UpdateCurrentTab(GetPane());
    ZQFileOperator* list = CheckedList();
    if (!list)
        return;
    const ZQPath cursorName = list->GetCursorName();
    list->Sort(dialog.sortOption);
    // The chosen option is stored with an empty path, the same path that the dialog's starting
    // value and SortByKey are read from.
    ZQSortOption stored = dialog.sortOption;
    stored.SetPath(ZQPath());
    stored.Save();
    list->SetCursor(list->IndexOfName(cursorName));
    Redraw();
}

void CFilerView::SortNone(ZQFileOperator& list)
{
    // The drive's default is set to the disk order only while the listing
    // is merged again, so that it comes in the order it is read.
    ZQSortOption option = ZQSortOption::ForPath(ZQPath(list.GetPath().GetRoot()));
    const int key = option.GetKey();
    option.SetKey(ZQSortOption::kDiskOrder);
    option.Save();
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->UpdateCurrentTab(GetPane());
    // The drive's previous key is put back and saved again, so disk order holds only for this one
    // update.
    option.SetKey(key);
    option.Save();
}
