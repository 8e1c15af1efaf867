#include "ui/mainframe/ZQToolBarIcons.h"

#include "common/commands/ZQCommandIds.h"
#include "tests/app/ZQTestApplication.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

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

namespace {

// A theme of one icon, go-previous, in red; it is the desktop's theme or
// only the fallback theme as the row says.
class ThemeScope {
public:
    ThemeScope(bool chosenByTheDesktop)
        : m_paths(QIcon::themeSearchPaths()), m_name(QIcon::themeName()), m_fallback(QIcon::fallbackThemeName())
    {
        const QString theme = m_folder.path() + "/zqred";
        QDir().mkpath(theme + "/16x16/actions");
        QFile index(theme + "/index.theme");
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=zqred\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        EXPECT_TRUE(red.save(theme + "/16x16/actions/go-previous.png", "PNG"));
        QIcon::setThemeSearchPaths({m_folder.path()});
        QIcon::setThemeName(QStringLiteral("zqred"));
        QIcon::setFallbackThemeName(chosenByTheDesktop ? QStringLiteral("hicolor") : QStringLiteral("zqred"));
    }
    ~ThemeScope()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackThemeName(m_fallback);
        QIcon::setThemeName(m_name);
    }

private:
    QTemporaryDir m_folder;
    QStringList m_paths;
    QString m_name;
    QString m_fallback;
};

bool IsRed(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red);
}

}  // namespace

// A theme the desktop chose is asked at the first picture. Without one, the
// first picture is the drawn one and the fallback theme is asked once the
// event loop runs again; a button whose icon it has is told to repaint.
TEST_F(ZQToolBarIconsTest, TheFallbackThemeIsAskedAfterTheFirstPicture)
{
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "desktop theme" : "fallback theme only");
        ThemeScope theme(chosen);
        int repaints = 0;
        const QIcon back = ZQToolBarIcons::Icon(kCmdHistoryBack, [&] { ++repaints; });
        const QIcon forward = ZQToolBarIcons::Icon(kCmdHistoryForward, [&] { ++repaints; });
        EXPECT_EQ(IsRed(back), chosen);
        EXPECT_FALSE(IsRed(forward));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(IsRed(back));
        EXPECT_FALSE(IsRed(forward));
        EXPECT_EQ(repaints, chosen ? 0 : 1);
    }
}
