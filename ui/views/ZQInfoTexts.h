#pragma once
// The texts an information view shows for its pane: the drive (root,
// volume label, drive type, free space) and the listing (mask, marks,
// marked size) with the cursor item's names, size, time stamps and
// attributes, formatted by the view's display options. Built from values
// the list already holds; only the drive type asks the volume, which is
// why the drive part is built apart and less often. A value type.

#include "platform/WinTypes.h"

#include <string>

class ZQFileOperator;

struct ZQInfoTexts {
    /// The display options (the view's "DrawOpt" bits).
    enum Option : int {
        kFreeSpaceUnits = 0x01,
        kStampsTwoLines = 0x02,
        kFileSizeUnits = 0x04,
        kLongName = 0x08,
        kShortName = 0x10,
        kMarkedSizeUnits = 0x20,
    };
    /// Long name and two-line time stamps.
    static constexpr int kDefaultOptions = kLongName | kStampsTwoLines;

    // The drive.

    /// "C:" for a drive path, the root for a UNC path, " " when the root is empty.
    std::string root = " ";
    /// " " when empty.
    std::string label = " ";
    std::string driveType;
    /// Grouped bytes or the short unit form, blanks kept.
    std::string freeSpace;

    // The listing.

    std::string mask;
    /// "%4d/%4d Mark(s)": marks against listed files and directories.
    std::string marks;
    /// Grouped bytes or the short unit form, blanks kept.
    std::string markedSize;

    // The cursor item; hasItem false when the cursor is on none.

    bool hasItem = false;
    plat::DWORD itemColor = 0;
    std::string longName;
    /// The 8.3 layout, 12 columns.
    std::string shortName;
    /// The renderer's size text, trimmed.
    std::string size;
    /// The renderer's attribute letters, trimmed.
    std::string attributes;
    /// "2024/03/05" and "09:07:03" of creation, access and write.
    std::string createdDate, createdTime, accessDate, accessTime, writeDate, writeTime;

    /// The drive part of `list`'s folder.
    void SetDrive(const ZQFileOperator& list, int options);
    /// The listing part and the cursor item of `list`. The item's colour is
    /// its extension colour, else `directory` for a directory, else `normal`.
    void SetListing(const ZQFileOperator& list, int options, plat::DWORD normal, plat::DWORD directory);

    bool operator==(const ZQInfoTexts&) const = default;
};
