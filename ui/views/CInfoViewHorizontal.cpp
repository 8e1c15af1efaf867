/*
 * Lays out the stacked information view. Four drive rows sit at the top, then the listing's mask,
 * marks and marked size. When there is a cursor item, its names, size, time stamps and attributes
 * follow, each row's top advanced by the fixed or proportional line height. Both block heights are
 * fixed by the options alone, not by the texts.
 */
#include "ui/views/CInfoViewHorizontal.h"

#include <algorithm>

namespace {

// Spaces are stripped from the front only; an all-blank text becomes empty.
std::string WithoutLeadingBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

QSize CInfoViewHorizontal::minimumSizeHint() const
{
    // A cell of spare room on the right, as the rows start at the left edge.
    return QSize((kColumns + 1) * FixedCharWidth(), 0);
}

void CInfoViewHorizontal::LayoutLines(std::vector<Row>& drive, std::vector<Row>& item)
{
    const ZQInfoTexts& texts = GetTexts();
    const int hf = FixedLineHeight();
    const int hp = ProportionalLineHeight();
    const int options = GetDrawOptions();
    const bool twoLines = options & ZQInfoTexts::kStampsTwoLines;

    drive.push_back(ProportionalRow(0, hp, texts.root, false, false));
    drive.push_back(ProportionalRow(hp, hp, texts.label, false, false));
    drive.push_back(FixedRow(2 * hp, texts.driveType, false));
    drive.push_back(FixedRow(2 * hp + hf, WithoutLeadingBlanks(texts.freeSpace), false));
    // Four rows plus half a proportional line below; with hp 16 and hf 14 that is 8 + 60 = 68 px.
    m_driveBlock = QRect(0, 0, width(), hp / 2 + 2 * (hp + hf));

    const int top = m_driveBlock.bottom() + 1;
    // Room for the whole item block is kept even when there is no item: 12 fixed lines with
    // two-line stamps, else 9, plus two proportional lines for the long name.
    m_itemBlock = QRect(0, top, width(), hf / 2 + 2 * hp + (twoLines ? 12 : 9) * hf);
    int y = top;
    item.push_back(FixedRow(y, texts.mask, false));
    item.push_back(FixedRow(y += hf, texts.marks, false));
    item.push_back(FixedRow(y += hf, " " + texts.markedSize + "Byte(s)", false));
    y += hf;
    if (!texts.hasItem)
        return;
    if (options & ZQInfoTexts::kLongName)
        item.push_back(ProportionalRow(y, 2 * hp, texts.longName, true, true));
    // y advances even when a name is left out, so the rows below keep their places whatever the
    // options.
    y += 2 * hp;
    if (options & ZQInfoTexts::kShortName)
        item.push_back(FixedRow(y, texts.shortName, true));
    // Half a fixed line of space separates the names from the size.
    y += hf + hf / 2;
    item.push_back(FixedRow(y, texts.size, true));
    y += hf;
    if (twoLines) {
        for (const std::string& line : {texts.createdDate, " " + texts.createdTime, texts.accessDate,
                                        " " + texts.accessTime, "M" + texts.writeDate, " " + texts.writeTime}) {
            item.push_back(FixedRow(y, line, true));
            y += hf;
        }
    } else {
        for (const std::string& line : {texts.createdDate + " " + texts.createdTime,
                                        texts.accessDate + " " + texts.accessTime,
                                        "M" + texts.writeDate + " " + texts.writeTime}) {
            item.push_back(FixedRow(y, line, true));
            y += hf;
        }
    }
    item.push_back(FixedRow(y, texts.attributes, true));
}
