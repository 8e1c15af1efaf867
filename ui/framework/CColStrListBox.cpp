/*
 * Each entry's COLORREF is kept in an item data role, which the delegate reads to draw the text
 * and which AddString, SetSorted and SortedRow read to place entries. The background is kept both
 * in m_background and in the palette's Base colour, so the rows and the empty area below them
 * match. Sorted insertion walks the rows with CompareItem, and SetSorted(true) empties the box and
 * refills it the same way.
 */
#include "ui/framework/CColStrListBox.h"

#include "ui/framework/ZQColorRef.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Item data role holding the entry's COLORREF; InsertAt and SetColor set it, and the delegate and
// GetColor read it.
constexpr int kColorRole = Qt::UserRole + 1;

int Byte(plat::DWORD colorref, int shift)
{
    // One 8-bit channel of 0x00BBGGRR: shift 0 is red, 8 green and 16 blue, so shift 8 of
    // 0x00336699 gives 0x66.
    return static_cast<int>((colorref >> shift) & 0xFF);
}

// Text in the entry's colour on the box's background; a selected entry is
// framed in the inverted background colour.
class ColourDelegate final : public QStyledItemDelegate {
public:
    explicit ColourDelegate(CColStrListBox& box) : QStyledItemDelegate(&box), m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const plat::DWORD background = m_box.GetBackground();
        painter->save();
        painter->fillRect(option.rect, ToQColor(background));
        painter->setPen(ToQColor(index.data(kColorRole).value<plat::DWORD>()));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_Selected) {
            // XOR with 0xFFFFFF inverts each channel, so a white background gets a black frame;
            // the rectangle shrinks by one pixel so the pen stays inside the row.
            painter->setPen(ToQColor(background ^ 0xFFFFFF));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is kItemHeight pixels tall, which setUniformItemSizes lets the view assume for
        // all rows.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CColStrListBox::kItemHeight);
    }

private:
    CColStrListBox& m_box;
};

}  // namespace

CColStrListBox::CColStrListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ColourDelegate(*this));
    setUniformItemSizes(true);
    // Puts the default white into the palette.
    SetBackground(m_background);
}

void CColStrListBox::SetBackground(plat::DWORD colorref)
{
    // The top byte is dropped, so GetBackground always returns a plain 0x00BBGGRR value.
    m_background = colorref & 0xFFFFFF;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(m_background));
    setPalette(colours);
    viewport()->update();
}

void CColStrListBox::SetSorted(bool sorted)
{
    // Turning sorting off only stops later AddString calls from sorting; the current order stays.
    m_sorted = sorted;
    if (!sorted)
        return;
    // Re-insert in order; equal entries keep their order.
    std::vector<std::pair<std::string, plat::DWORD>> entries;
    for (int row = 0; row < count(); ++row)
        entries.emplace_back(GetText(row), GetColor(row));
    // Texts and colours are copied out first because clear deletes the items.
    clear();
    for (const auto& [text, colour] : entries)
        InsertAt(SortedRow(colour), text, colour);
}

int CColStrListBox::AddString(const std::string& text)
{
    // A new entry always starts in m_defaultColor; a later SetColor does not move it, even in a
    // sorted box.
    return InsertAt(m_sorted ? SortedRow(m_defaultColor) : count(), text, m_defaultColor);
}

void CColStrListBox::ResetContent()
{
    clear();
}

bool CColStrListBox::SetColor(int index, plat::DWORD colorref)
{
    QListWidgetItem* entry = index >= 0 ? item(index) : nullptr;
    if (!entry)
        return false;
    entry->setData(kColorRole, QVariant::fromValue(colorref));
    return true;
}

plat::DWORD CColStrListBox::GetColor(int index) const
{
    const QListWidgetItem* entry = index >= 0 ? item(index) : nullptr;
    return entry ? entry->data(kColorRole).value<plat::DWORD>() : m_defaultColor;
}

std::string CColStrListBox::GetText(int index) const
{
    const QListWidgetItem* entry = index >= 0 ? item(index) : nullptr;
    return entry ? entry->text().toStdString() : std::string();
}

int CColStrListBox::CompareItem(plat::DWORD a, plat::DWORD b)
{
    a &= 0xFFFFFF;
    b &= 0xFFFFFF;
    if (a == b)
        return 0;
    const int sumA = Byte(a, 0) + Byte(a, 8) + Byte(a, 16);
    const int sumB = Byte(b, 0) + Byte(b, 8) + Byte(b, 16);
    if (sumA != sumB)
        return sumA < sumB ? -1 : 1;
    // Pure red 0x0000FF and pure blue 0xFF0000 both sum to 255; blue is compared first and `b` has
    // more of it, so the result is 1 and blue comes first.
    for (int shift : {16, 8, 0}) {
        if (Byte(a, shift) != Byte(b, shift))
            return Byte(a, shift) > Byte(b, shift) ? -1 : 1;
    }
    return 0;
}

int CColStrListBox::InsertAt(int row, const std::string& text, plat::DWORD colorref)
{
    auto* entry = new QListWidgetItem(QString::fromStdString(text));
    entry->setData(kColorRole, QVariant::fromValue(colorref));
    insertItem(row, entry);
    return row;
}

int CColStrListBox::SortedRow(plat::DWORD colorref) const
{
    int row = 0;
    // Steps past every entry that compares equal or earlier, so a colour lands after its equals.
    while (row < count() && CompareItem(GetColor(row), colorref) <= 0)
        ++row;
    return row;
}
