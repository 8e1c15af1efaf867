#pragma once
// Where a view draws its wallpaper: the picture is aligned inside a
// placement area (the view itself, both file views together, the file and
// information views together, or the whole screen) and the result is given
// in the view's own coordinates, so that views sharing an area show one
// continuous picture. Pure arithmetic on screen rectangles.

#include <QRect>
#include <QSize>

/// The screen rectangles of the pane windows, as the frame lays them out.
struct ZQViewRects {
    QRect filer[2];
    QRect info[2];
    /// The panes are one above the other (information views in a column
    /// on the left); else side by side (information views in a row on top).
    bool stacked = false;
    /// The whole screen.
    QRect desktop;
};

class ZQWallpaperPlacement {
public:
    /// WPFlags bits.
    enum Flag : int {
        kTop = 0x1,
        kMiddle = 0x2,
        kBottom = 0x4,
        kLeft = 0x8,
        kCentre = 0x10,
        kRight = 0x20,
        /// The area is both file views together.
        kBothViews = 0x40,
        /// The area is the screen: the picture stays put when the window moves.
        kScreen = 0x80,
        /// (file views) The area takes in the information views as well.
        kWithInfoViews = 0x100,
        /// Load the file afresh instead of sharing a cached bitmap.
        kNoCache = 0x200,
    };

    /// The base form for the view of `pane` whose screen rectangle is
    /// `own`: with no placement bits the picture sits at the top-left
    /// corner of its area.
    static QRect BaseRect(int flags, int pane, const QRect& own, const ZQViewRects& rects, const QSize& bitmap);

    /// The file views' form: with kWithInfoViews the area runs from
    /// information view 0's top-left corner to file view 1's bottom-right
    /// corner; otherwise the base form.
    static QRect FilerRect(int flags, int pane, const QRect& own, const ZQViewRects& rects, const QSize& bitmap);
};
