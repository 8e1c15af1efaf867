#pragma once
// The container of the two drive bars at the top of the main window. Each
// bar is a band with a gripper on its left. The bands share one row, the
// first as wide as the frame asks, or stand on a row each after a break.
// Dragging the second band's gripper sideways moves the border between
// them; dragging a gripper up or down by half a row puts the bands on one
// row or two. A change made by the user is reported through
// LayoutChanged.
//
// The container owns the bands' widgets.

#include "common/sigslot.h"

#include <QWidget>

class CReBar final : public QWidget {
public:
    static constexpr int kReBarId = 59396;
    static constexpr int kGripperWidth = 10;

    explicit CReBar(QWidget* parent = nullptr);

    /// Puts the two bands' widgets in.
    void SetBands(QWidget* first, QWidget* second);
    QWidget* GetBand(int band) const;

    /// True while the second band stands on a row of its own.
    bool IsBreak() const { return m_break; }
    void SetBreak(bool breakRow);

    /// The first band's width and the least widths of both bands' child
    /// windows, from the frame's shares of its client width. The second
    /// band takes what is left of the row.
    void SetBandWidths(int firstWidth, int firstMinimum, int secondMinimum);
    /// The first band's width as laid out (the whole row after a break).
    int GetFirstBandWidth() const;
    /// The band rectangles as laid out, grippers included.
    QRect GetBandRect(int band) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The user moved the border or put the bands on one row or two.
    sigslot::signal0 LayoutChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int RowHeight() const;
    int GripperAt(const QPoint& point) const;
    void Layout();

    QWidget* m_bands[2] = {nullptr, nullptr};
    QRect m_rects[2];
    bool m_break = true;
    int m_firstWidth = 0;
    int m_firstMinimum = 0;
    int m_secondMinimum = 0;

    // A gripper drag: which band, where it started, the first band's width
    // and the break then.
    int m_dragBand = -1;
    QPoint m_dragStart;
    int m_dragWidth = 0;
    bool m_dragBreak = false;
    bool m_dragChanged = false;
};
