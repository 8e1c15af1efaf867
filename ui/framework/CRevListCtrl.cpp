/*
 * Wraps QTreeWidget as a flat report list that selects whole rows: rows are top-level items only,
 * and a row index is a top-level index throughout. Columns start at none and are added by
 * InsertColumn, which shifts existing cells and makes layouts re-read the width hints.
 */
#include "ui/framework/CRevListCtrl.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

CRevListCtrl::CRevListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    // The last column keeps its width instead of filling the view, so the header length is the sum
    // of the widths set.
    header()->setStretchLastSection(false);
    // Narrow columns (a key column of 20 pixels) keep the width asked for.
    header()->setMinimumSectionSize(0);
}

int CRevListCtrl::ColumnsWidth() const
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Room for a vertical scroll bar is always counted, so the columns fit even when the rows
    // overflow.
    return header()->length() + 2 * frameWidth() + scrollBar;
}

QSize CRevListCtrl::sizeHint() const
{
    const QSize hint = QTreeWidget::sizeHint();
    return QSize(std::max(hint.width(), ColumnsWidth()), hint.height());
}

QSize CRevListCtrl::minimumSizeHint() const
{
    const QSize hint = QTreeWidget::minimumSizeHint();
    return QSize(std::max(hint.width(), ColumnsWidth()), hint.height());
}

void CRevListCtrl::InsertColumn(int column, const std::string& text, int width)
{
    const int columns = columnCount();
    // An index past the end appends: with 2 columns, 5 becomes 2.
    column = std::clamp(column, 0, columns);
    QStringList labels;
    for (int i = 0; i < columns; ++i)
        labels << headerItem()->text(i);
    labels.insert(column, QString::fromStdString(text));
    setColumnCount(columns + 1);
    // Cells move right with their column.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* entry = topLevelItem(row);
        // Copies from the last column down to the new one, so no cell is overwritten before it has
        // moved.
        for (int i = columns; i > column; --i)
            entry->setText(i, entry->text(i - 1));
        entry->setText(column, QString());
    }
    setHeaderLabels(labels);
    setColumnWidth(column, width);
    // Layouts then re-read sizeHint, which now includes the new column.
    updateGeometry();
}

int CRevListCtrl::InsertItem(int index, const std::string& text)
{
    // With 3 rows, -1 or 7 gives 3.
    if (index < 0 || index > topLevelItemCount())
        index = topLevelItemCount();
    auto* entry = new QTreeWidgetItem;
    entry->setText(0, QString::fromStdString(text));
    insertTopLevelItem(index, entry);
    return index;
}

bool CRevListCtrl::SetItemText(int index, int subItem, const std::string& text)
{
    QTreeWidgetItem* entry = topLevelItem(index);
    if (!entry || subItem < 0 || subItem >= columnCount())
        return false;
    entry->setText(subItem, QString::fromStdString(text));
    return true;
}

std::string CRevListCtrl::GetItemText(int index, int subItem) const
{
    const QTreeWidgetItem* entry = topLevelItem(index);
    return entry && subItem >= 0 && subItem < columnCount() ? entry->text(subItem).toStdString() : std::string();
}

int CRevListCtrl::GetFocusedItem() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool CRevListCtrl::SelectItem(int index)
{
    QTreeWidgetItem* entry = topLevelItem(index);
    if (!entry)
        return false;
    // The row becomes current as well as selected, so GetFocusedItem returns it.
    setCurrentItem(entry);
    entry->setSelected(true);
    scrollToItem(entry);
    return true;
}

void CRevListCtrl::ClearSelection()
{
    // The focused row is left as it is, so GetFocusedItem can still return it.
    clearSelection();
}
