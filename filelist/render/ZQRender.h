#pragma once
// Turns one item of a file list into a line of fixed-width text laid out by
// a display record (FileInfoColumns): the mark, the icon space, the name
// (with or without a separate extension column), the 8.3 name, the size,
// the three times and the attributes, each a column of fixed width, so that
// a view can draw a grid of equal columns and the copy commands can put the
// same text on the clipboard.
//
// Widths are display columns (ZQTextWidth). A text that does not fit is cut
// on a character boundary, a wide character that would straddle the cut
// becoming a blank, so every line rendered for an item is exactly
// GetLineWidth() columns wide, whatever its names hold.
//
// Each folder kind has its renderer (ZQRender for ordinary folders,
// ZQRenderNTFS, ZQRenderArchive, ZQRenderFileTray); whoever makes one owns
// it. A renderer reads the list it is bound to and never changes it; it
// belongs to the thread that owns that list. Lay it out again whenever the
// display record or the list's contents change.

#include "options/FileInfoColumns.h"

#include <string>
#include <string_view>
#include <vector>

class ZQFileItem;
class ZQFileList;
class ZQFileTime;

class ZQRender {
public:
    /// FileInfo bits of the display record.
    enum Info : int {
        kShortName = 0x2,
        kLongName = 0x4,
        /// With kLongName: the extension in a column of its own.
        kExtensionColumn = 0x8,
        kAttributes = 0x10,
        kCreationTime = 0x20,
        kAccessTime = 0x40,
        kWriteTime = 0x80,
        /// Each time column with the time of day as well as the date.
        kCreationClock = 0x100,
        kWriteClock = 0x200,
        kAccessClock = 0x400,
        /// Two blank columns after the mark, where the view draws the icon.
        kIconSpace = 0x800,
        /// The name widths are not cut to the longest names of the list.
        kFullNameWidths = 0x2000,
    };
    /// FileSize modes of the display record.
    enum SizeMode : int {
        kSizeLong = 0,
        kSizeShort = 1,
        /// No size: directories are bracketed "<" name "> " instead.
        kSizeNone = 2,
    };
    /// Bound to no list; the format {kLongName, kSizeLong, 13, 4}, not laid out.
    ZQRender();
    virtual ~ZQRender();
    ZQRender(const ZQRender&) = delete;
    ZQRender& operator=(const ZQRender&) = delete;

    /// The list whose items are rendered (null: none); kept by the caller.
    virtual void SetList(const ZQFileList* list);
    /// Builds the columns from `record` and the list's longest names and
    /// returns the line width. The archive form changes `record` itself.
    virtual int Layout(FileInfoColumns& record);
    /// The line of the item at `index`: exactly GetLineWidth() columns, the
    /// last one a blank; empty when the list has no item there. With
    /// `twoRow` the names leave out their folder part (RenderItem shows it).
    virtual void RenderLine(int index, std::string& line, bool twoRow) const;
    /// The second row of two-row display: GetLineWidth() blanks with the
    /// folder part of the item's name ("a\b\" of "a\b\file.c") from the
    /// detail column on; empty when the list has no item there.
    virtual void RenderItem(int index, std::string& line) const;
    /// Text rows per item: 1, or 2 for archives and file trays.
    virtual int LinesPerItem() const;
    /// Takes the record for the time columns without building columns.
    virtual void SetFormat(const FileInfoColumns& record);

    // One column of `item`, appended to `out`.

    /// With kCreationTime: "C", the date (with kCreationClock the date and
    /// time), a blank; without it but with kCreationClock: the time and a
    /// blank; else nothing.
    virtual void RenderCreationTime(std::string& out, const ZQFileItem& item) const;
    /// The same with "A", kAccessTime and kAccessClock.
    virtual void RenderAccessTime(std::string& out, const ZQFileItem& item) const;
    /// The same with no letter, kWriteTime and kWriteClock.
    virtual void RenderWriteTime(std::string& out, const ZQFileItem& item) const;
    /// The size column in `mode`: 14, 8 or 2 columns (the closing half of
    /// a bracketed directory); nothing for an unknown mode.
    virtual void RenderSize(std::string& out, const ZQFileItem& item, int mode) const;
    /// "R", "H", "S", "A", each "_" when clear, and a blank.
    virtual void RenderAttributes(std::string& out, const ZQFileItem& item) const;

    /// The width of every rendered line, in display columns.
    int GetLineWidth() const { return m_lineWidth; }
    /// The record in use, its widths clamped to FileInfoColumns' bounds (a
    /// record from a damaged store or a caller's own numbers).
    const FileInfoColumns& GetFormat() const { return m_format; }
    /// The first of the two columns kept for the icon; -1 without them.
    int GetIconColumn() const;
    /// The name and extension widths of the last layout.
    int GetNameWidth() const { return m_nameWidth; }
    int GetExtensionWidth() const { return m_extensionWidth; }

protected:
    const ZQFileList* GetList() const { return m_list; }
    /// Width of the attribute column, closing blank included.
    virtual int AttributeColumns() const;
    /// The blank second row with `text` from the detail column on, cut at
    /// the line width.
    void RenderDetailRow(std::string& line, std::string_view text) const;

private:
    enum class Column {
        kMark,
        kIconSpace,
        kOpenBracket,
        kNameAndExtension,
        kName,
        kShortName,
        kSize,
        kCreationTime,
        kAccessTime,
        kWriteTime,
        kAttributes,
    };

    void AddNameColumns(int& width);
    void AddTimeColumns(int& width);
    void WriteColumn(Column column, std::string& line, const ZQFileItem& item, bool twoRow) const;
    void WriteNameAndExtension(std::string& line, const ZQFileItem& item, bool twoRow) const;
    void WriteName(std::string& line, const ZQFileItem& item, bool twoRow) const;
    void WriteTime(std::string& out, const ZQFileTime& time, const char* letter, int dateBit, int clockBit) const;

    const ZQFileList* m_list = nullptr;
    FileInfoColumns m_format{kLongName, kSizeLong, 13, 4};
    std::vector<Column> m_columns;
    int m_lineWidth = 1;
    int m_nameWidth = 0;
    int m_extensionWidth = 0;
    // The directory texts of the size column, taken with the format so that
    // painting reads no option.
    std::string m_dirDescLong;
    std::string m_dirDescShort;
};
