/*
 * Checks where ZQWallpaperPlacement puts a 100 by 50 bitmap, using two fixed layouts of two
 * information views and two file views on a 1920 by 1080 desktop. Each table row gives flags, a
 * pane and a layout. Its expected point is the bitmap's top-left relative to that pane's own file
 * view. BaseRect covers three areas: the view alone, the screen, and both file views. FilerRect
 * adds an area that also takes in the information views. The last test checks that panes sharing
 * an area agree on the picture's screen position.
 */
#include "ui/views/ZQWallpaperPlacement.h"

#include <gtest/gtest.h>

namespace {

using P = ZQWallpaperPlacement;

const QSize kBitmap(100, 50);

// Side by side: information views in a row on top, file views below them.
ZQViewRects SideBySide()
{
    ZQViewRects rects;
    rects.info[0] = QRect(100, 120, 400, 80);
    rects.info[1] = QRect(500, 120, 400, 80);
    rects.filer[0] = QRect(100, 200, 400, 300);
    rects.filer[1] = QRect(500, 200, 400, 300);
    rects.desktop = QRect(0, 0, 1920, 1080);
    return rects;
}

// Stacked: information views in a column on the left, file views beside them.
ZQViewRects Stacked()
{
    ZQViewRects rects;
    rects.stacked = true;
    rects.info[0] = QRect(100, 100, 200, 300);
    rects.info[1] = QRect(100, 400, 200, 300);
    rects.filer[0] = QRect(300, 100, 600, 300);
    rects.filer[1] = QRect(300, 400, 600, 300);
    rects.desktop = QRect(0, 0, 1920, 1080);
    return rects;
}

// One case. Flags and pane go to the placement call, and rects supplies the layout. Expected is
// relative to the pane's file view, so it is negative when the picture starts in the other pane.
struct Row {
    const char* name;
    int flags;
    int pane;
    ZQViewRects rects;
    QPoint expected;
};

TEST(ZQWallpaperPlacementTest, BaseForm)
{
    const int centred = P::kMiddle | P::kCentre;
    // Pane 0's view is 400 by 300, so centred gives ((400-100)/2, (300-50)/2) = (150, 125). On the
    // screen, the desktop-centred point (910, 515) is shifted by the view's origin (100, 200).
    // With both views the union is 800 wide, so x = 350. Pane 1, whose origin is 400 further
    // right, gets 350 - 400 = -50.
    const Row rows[] = {
        {"no placement bits: top left", 0, 0, SideBySide(), {0, 0}},
        {"top and left given", P::kTop | P::kLeft, 0, SideBySide(), {0, 0}},
        {"centred in the view", centred, 0, SideBySide(), {150, 125}},
        {"bottom right of the view", P::kBottom | P::kRight, 0, SideBySide(), {300, 250}},
        {"top wins over bottom", P::kTop | P::kBottom | P::kRight, 0, SideBySide(), {300, 0}},
        {"pane 1 alone", centred, 1, SideBySide(), {150, 125}},
        {"centred on the screen", P::kScreen | centred, 0, SideBySide(), {-100 + 910, -200 + 515}},
        {"both views, pane 0", P::kBothViews | centred, 0, SideBySide(), {350, 125}},
        {"both views, pane 1 continues the picture", P::kBothViews | centred, 1, SideBySide(), {-50, 125}},
        {"both views stacked, pane 1", P::kBothViews | centred, 1, Stacked(), {250, -25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect own = row.rects.filer[row.pane];
        EXPECT_EQ(P::BaseRect(row.flags, row.pane, own, row.rects, kBitmap), QRect(row.expected, kBitmap));
    }
}

TEST(ZQWallpaperPlacementTest, FileViewsWithTheInformationViews)
{
    const int centred = P::kMiddle | P::kCentre;
    const int withInfo = P::kWithInfoViews | centred;
    // Side by side, the information views raise the area's top to 120, so centred y is (380-50)/2
    // + 120 - 200 = 85. Stacked, the area starts at x 100, so pane 0 gets x = 350 + 100 - 300 =
    // 150, and pane 1 gets y = 275 + 100 - 400 = -25.
    const Row rows[] = {
        {"side by side, pane 0", withInfo, 0, SideBySide(), {350, 85}},
        {"side by side, pane 1", withInfo, 1, SideBySide(), {-50, 85}},
        {"stacked, pane 0", withInfo, 0, Stacked(), {150, 275}},
        {"stacked, pane 1", withInfo, 1, Stacked(), {150, -25}},
        {"top left of the whole area, side by side", P::kWithInfoViews, 0, SideBySide(), {0, -80}},
        {"without the bit the base form applies", centred, 0, SideBySide(), {150, 125}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect own = row.rects.filer[row.pane];
        const QRect placed = P::FilerRect(row.flags, row.pane, own, row.rects, kBitmap);
        EXPECT_EQ(placed, QRect(row.expected, kBitmap));
    }
}

TEST(ZQWallpaperPlacementTest, ViewsSharingAnAreaShowOnePicture)
{
    // The picture's screen position is the same from either pane.
    const int flagsSet[] = {P::kBothViews | P::kMiddle | P::kCentre, P::kWithInfoViews | P::kBottom | P::kRight,
                            P::kWithInfoViews};
    for (const ZQViewRects& rects : {SideBySide(), Stacked()}) {
        for (const int flags : flagsSet) {
            SCOPED_TRACE(flags);
            const QRect zero = P::FilerRect(flags, 0, rects.filer[0], rects, kBitmap);
            const QRect one = P::FilerRect(flags, 1, rects.filer[1], rects, kBitmap);
            // Adding each pane's own origin turns the relative results into desktop coordinates,
            // which must be equal.
            EXPECT_EQ(zero.translated(rects.filer[0].topLeft()), one.translated(rects.filer[1].topLeft()));
        }
    }
}

}  // namespace
