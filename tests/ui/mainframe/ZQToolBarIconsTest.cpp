#include "ui/mainframe/ZQToolBarIcons.h"

#include "common/commands/ZQCommandIds.h"
#include "tests/app/ZQTestApplication.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

bool IsUniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

class ZQToolBarIconsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

}  // namespace

// Commands with only a drawn picture, one the theme may have, and one no
// tool bar knows: each shows a picture at every size it is asked for.
TEST_F(ZQToolBarIconsTest, EveryCommandShowsAPictureAtTheSizeAsked)
{
    for (int id : {int(kCmdSortByName), kCmdJumpDirectory1 + 3, int(kCmdParentDirectory), -1}) {
        const QIcon icon = ZQToolBarIcons::Icon(id);
        EXPECT_FALSE(icon.isNull()) << id;
        for (int side : {16, 24, 48}) {
            const QImage picture = icon.pixmap(side, side).toImage();
            EXPECT_EQ(picture.size(), QSize(side, side)) << id << " at " << side;
            EXPECT_FALSE(IsUniform(picture)) << id << " at " << side;
        }
    }
}

// A drawn picture is drawn at the size shown, not a smaller one scaled up,
// and a disabled button shows it differently.
TEST_F(ZQToolBarIconsTest, DrawnPicturesAreDrawnPerSizeAndGreyedWhenDisabled)
{
    const QIcon icon = ZQToolBarIcons::Icon(kCmdSortBySize);
    const QImage small = icon.pixmap(16, 16).toImage();
    const QImage large = icon.pixmap(32, 32).toImage();
    EXPECT_NE(small.scaled(32, 32).convertToFormat(large.format()), large);
    EXPECT_NE(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage(), small);
    // A copy answers the same pictures.
    const QIcon copy = icon;
    EXPECT_EQ(copy.pixmap(16, 16).toImage(), small);
}
