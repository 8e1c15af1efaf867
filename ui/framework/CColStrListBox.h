#pragma once
// A list box that draws each entry in its own colour on one background
// colour; the selected entry gets a frame in the inverted background
// colour instead of a highlight, so that its colour stays visible. A
// sorted box keeps its entries in colour order (CompareItem).

#include "platform/WinTypes.h"

#include <QListWidget>

#include <string>

class CColStrListBox final : public QListWidget {
public:
    static constexpr int kItemHeight = 20;

    explicit CColStrListBox(QWidget* parent = nullptr);

    void SetBackground(plat::DWORD colorref);
    plat::DWORD GetBackground() const { return m_background; }
    /// The colour new entries get.
    void SetDefaultColor(plat::DWORD colorref) { m_defaultColor = colorref; }

    /// Keeps the entries in colour order from now on.
    void SetSorted(bool sorted);

    /// Adds an entry in the default colour: at the end, or in a sorted box
    /// after the entries that do not come after it. Its index.
    int AddString(const std::string& text);
    /// Empties the box.
    void ResetContent();
    /// Gives an entry its colour; false (nothing changes) for an index
    /// outside the entries.
    bool SetColor(int index, plat::DWORD colorref);
    /// The entry's colour; the default colour outside the entries.
    plat::DWORD GetColor(int index) const;
    std::string GetText(int index) const;

    /// The order of a sorted box: equal colours are equal; the smaller sum
    /// of red, green and blue comes first; at equal sums the larger blue,
    /// then the larger green, then the larger red comes first. Negative
    /// when `a` comes first, 0 when equal, positive when `b` comes first.
    static int CompareItem(plat::DWORD a, plat::DWORD b);

private:
    int InsertAt(int row, const std::string& text, plat::DWORD colorref);
    int SortedRow(plat::DWORD colorref) const;

    plat::DWORD m_background = 0xFFFFFF;
    plat::DWORD m_defaultColor = 0;
    bool m_sorted = false;
};
