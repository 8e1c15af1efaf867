/*
 * Builds a list of Column values from the display record in Layout, summing their widths into
 * m_lineWidth. RenderLine then walks that list once per item, and each column appends exactly its
 * reserved width. Layout must run before RenderLine and again after SetFormat or SetList, because
 * the columns, the name widths and the line width come only from Layout. RenderItem and
 * RenderDetailRow build the second row of two-row display from the same line width. Subclasses
 * change the attribute column, the row count or the second row through the virtual members.
 */
#include "filelist/render/ZQRender.h"

#include "options/ZQOptions.h"
#include "common/ZQSizeText.h"
#include "common/text/ZQTextWidth.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileList.h"

#include <algorithm>

namespace {

constexpr int kMarkColumns = 2;
constexpr int kIconColumns = 2;
// The 8.3 name padded or cut to its display width, plus the blank WriteColumn adds after it.
constexpr int kShortNameColumns = ZQFileItem::kShortDisplayWidth + 1;
constexpr int kLongSizeColumns = 14;
constexpr int kShortSizeColumns = 8;
// The '<' of kOpenBracket plus the two columns RenderSize writes in kSizeNone ("> " or two
// blanks); Layout gives the bracket itself no width.
constexpr int kBracketColumns = 3;
// Each time width includes its letter and closing blank; the last-write time has no letter, so
// AddTimeColumns takes one column off.
constexpr int kDateColumns = 10;
constexpr int kDateTimeColumns = 19;
// The second row's text starts here, and two columns later with icons.
constexpr int kDetailColumn = 3;

// The checks run in order. A write lock hides both the mark and the change flags, and a read lock
// shows the mark by its own pair of symbols. The change letters appear only on unmarked, unlocked
// items.
const char* MarkOf(const ZQFileItem& item)
{
    if (item.HasFlag(ZQFileItem::kWriteLocked))
        return "×";
    if (item.HasFlag(ZQFileItem::kReadLocked))
        return item.IsMarked() ? "☆" : "○";
    if (item.IsMarked())
        return "★";
    if (item.HasFlag(ZQFileItem::kWriteChanged))
        return "M ";
    if (item.HasFlag(ZQFileItem::kAccessChanged))
        return "A ";
    if (item.HasFlag(ZQFileItem::kNew))
        return "C ";
    return "  ";
}

// The name as a column shows it: in two-row display without the folder part.
std::string_view ShownName(const ZQFileItem& item, bool twoRow)
{
    std::string_view name = item.GetNameText();
    const int separator = item.GetSeparatorIndex();
    // The separator index is that of the last separator. For "a\b\file.c" it is 3, so the shown
    // name is "file.c".
    if (twoRow && separator >= 0)
        name.remove_prefix(static_cast<std::size_t>(separator) + 1);
    return name;
}

// The extension after the item's dot; empty without one.
std::string_view ExtensionOf(const ZQFileItem& item)
{
    const int dot = item.GetDotIndex();
    if (dot < 0)
        return {};
    return std::string_view(item.GetNameText()).substr(static_cast<std::size_t>(dot) + 1);
}

// The base name: the shown name up to the dot (the whole shown name without one).
std::string_view BaseOf(const ZQFileItem& item, std::string_view shown)
{
    const int dot = item.GetDotIndex();
    if (dot < 0)
        return shown;
    // The shown name is a suffix of the full name, so this is where it starts. For "a\b\file.c"
    // shown as "file.c" this is 10 - 6 = 4, and a dot at 8 gives the base "file". A dot at or
    // before this offset gives an empty base.
    const std::size_t shownStart = item.GetNameText().size() - shown.size();
    const std::size_t dotOffset = static_cast<std::size_t>(dot);
    return shown.substr(0, dotOffset > shownStart ? dotOffset - shownStart : 0);
}

int SizeColumns(int mode)
{
    switch (mode) {
    case ZQRender::kSizeLong:
        return kLongSizeColumns;
    case ZQRender::kSizeShort:
        return kShortSizeColumns;
    case ZQRender::kSizeNone:
        return kBracketColumns;
    // An unknown mode gets no width, matching RenderSize, which writes nothing for it.
    default:
        return 0;
    }
}

}  // namespace

ZQRender::ZQRender()
{
    // Clamps the default record and fetches the directory texts, so even a renderer never laid out
    // has them. The line width stays 1 until Layout.
    SetFormat(m_format);
}

ZQRender::~ZQRender() = default;

void ZQRender::SetList(const ZQFileList* list)
{
    m_list = list;
}

void ZQRender::SetFormat(const FileInfoColumns& record)
{
    m_format = record;
    // std::clamp needs each record minimum to be no greater than its maximum; out-of-range stored
    // widths are pulled into those bounds.
    m_format.LongNameMax = std::clamp(record.LongNameMax, FileInfoColumns::kLongNameMin, FileInfoColumns::kLongNameMax);
    m_format.ExtNameMax = std::clamp(record.ExtNameMax, FileInfoColumns::kExtNameMin, FileInfoColumns::kExtNameMax);
    // Both texts are fitted here to the exact size-column widths, so a directory's size column
    // never shifts the columns after it.
    m_dirDescLong = ZQTextWidth::PadOrCut(ZQOptions::DirDescLong.Get(), kLongSizeColumns);
    m_dirDescShort = ZQTextWidth::PadOrCut(ZQOptions::DirDescShort.Get(), kShortSizeColumns);
}

int ZQRender::Layout(FileInfoColumns& record)
{
    SetFormat(record);
    const int flags = m_format.FileInfo;
    m_columns.clear();
    m_nameWidth = 0;
    m_extensionWidth = 0;
    // The column order here is the order RenderLine writes. As an example, the default flags with
    // a name width of 13 and no list give 2 + (13 + 1) + 14 = 30, and a line width of 31.
    int width = kMarkColumns;
    m_columns.push_back(Column::kMark);
    if (flags & kIconSpace) {
        m_columns.push_back(Column::kIconSpace);
        width += kIconColumns;
    }
    if (m_format.FileSize == kSizeNone)
        m_columns.push_back(Column::kOpenBracket);
    AddNameColumns(width);
    if (flags & kShortName) {
        m_columns.push_back(Column::kShortName);
        width += kShortNameColumns;
    }
    m_columns.push_back(Column::kSize);
    width += SizeColumns(m_format.FileSize);
    AddTimeColumns(width);
    if (flags & kAttributes) {
        m_columns.push_back(Column::kAttributes);
        width += AttributeColumns();
    }
    // One more column for the blank RenderLine appends after the last column.
    m_lineWidth = width + 1;
    return m_lineWidth;
}

void ZQRender::AddTimeColumns(int& width)
{
    const int flags = m_format.FileInfo;
    if (flags & kCreationTime) {
        m_columns.push_back(Column::kCreationTime);
        width += (flags & kCreationClock) ? kDateTimeColumns : kDateColumns;
    }
    if (flags & kAccessTime) {
        m_columns.push_back(Column::kAccessTime);
        width += (flags & kAccessClock) ? kDateTimeColumns : kDateColumns;
    }
    if (flags & kWriteTime) {
        // No letter before the last-write time.
        m_columns.push_back(Column::kWriteTime);
        width += ((flags & kWriteClock) ? kDateTimeColumns : kDateColumns) - 1;
    }
}

void ZQRender::AddNameColumns(int& width)
{
    const int flags = m_format.FileInfo;
    if (!(flags & kLongName))
        return;
    // Widths follow the list's longest names so that short names leave no
    // wide empty column; without a list there is nothing to follow.
    const bool follow = m_list != nullptr && !(flags & kFullNameWidths);
    // Starts from the clamped maximum. Following the list only narrows it, and a list with no
    // names can bring it to 0.
    m_nameWidth = m_format.LongNameMax;
    if (flags & kExtensionColumn) {
        m_extensionWidth = m_format.ExtNameMax;
        if (follow) {
            m_nameWidth = std::min(m_nameWidth, m_list->GetLongestBase());
            m_extensionWidth = std::min(m_extensionWidth, m_list->GetLongestExtension());
        }
        m_columns.push_back(Column::kNameAndExtension);
        // Base, the dot's column, extension and the closing blank. With widths 8 and 3 this adds
        // 13.
        width += m_nameWidth + 1 + m_extensionWidth + 1;
        return;
    }
    if (follow)
        m_nameWidth = std::min(m_nameWidth, m_list->GetLongestName());
    m_columns.push_back(Column::kName);
    width += m_nameWidth + 1;
}

void ZQRender::RenderLine(int index, std::string& line, bool twoRow) const
{
    line.clear();
    // An index the list does not hold, or no list at all, leaves the line empty rather than a line
    // of blanks.
    const ZQFileItem* item = m_list != nullptr ? m_list->ItemAt(index) : nullptr;
    if (item == nullptr)
        return;
    for (Column column : m_columns)
        WriteColumn(column, line, *item, twoRow);
    line += ' ';
}

void ZQRender::WriteColumn(Column column, std::string& line, const ZQFileItem& item, bool twoRow) const
{
    switch (column) {
    case Column::kMark:
        line += MarkOf(item);
        break;
    case Column::kIconSpace:
        line += "  ";
        break;
    case Column::kOpenBracket:
        // One column for the opening bracket. The closing "> " comes from RenderSize in kSizeNone.
        line += item.IsDirectory() ? '<' : ' ';
        break;
    case Column::kNameAndExtension:
        WriteNameAndExtension(line, item, twoRow);
        break;
    case Column::kName:
        WriteName(line, item, twoRow);
        break;
    case Column::kShortName:
        line += ZQTextWidth::PadOrCut(item.GetShortDisplay(), ZQFileItem::kShortDisplayWidth);
        line += ' ';
        break;
    case Column::kSize:
        RenderSize(line, item, m_format.FileSize);
        break;
    case Column::kCreationTime:
        RenderCreationTime(line, item);
        break;
    case Column::kAccessTime:
        RenderAccessTime(line, item);
        break;
    case Column::kWriteTime:
        RenderWriteTime(line, item);
        break;
    case Column::kAttributes:
        RenderAttributes(line, item);
        break;
    }
}

// N columns of base name, the dot in the separator column, E columns of
// extension and a blank. A cut base name ends in "*" just before the dot; a
// cut extension puts "*" in place of the closing blank. A name without an
// extension may use the whole field.
void ZQRender::WriteNameAndExtension(std::string& line, const ZQFileItem& item, bool twoRow) const
{
    const std::string_view shown = ShownName(item, twoRow);
    if (item.GetDotIndex() < 0) {
        // A name without a dot may spill over the dot and extension columns. With widths 8 and 3
        // the room is 12, so a longer name is cut to 12 and its '*' takes the closing blank,
        // giving 13 columns.
        const int room = m_nameWidth + 1 + m_extensionWidth;
        if (ZQTextWidth::Columns(shown) > room) {
            line += ZQTextWidth::Cut(shown, room);
            line += '*';
        } else {
            line += ZQTextWidth::Pad(shown, room + 1);
        }
        return;
    }
    const std::string_view base = BaseOf(item, shown);
    if (ZQTextWidth::Columns(base) > m_nameWidth) {
        // With a zero base width nothing is written, rather than cutting to -1 columns.
        if (m_nameWidth > 0) {
            line += ZQTextWidth::Cut(base, m_nameWidth - 1);
            line += '*';
        }
    } else {
        line += ZQTextWidth::Pad(base, m_nameWidth);
    }
    line += '.';
    const std::string_view extension = ExtensionOf(item);
    if (ZQTextWidth::Columns(extension) > m_extensionWidth) {
        // With an extension width of 3, "html" becomes "htm*": the '*' takes the closing blank's
        // column.
        line += ZQTextWidth::Cut(extension, m_extensionWidth);
        line += '*';
    } else {
        line += ZQTextWidth::Pad(extension, m_extensionWidth + 1);
    }
}

// N columns and a blank. A longer name keeps its extension in sight when
// ".ext" is narrower than the column: its start, "*", ".ext"; otherwise its
// first N columns and "*" in place of the blank.
void ZQRender::WriteName(std::string& line, const ZQFileItem& item, bool twoRow) const
{
    const std::string_view shown = ShownName(item, twoRow);
    if (ZQTextWidth::Columns(shown) <= m_nameWidth) {
        line += ZQTextWidth::Pad(shown, m_nameWidth + 1);
        return;
    }
    const std::string_view extension = ExtensionOf(item);
    const int dottedColumns = ZQTextWidth::Columns(extension) + 1;
    // The strict "<" leaves at least one column for the start of the name. With width 10,
    // "verylongname.txt" has ".txt" of 4 columns and becomes "veryl*.txt " (5 + 2 + 3 + 1 = 11
    // columns).
    if (item.GetDotIndex() >= 0 && dottedColumns < m_nameWidth) {
        line += ZQTextWidth::Cut(shown, m_nameWidth - dottedColumns - 1);
        line += "*.";
        line += extension;
        line += ' ';
        return;
    }
    // No dot, or ".ext" too wide: the first N columns, then '*' in place of the blank.
    line += ZQTextWidth::Cut(shown, m_nameWidth);
    line += '*';
}

void ZQRender::RenderItem(int index, std::string& line) const
{
    line.clear();
    const ZQFileItem* item = m_list != nullptr ? m_list->ItemAt(index) : nullptr;
    if (item == nullptr)
        return;
    const int separator = item->GetSeparatorIndex();
    std::string_view folder;
    // A separator at index 0 yields no folder text. Otherwise the text keeps its trailing
    // separator, so "a\b\file.c" gives "a\b\".
    if (separator > 0)
        folder = std::string_view(item->GetNameText()).substr(0, static_cast<std::size_t>(separator) + 1);
    RenderDetailRow(line, folder);
}

void ZQRender::RenderDetailRow(std::string& line, std::string_view text) const
{
    // The start is 3, or 5 with the icon space, and never past the line. With line width 31 and no
    // icons, this writes 3 blanks and then 28 columns of text.
    const int start = std::min(kDetailColumn + ((m_format.FileInfo & kIconSpace) ? kIconColumns : 0), m_lineWidth);
    line.assign(static_cast<std::size_t>(start), ' ');
    line += ZQTextWidth::PadOrCut(text, m_lineWidth - start);
}

int ZQRender::LinesPerItem() const
{
    // Ordinary folders use one row. The archive and file-tray renderers override this to use two.
    return 1;
}

void ZQRender::RenderCreationTime(std::string& out, const ZQFileItem& item) const
{
    WriteTime(out, item.GetCreationTime(), "C", kCreationTime, kCreationClock);
}

void ZQRender::RenderAccessTime(std::string& out, const ZQFileItem& item) const
{
    WriteTime(out, item.GetAccessTime(), "A", kAccessTime, kAccessClock);
}

void ZQRender::RenderWriteTime(std::string& out, const ZQFileItem& item) const
{
    WriteTime(out, item.GetWriteTime(), "", kWriteTime, kWriteClock);
}

void ZQRender::WriteTime(std::string& out, const ZQFileTime& time, const char* letter, int dateBit,
                         int clockBit) const
{
    const int flags = m_format.FileInfo;
    // Within RenderLine a time column exists only with its date bit. So the time-only branch
    // serves direct calls of the Render*Time methods, which write nothing when neither bit is set.
    if (flags & dateBit) {
        out += letter;
        if (flags & clockBit)
            time.FormatDateTime(out);
        else
            time.FormatShortDate(out);
    } else if (flags & clockBit) {
        time.FormatTime(out);
    } else {
        return;
    }
    out += ' ';
}

void ZQRender::RenderSize(std::string& out, const ZQFileItem& item, int mode) const
{
    const bool directory = item.IsDirectory();
    switch (mode) {
    case kSizeLong:
        // The directory text was padded to 14 columns in SetFormat. A file's grouped size is
        // followed by its closing blank here.
        if (directory) {
            out += m_dirDescLong;
        } else {
            out += FormatSizeGrouped(item.GetSize());
            out += ' ';
        }
        break;
    case kSizeShort:
        out += directory ? m_dirDescShort : FormatSizeShort(item.GetSize());
        break;
    case kSizeNone:
        // Closes the '<' written by kOpenBracket, or leaves two blanks for a file; with the
        // bracket this makes kBracketColumns.
        out += directory ? "> " : "  ";
        break;
    default:
        break;
    }
}

void ZQRender::RenderAttributes(std::string& out, const ZQFileItem& item) const
{
    // Four letters and a blank make the 5 of AttributeColumns. A subclass that changes this text
    // must change AttributeColumns to match.
    out += item.HasAttribute(plat::FILE_ATTRIBUTE_READONLY) ? 'R' : '_';
    out += item.HasAttribute(plat::FILE_ATTRIBUTE_HIDDEN) ? 'H' : '_';
    out += item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM) ? 'S' : '_';
    out += item.HasAttribute(plat::FILE_ATTRIBUTE_ARCHIVE) ? 'A' : '_';
    out += ' ';
}

int ZQRender::AttributeColumns() const
{
    return 5;
}

int ZQRender::GetIconColumn() const
{
    // The icon space directly follows the two mark columns.
    return (m_format.FileInfo & kIconSpace) ? kMarkColumns : -1;
}
