#pragma once
// A report list whose click anywhere on a row selects that row, with the
// few helpers the dialogs use: columns, sub-item texts, the focused row,
// selecting one row and clearing the selection.

#include <QTreeWidget>

#include <string>

class CRevListCtrl final : public QTreeWidget {
public:
    explicit CRevListCtrl(QWidget* parent = nullptr);

    /// Adds a column with its header text and width at `column` (columns
    /// after it move right).
    void InsertColumn(int column, const std::string& text, int width);
    /// Adds a row with the first column's text at `index` (at the end when
    /// out of range); its index.
    int InsertItem(int index, const std::string& text);
    /// Sets one cell; false for a row or column that does not exist.
    bool SetItemText(int index, int subItem, const std::string& text);
    std::string GetItemText(int index, int subItem) const;
    int GetItemCount() const { return topLevelItemCount(); }

    /// The focused row; -1 when none.
    int GetFocusedItem() const;
    /// Selects and focuses the row and scrolls it into view; false for a
    /// row that does not exist.
    bool SelectItem(int index);
    /// No row stays selected.
    void ClearSelection();

    /// Wide enough to show every column without scrolling sideways.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int ColumnsWidth() const;
};
