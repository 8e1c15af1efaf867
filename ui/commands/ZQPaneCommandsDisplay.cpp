// ZQPaneCommands: the display commands (mask, columns, widths, refresh) and
// the sorting commands.

#include "ui/commands/ZQPaneCommands.h"

#include "ui/views/CFilerView.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQSortOption.h"
#include "operations/ZQCommandStarters.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/dialogs/CSortOptionDlg.h"
#include "ui/dialogs/ZQDriveInformation.h"

#include <algorithm>
#include <cstdio>

namespace {

// NextNameColumns treats these two bits as a counter, which works only while kLongName is the bit
// just above kShortName.
constexpr int kNameColumns = ZQRender::kShortName | ZQRender::kLongName;
constexpr int kTimeColumns = ZQRender::kCreationTime | ZQRender::kAccessTime | ZQRender::kWriteTime;
constexpr int kWriteTimeAndAttributes = ZQRender::kWriteTime | ZQRender::kAttributes;

/// The name columns step through none, 8.3 only, long only and both: the
/// two bits count, the long-name bit high.
int NextNameColumns(int fileInfo)
{
    // Dividing by kShortName brings the pair down to 0..3, and the sum wraps with & 3. With only
    // the 8.3 bit set the count is 1, so 1 + 1 = 2 gives long only; with both set, 3 + 1 = 4 wraps
    // to 0 and the name columns are turned off. Other bits of fileInfo pass through unchanged.
    const int count = ((fileInfo & kNameColumns) / ZQRender::kShortName + 1) & 3;
    return (fileInfo & ~kNameColumns) | count * ZQRender::kShortName;
}

/// The time columns count in three bits: creation high, access, last-write low.
int NextTimeColumns(int fileInfo)
{
    // The bits are packed into a 0..7 count, stepped, then unpacked. Write time alone (1) becomes
    // 2, which is access time alone. All three (7) wrap to 0, which shows no time column.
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

}  // namespace

// The listed display ids all go to OnDisplayCommand, which switches on the id. The sort-key
// commands are bound straight to SortByKey with their key, and the other sort ids go to
// OnSortCommand.
void ZQPaneCommands::RegisterDisplayCommands()
{
    for (int display : {kCmdDisplayMask, kCmdDriveInformation, kCmdRefresh, kCmdNameWidthDown, kCmdNameWidthUp,
                        kCmdExtWidthDown, kCmdExtWidthUp, kCmdShowAllColumns, kCmdShowShortSizeAndTime,
                        kCmdShowShortSize, kCmdShowNameOnly, kCmdCycleNameColumns, kCmdCycleSizeMode,
                        kCmdCycleTimeColumns})
        Register(display, [this](int id) { OnDisplayCommand(id); });
    // These lambdas ignore the id because each one already carries its fixed key.
    Register(kCmdSortByName, [this](int) { SortByKey(ZQSortOption::kByName); });
    Register(kCmdSortByExtension, [this](int) { SortByKey(ZQSortOption::kByExtension); });
    Register(kCmdSortByWriteTime, [this](int) { SortByKey(ZQSortOption::kByWriteTime); });
    Register(kCmdSortBySize, [this](int) { SortByKey(ZQSortOption::kBySize); });
    Register(kCmdSortByCreationTime, [this](int) { SortByKey(ZQSortOption::kByCreationTime); });
    Register(kCmdSortByAccessTime, [this](int) { SortByKey(ZQSortOption::kByAccessTime); });
    for (int sort : {kCmdTemporarySort, kCmdSortWrite, kCmdPushToStack, kCmdPopFromStack, kCmdNoSort})
        Register(sort, [this](int id) { OnSortCommand(id); });
}

// Mask, drive information and refresh act and return without touching the display record. Every
// later case edits a copy of the record, which only takes effect when it is stored back.
void ZQPaneCommands::OnDisplayCommand(int id)
{
    switch (id) {
    case kCmdDisplayMask:
        // CheckedList can return null, and then the command does nothing.
        if (ZQFileOperator* list = m_view.CheckedList())
            AskDisplayMask(*list);
        return;
    case kCmdDriveInformation:
        if (ZQFileOperator* list = m_view.CheckedList())
            ShowDriveInformation(list->GetRealPath().GetText());
        return;
    case kCmdRefresh:
        m_factory.RefreshCurrentTab(m_pane);
        return;
    default:
        break;
    }
    // This is a local copy. Changes show only through SetDisplayRecord, at the end of the function
    // or inside StepWidth.
    FileInfoColumns record = m_view.GetDisplayRecord();
    switch (id) {
    case kCmdNameWidthDown:
    case kCmdNameWidthUp:
        // StepWidth gets a reference into this same record, writes the clamped width and stores
        // the record itself, so these cases return instead of falling through to the store below.
        StepWidth(record, record.LongNameMax, id == kCmdNameWidthUp ? 1 : -1, FileInfoColumns::kLongNameMin,
                  FileInfoColumns::kLongNameMax, "ファイル名長さ:%d文字");
        return;
    case kCmdExtWidthDown:
    case kCmdExtWidthUp:
        StepWidth(record, record.ExtNameMax, id == kCmdExtWidthUp ? 1 : -1, FileInfoColumns::kExtNameMin,
                  FileInfoColumns::kExtNameMax, "拡張子長さ:%d文字");
        return;
    case kCmdShowAllColumns:
        // Long size plus the write-time and attribute columns; the name and other time columns
        // keep their state.
        record.FileSize = ZQRender::kSizeLong;
        record.FileInfo |= kWriteTimeAndAttributes;
        break;
    case kCmdShowShortSizeAndTime:
        record.FileSize = ZQRender::kSizeShort;
        // Attributes go off and write time comes on; creation and access time keep their state.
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
        // The size mode steps up by one from kSizeLong until kSizeNone. kSizeNone, or any value
        // outside that range, restarts at kSizeLong.
        record.FileSize = record.FileSize >= ZQRender::kSizeLong && record.FileSize < ZQRender::kSizeNone
                              ? record.FileSize + 1
                              : ZQRender::kSizeLong;
        break;
    case kCmdCycleTimeColumns:
        record.FileInfo = NextTimeColumns(record.FileInfo);
        break;
    default:
        break;
    }
    m_view.SetDisplayRecord(record);
}

void ZQPaneCommands::StepWidth(FileInfoColumns& record, int& width, int step, int least, int most,
                               const char* format)
{
    // The width never leaves [least, most]. A step past the limit leaves the width as it was, but
    // the message is still shown and the record still stored.
    width = std::clamp(width + step, least, most);
    char text[64];
    // snprintf cuts the message to fit the 64-byte buffer.
    std::snprintf(text, sizeof text, format, width);
    Say(text);
    // width must refer into record, or the stored record would not carry the new width.
    m_view.SetDisplayRecord(record);
}

void ZQPaneCommands::AskDisplayMask(ZQFileOperator& list)
{
    // The serial is taken before the modal dialog because the list shown may change while it is
    // open. The mask is applied only if the list shown afterwards still has this serial.
    const std::uint64_t serial = list.GetSerial();
    std::string mask = list.GetMask();
    const bool ok = AskWildcard("ファイルマスクの指定",
                                "表示マスクを、ワイルドカードで指定してください\n（;で複数指定が可能）", mask);
    ZQFileOperator* shown = m_view.GetList();
    if (ok && shown && shown->GetSerial() == serial) {
        shown->SetMask(mask);
        m_factory.UpdateCurrentTab(m_pane);
    }
    // The view is redrawn whether or not the mask was changed.
    m_view.Redraw();
}

// Temporary sort and sort write need no checked list. Push, pop and no-sort work on the checked
// list and return quietly without one.
void ZQPaneCommands::OnSortCommand(int id)
{
    switch (id) {
    case kCmdTemporarySort:
        TemporarySort();
        return;
    case kCmdSortWrite:
        ZQCommandStarters::IssueSortWrite(m_pane);
        m_view.Redraw();
        return;
    default:
        break;
    }
    ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    if (id == kCmdPushToStack)
        list->PushToStack(-1);
    else if (id == kCmdPopFromStack)
        list->PopFromStack(-1);
    else
        SortNone(*list);
    m_view.Redraw();
}

// Nothing happens on an empty view.
void ZQPaneCommands::SortByKey(int key)
{
    if (!m_view.HasItems())
        return;
    // A copy of the temporary setting: nothing is stored.
    ZQSortOption option = ZQSortOption::ForPath(ZQPath());
    option.SetKey(key);
    // The tab is brought up to date first, and the list is fetched again only afterwards. This way
    // the sort below applies to the refreshed listing and is not overwritten by the update.
    m_factory.UpdateCurrentTab(m_pane);
    ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    // The cursor's item name is kept because sorting moves indices. After sorting the cursor is
    // set to that name's new index.
    const ZQPath cursorName = list->GetCursorName();
    list->Sort(option);
    list->SetCursor(list->IndexOfName(cursorName));
    m_view.Redraw();
}

void ZQPaneCommands::TemporarySort()
{
    const ZQFileOperator* shown = m_view.CheckedList();
    // A listing with zero or one item has nothing to reorder, so no dialog opens.
    if (!shown || shown->GetCount() <= 1)
        return;
    CSortOptionDlg dialog;
    dialog.caption = "ファイルの一時的なソート";
    // The dialog starts from the same temporary setting that SortByKey reads.
    dialog.sortOption = ZQSortOption::ForPath(ZQPath());
    if (dialog.DoModal() != IDOK)
        return;
    // As in SortByKey, the tab is updated before the sort and the list is looked up again
    // afterwards.
    m_factory.UpdateCurrentTab(m_pane);
    ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    const ZQPath cursorName = list->GetCursorName();
    list->Sort(dialog.sortOption);
    // After OK the chosen option is stored under the empty path, so the next temporary sort or key
    // sort starts from it.
    ZQSortOption stored = dialog.sortOption;
    stored.SetPath(ZQPath());
    stored.Save();
    list->SetCursor(list->IndexOfName(cursorName));
    m_view.Redraw();
}

void ZQPaneCommands::SortNone(ZQFileOperator& list)
{
    // The drive's default is set to the disk order only while the listing
    // is merged again, so that it comes in the order it is read.
    ZQSortOption option = ZQSortOption::ForPath(ZQPath(list.GetPath().GetRoot()));
    // The drive's own key is saved so it can be written back once the update has read disk order.
    const int key = option.GetKey();
    option.SetKey(ZQSortOption::kDiskOrder);
    option.Save();
    // The update must run between the two saves. Moving it after the second save would list in the
    // drive's usual order again.
    m_factory.UpdateCurrentTab(m_pane);
    option.SetKey(key);
    option.Save();
}
