/*
 * Computes where a view draws its wallpaper, as a rectangle in the view's own coordinates.
 * BaseRect picks the placement area (the view, the screen or both file views) and a starting
 * offset. FilerRect can widen the area to take in the information views. Align then adds the
 * alignment inside the chosen area, and offsets between views are added so that views sharing an
 * area draw parts of one picture.
 */
#include "ui/views/ZQWallpaperPlacement.h"

#include <QPoint>

namespace {

/// A rectangle by its edges, right and bottom exclusive, as the placement
/// arithmetic counts them.
struct Area {
    int left = 0;
    int top = 0;
    // Unlike QRect::right() and bottom(), which are inclusive, right and bottom here are one past
    // the last pixel, so right - left is the width.
    int right = 0;
    int bottom = 0;
};

Area AreaOf(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

Area Spanning(const QRect& first, const QRect& last)
{
    return {first.left(), first.top(), last.left() + last.width(), last.top() + last.height()};
}

/// Adds the alignment of the bitmap inside `area` to `offset`.
void Align(int flags, const Area& area, const QSize& bitmap, QPoint& offset)
{
    using P = ZQWallpaperPlacement;
    // With kTop set, kMiddle and kBottom are not looked at; kLeft does the same for kCentre and
    // kRight below.
    if (!(flags & P::kTop)) {
        // Free room can be negative: a bitmap 800 high in an area 600 high gives -200, so kBottom
        // moves it up 200 and kMiddle up 100.
        const int free = area.bottom - area.top - bitmap.height();
        if (flags & P::kMiddle)
            offset.ry() += free / 2;
        if (flags & P::kBottom)
            offset.ry() += free;
    }
    if (!(flags & P::kLeft)) {
        const int free = area.right - area.left - bitmap.width();
        if (flags & P::kCentre)
            offset.rx() += free / 2;
        if (flags & P::kRight)
            offset.rx() += free;
    }
}

QPoint PaneOneShift(const ZQViewRects& rects)
{
    // With file view 0 at (0, 0) and file view 1 at (500, 0) this is (-500, 0): pane 1 draws the
    // picture 500 pixels further left, continuing pane 0's.
    return rects.filer[0].topLeft() - rects.filer[1].topLeft();
}

}  // namespace

QRect ZQWallpaperPlacement::BaseRect(int flags, int pane, const QRect& own, const ZQViewRects& rects,
                                     const QSize& bitmap)
{
    QPoint offset(0, 0);
    Area area = AreaOf(own);
    if (flags & kScreen) {
        // Moves the picture's origin to the screen's: a view at (100, 50) draws it from (-100,
        // -50).
        offset = -own.topLeft();
        area = AreaOf(rects.desktop);
    }
    if (flags & kBothViews) {
        area = Spanning(rects.filer[0], rects.filer[1]);
        if (pane == 1)
            offset += PaneOneShift(rects);
    }
    Align(flags, area, bitmap, offset);
    return QRect(offset, bitmap);
}

QRect ZQWallpaperPlacement::FilerRect(int flags, int pane, const QRect& own, const ZQViewRects& rects,
                                      const QSize& bitmap)
{
    if (!(flags & kWithInfoViews))
        return BaseRect(flags, pane, own, rects, bitmap);
    QPoint offset(0, 0);
    Align(flags, Spanning(rects.info[0], rects.filer[1]), bitmap, offset);
    if (pane == 1)
        offset += PaneOneShift(rects);
    if (rects.stacked)
        offset.rx() += rects.info[0].left() - rects.filer[1].left();
    else
        offset.ry() += rects.info[0].top() - rects.filer[1].top();
    return QRect(offset, bitmap);
}
