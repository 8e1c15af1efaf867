/*
 * Lays out two band widgets side by side on one row, or one above the other on two rows after a
 * break, and draws a border and a two-line gripper at the left of each band. SetBands, SetBreak,
 * SetBandWidths and resizes store their state and call Layout. Layout turns the widget's width,
 * the row height and the stored widths into m_rects and places each band inside its rect, to the
 * right of the gripper. Painting and gripper hit tests read m_rects, so they show the last Layout.
 * A gripper drag runs press, move, release: press takes a snapshot, moves change the break or the
 * first band's width, and release stores the width and emits LayoutChanged once if anything
 * changed.
 */
#include "ui/mainframe/CReBar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CReBar::CReBar(QWidget* parent) : QWidget(parent)
{
    // The object name is "id" followed by the decimal digits of kReBarId.
    setObjectName(QStringLiteral("id%1").arg(kReBarId));
    // The height is fixed and follows sizeHint, which doubles after a break; the width may grow to
    // whatever the parent gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CReBar::SetBands(QWidget* first, QWidget* second)
{
    // Either band may be null: Layout still computes and paints its rect but gives no widget a
    // geometry.
    m_bands[0] = first;
    m_bands[1] = second;
    for (QWidget* band : m_bands) {
        if (band) {
            // Taking the widget as a child makes the rebar its owner. The show call is needed
            // because a child added to a widget that is already visible stays hidden until it is
            // shown.
            band->setParent(this);
            band->show();
        }
    }
    // The row height comes from the bands' size hints, so the parent layout has to ask for
    // sizeHint again.
    updateGeometry();
    Layout();
}

QWidget* CReBar::GetBand(int band) const
{
    // An index other than 0 or 1 gives null instead of reading past the two-entry array.
    return band == 0 || band == 1 ? m_bands[band] : nullptr;
}

void CReBar::SetBreak(bool breakRow)
{
    if (breakRow == m_break)
        return;
    m_break = breakRow;
    // The height hint changes between one and two rows, so the parent layout has to re-read it
    // before the bands are placed.
    updateGeometry();
    Layout();
}

void CReBar::SetBandWidths(int firstWidth, int firstMinimum, int secondMinimum)
{
    // Negative values clamp to 0, so Layout's minima are never below zero. The height does not
    // depend on these widths, so there is no updateGeometry here.
    m_firstWidth = std::max(0, firstWidth);
    m_firstMinimum = std::max(0, firstMinimum);
    m_secondMinimum = std::max(0, secondMinimum);
    Layout();
}

int CReBar::GetFirstBandWidth() const
{
    // Reads the rect as laid out, not m_firstWidth. After a break this is the whole widget width,
    // and before the first Layout it is 0.
    return m_rects[0].width();
}

QRect CReBar::GetBandRect(int band) const
{
    return band == 0 || band == 1 ? m_rects[band] : QRect();
}

int CReBar::RowHeight() const
{
    int height = 0;
    for (QWidget* band : m_bands) {
        if (band)
            height = std::max(height, band->sizeHint().height());
    }
    // The extra 4 pixels are the 2 above and 2 below that Layout leaves around each band widget.
    // For example, bands whose hints are 22 and 24 high give a row of 28.
    return height + 4;
}

QSize CReBar::sizeHint() const
{
    // The width of 400 is only a preference; the expanding policy lets the parent stretch it.
    return QSize(400, RowHeight() * (m_break ? 2 : 1));
}

QSize CReBar::minimumSizeHint() const
{
    // The least width is room for both grippers, at one row's or two rows' height.
    return QSize(2 * kGripperWidth, sizeHint().height());
}

void CReBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rects depend on the width, so every resize recomputes them.
    Layout();
}

void CReBar::Layout()
{
    const int width = this->width();
    const int row = RowHeight();
    if (m_break) {
        // After a break, each band fills a full-width row of its own, and m_firstWidth is left as
        // it is.
        m_rects[0] = QRect(0, 0, width, row);
        m_rects[1] = QRect(0, row, width, row);
    } else {
        // The second band keeps its least width before the first gets its
        // own; the first keeps at least its gripper.
        const int most = std::max(kGripperWidth, width - kGripperWidth - m_secondMinimum);
        // Taking the min keeps least at or below most, which std::clamp requires. With width 500,
        // second minimum 100 and first minimum 50: most is 390, least is 60, and a stored width of
        // 300 stays 300. With width 100: most is max(10, -10) = 10, least is 10, so the first band
        // shrinks to its gripper.
        const int least = std::min(most, kGripperWidth + m_firstMinimum);
        const int first = std::clamp(m_firstWidth, least, most);
        m_rects[0] = QRect(0, 0, first, row);
        // The second band starts where the first ends and takes the rest of the row. The max keeps
        // its width at 0 when the widget is narrower than the first band, and paintEvent then
        // skips that empty rect.
        m_rects[1] = QRect(first, 0, std::max(0, width - first), row);
    }
    for (int band = 0; band < 2; ++band) {
        if (m_bands[band])
            m_bands[band]->setGeometry(m_rects[band].adjusted(kGripperWidth, 2, -2, -2));
    }
    // The borders and grippers are painted from m_rects, so they have to be redrawn after every
    // layout.
    update();
}

void CReBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    for (const QRect& band : m_rects) {
        // Skips a rect that has no area: one not laid out yet, or a second band squeezed to width
        // 0.
        if (band.isEmpty())
            continue;
        // A band border and two raised lines for the gripper.
        painter.setPen(colours.color(QPalette::Mid));
        // Shrinking by one pixel keeps the pen's right and bottom lines inside the band.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
        // Each ridge is a light line with a dark line one pixel to its right, at offsets 3 and 6,
        // so both ridges fit inside the 10-pixel gripper.
        for (int x : {3, 6}) {
            painter.setPen(colours.color(QPalette::Light));
            painter.drawLine(band.left() + x, band.top() + 3, band.left() + x, band.bottom() - 3);
            painter.setPen(colours.color(QPalette::Dark));
            painter.drawLine(band.left() + x + 1, band.top() + 3, band.left() + x + 1, band.bottom() - 3);
        }
    }
}

int CReBar::GripperAt(const QPoint& point) const
{
    for (int band = 0; band < 2; ++band) {
        const QRect& rect = m_rects[band];
        // Only the leftmost kGripperWidth pixels of a band count. The rects do not overlap, so at
        // most one band matches.
        if (rect.contains(point) && point.x() < rect.left() + kGripperWidth)
            return band;
    }
    return -1;
}

void CReBar::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on a gripper starts a drag. Any other press sets -1, which also makes
    // later moves and the release go to the base class.
    m_dragBand = event->button() == Qt::LeftButton ? GripperAt(event->position().toPoint()) : -1;
    if (m_dragBand < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The snapshot lets each move be measured from the press rather than added up step by step, so
    // the border follows the pointer exactly.
    m_dragStart = event->position().toPoint();
    m_dragWidth = m_rects[0].width();
    m_dragBreak = m_break;
    m_dragChanged = false;
}

void CReBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragBand < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - m_dragStart;
    // For a row of 28, the pointer has to move more than 14 pixels vertically to change the rows.
    const int half = RowHeight() / 2;
    // Down from one row or up from two (the second band), or down with the
    // first band from two rows: the bands change rows.
    bool breakRow = m_dragBreak;
    // From one row, either gripper dragged more than half a row down breaks the bands. From two
    // rows, the second band dragged up or the first band dragged down joins them again. The other
    // two directions leave the break as it was.
    if (!m_dragBreak && moved.y() > half)
        breakRow = true;
    else if (m_dragBreak && ((m_dragBand == 1 && moved.y() < -half) || (m_dragBand == 0 && moved.y() > half)))
        breakRow = false;
    // This compares with the current break, not the one at the press, so SetBreak runs once each
    // time the threshold is crossed, and again if the pointer comes back.
    if (breakRow != m_break) {
        SetBreak(breakRow);
        m_dragChanged = true;
    }
    // Only the second band's gripper sits on the border, and only on one row. The stored width may
    // fall out of range here, and Layout clamps it without storing the clamped value.
    if (!m_break && m_dragBand == 1 && moved.x() != 0) {
        // For example, a width of 300 at the press and a move of 40 pixels to the right gives 340.
        m_firstWidth = m_dragWidth + moved.x();
        Layout();
        m_dragChanged = true;
    }
}

void CReBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragBand < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragBand = -1;
    if (m_dragChanged) {
        // The border stays where the user left it; on two rows the first
        // band fills its row and the border keeps for a later return.
        if (!m_break)
            m_firstWidth = m_rects[0].width();
        // Emitted once per drag, on release, not on every move.
        LayoutChanged.Emit();
    }
}
