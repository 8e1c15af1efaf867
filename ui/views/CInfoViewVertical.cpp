/*
 * Lays out the compact information view. The whole drive goes in one proportional row, and the
 * listing goes in one fixed row. The cursor item follows: its attributes, size and optional short
 * name in a fixed row, with the long name in the proportional font to the right, then the time
 * stamps in one or two fixed rows.
 */
#include "ui/views/CInfoViewVertical.h"

#include "common/text/ZQTextWidth.h"

#include <algorithm>

namespace {

/// Columns of one time-stamp field, so that the times line up under their dates.
constexpr int kStampColumns = 11;

bool IsDriveRoot(const std::string& root)
{
    // True for any two-character text ending in ':'; such a root gets a trailing blank before the
    // label.
    return root.size() == 2 && root[1] == ':';
}

}  // namespace

void CInfoViewVertical::LayoutLines(std::vector<Row>& drive, std::vector<Row>& item)
{
    const ZQInfoTexts& texts = GetTexts();
    const int hf = FixedLineHeight();
    const int hp = ProportionalLineHeight();
    const int options = GetDrawOptions();
    const bool twoLines = options & ZQInfoTexts::kStampsTwoLines;

    const std::string root = IsDriveRoot(texts.root) ? texts.root + " " : texts.root;
    drive.push_back(ProportionalRow(0, hp, root + texts.label + "  " + texts.driveType + "    " + texts.freeSpace,
                                    false, false));
    // Half a fixed line of space under the drive row.
    m_driveBlock = QRect(0, 0, width(), hf / 2 + hp);

    const int top = m_driveBlock.bottom() + 1;
    // The facts in the fixed font and the long name in the proportional one share a row, so the
    // row takes the taller of the two.
    const int itemRow = std::max(hf, hp);
    m_itemBlock = QRect(0, top, width(), hf * (twoLines ? 3 : 2) + itemRow + hf / 5);
    // Two blanks keep a five-digit count ("10000/10000") apart from the mask.
    item.push_back(FixedRow(top, texts.mask + "  " + texts.marks + " " + texts.markedSize + "Byte(s)", false));
    // A fifth of a fixed line of space under the listing row.
    int y = top + hf + hf / 5;
    if (!texts.hasItem) {
        // A blank item row keeps the item block from being empty when there is no cursor item.
        item.push_back(FixedRow(y, " ", true));
        return;
    }
    std::string facts = texts.attributes + " " + texts.size + " ";
    if (options & ZQInfoTexts::kShortName)
        facts += texts.shortName + " ";
    const Row factsRow = FixedRow(y, facts, true);
    item.push_back(factsRow);
    if (options & ZQInfoTexts::kLongName) {
        // The long name starts where the facts' cells end; 20 columns of 8 px put it at x 160.
        const int left = factsRow.cells.columns * FixedCharWidth();
        item.push_back(ProportionalRow(y, itemRow, texts.longName, true, false, left));
    }
    y += itemRow;
    if (twoLines) {
        // Each date is padded or cut to kStampColumns, so the times on the next row start in the
        // same columns.
        item.push_back(FixedRow(y, ZQTextWidth::PadOrCut(texts.createdDate, kStampColumns)
                                       + ZQTextWidth::PadOrCut(texts.accessDate, kStampColumns) + "M" + texts.writeDate,
                                true));
        item.push_back(FixedRow(y + hf, ZQTextWidth::PadOrCut(" " + texts.createdTime, kStampColumns)
                                            + ZQTextWidth::PadOrCut(" " + texts.accessTime, kStampColumns) + " "
                                            + texts.writeTime,
                                true));
    } else {
        item.push_back(FixedRow(y, texts.createdDate + " " + texts.createdTime + "  " + texts.accessDate + " "
                                       + texts.accessTime + "  M" + texts.writeDate + " " + texts.writeTime,
                                true));
    }
}
