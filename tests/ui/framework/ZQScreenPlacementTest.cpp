/*
 * Checks ZQScreenPlacement::OntoScreen against a table of window frames on two side-by-side
 * screens. A frame whose title bar lies on some screen stays where it is. Any other frame is moved
 * onto the first screen. An empty screen list returns the frame unchanged.
 */
#include "ui/framework/ZQScreenPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

// Defined in Qt's namespace so gtest finds it by argument lookup and prints a failing QRect as
// "x,y wxh".
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}
QT_END_NAMESPACE

namespace {

TEST(ZQScreenPlacementTest, AWindowOffEveryScreenComesOntoTheFirst)
{
    // The second screen starts 100 pixels lower, so y 0 to 99 at x 1280 and beyond is on no
    // screen. The gap row depends on this. In "far right", 768 is 1280 − 512, which puts the frame
    // flush with the first screen's right edge.
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 100, 1024, 768)};
    const struct {
        const char* what;
        QRect frame;
        QRect placed;
    } rows[] = {
        {"on the first screen", QRect(0, 0, 512, 400), QRect(0, 0, 512, 400)},
        {"on the second screen", QRect(1500, 200, 512, 400), QRect(1500, 200, 512, 400)},
        {"partly over the right edge, title bar reachable", QRect(1200, 10, 512, 400), QRect(1200, 10, 512, 400)},
        {"title bar above the screen", QRect(100, -30, 512, 400), QRect(100, 0, 512, 400)},
        {"far right of every screen", QRect(5000, 300, 512, 400), QRect(768, 300, 512, 400)},
        {"below every screen", QRect(100, 2000, 512, 400), QRect(100, 400, 512, 400)},
        {"left of every screen", QRect(-900, 100, 512, 400), QRect(0, 100, 512, 400)},
        {"only its last pixels on the screen", QRect(-500, 100, 512, 400), QRect(0, 100, 512, 400)},
        {"title bar in the gap above the second screen", QRect(1500, 20, 512, 400), QRect(768, 20, 512, 400)},
        {"larger than the screen and off it", QRect(3000, 3000, 2000, 1000), QRect(0, 0, 1280, 800)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ZQScreenPlacement::OntoScreen(row.frame, screens), row.placed);
    }
    EXPECT_EQ(ZQScreenPlacement::OntoScreen(QRect(5000, 5000, 10, 10), {}), QRect(5000, 5000, 10, 10));
}

}  // namespace
