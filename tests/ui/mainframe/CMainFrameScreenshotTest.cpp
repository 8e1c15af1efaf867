#include "tests/ui/mainframe/CMainFrameFixture.h"

#include "ui/mainframe/CDiskInfoDlgBar.h"
#include "ui/views/CFilerView.h"
#include "ui/mainframe/CTabSplitter.h"
#include "ui/framework/ZQColorRef.h"

#include <QDir>
#include <QImage>
#include <QTabBar>

namespace {

// How many pixels of `rect` in `image` have exactly `colour`.
int Count(const QImage& image, const QRect& rect, QColor colour)
{
    const QRgb wanted = colour.rgb() & 0xFFFFFF;
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
    }
    return count;
}

// The rows of `rect` in which some pixel has `colour`.
std::vector<int> RowsWith(const QImage& image, const QRect& rect, QColor colour)
{
    std::vector<int> rows;
    const QRgb wanted = colour.rgb() & 0xFFFFFF;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == wanted) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST_F(CMainFrameTest, WholeWindowOnAJapaneseFolder)
{
    CMainFrame& window = MakeFrame();
    window.resize(1100, 700);
    ASSERT_TRUE(ShowFolder(0, "T:\\"));
    ASSERT_TRUE(ShowFolder(1, "T:\\日本語フォルダ"));
    window.ActivatePane(0);
    Pump();

    const QImage shot = window.grab().toImage();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("zqy-mainframe.png"));
    ASSERT_TRUE(shot.save(file)) << file.toStdString();

    EXPECT_EQ(window.GetDriveBar(0)->GetPathText(), "T:\\");
    EXPECT_EQ(window.GetDriveBar(1)->GetPathText(), "T:\\日本語フォルダ");
    EXPECT_FALSE(window.GetTabSplitter(0)->GetTabBar()->isVisible());

    // Each file view is painted in the list colours: mostly background,
    // with the directories in their colour, on rows of one fixed pitch.
    const auto& colours = window.GetSettings().colors;
    for (int pane = 0; pane < 2; ++pane) {
        SCOPED_TRACE(pane);
        const CFilerView* view = window.GetFilerView(pane);
        const QRect area(view->mapTo(&window, QPoint(0, 0)), view->ClientRect().size());
        EXPECT_GT(Count(shot, area, ToQColor(colours[kColorBack])), area.width() * area.height() / 2);
    }
    const CFilerView* first = window.GetFilerView(0);
    const QRect area(first->mapTo(&window, QPoint(0, 0)), first->ClientRect().size());
    const std::vector<int> directoryRows = RowsWith(shot, area, ToQColor(colours[kColorDir]));
    ASSERT_FALSE(directoryRows.empty()) << "the two folders are drawn in the directory colour";
    const std::vector<int> normalRows = RowsWith(shot, area, ToQColor(colours[kColorNormal]));
    ASSERT_FALSE(normalRows.empty()) << "the files are drawn in the normal colour";
    // Directories sort first: their rows lie above the files' rows.
    EXPECT_LT(directoryRows.front(), normalRows.front());
}

}  // namespace
