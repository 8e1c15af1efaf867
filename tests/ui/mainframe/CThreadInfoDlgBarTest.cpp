/*
 * Tests CThreadInfoDlgBar, which sits inside a CommandWindow, and the two-colour text drawing of
 * CProgressBar. CommandWindow keeps the IDs of the ZQCommandEvents that reach it, so a test can
 * check which commands the bar's clicks and keys send. FocusLog counts ReturnFocus. Because the
 * commands arrive as events, a test calls Pump before reading CommandWindow's list. The fixture
 * gives the bar a fixed 415x30 geometry, and the layout test's arithmetic depends on it.
 */
#include "ui/mainframe/CThreadInfoDlgBar.h"

#include "common/sigslot.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "ui/mainframe/CProgressBar.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/framework/ZQCommandEvent.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

// Keeps the commands posted to it.
class CommandWindow final : public QWidget {
public:
    // Command IDs in the order they arrived.
    std::vector<int> commands;

protected:
    bool event(QEvent* event) override
    {
        // Only command events are taken here; every other event goes on to QWidget::event, so the
        // window still shows and lays out normally.
        if (event->type() == ZQCommandEvent::EventType()) {
            commands.push_back(static_cast<ZQCommandEvent*>(event)->Id());
            return true;
        }
        return QWidget::event(event);
    }
};

class FocusLog : public sigslot::has_slots {
public:
    int returns = 0;
    void OnReturn() { ++returns; }
};

class CThreadInfoDlgBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CThreadInfoDlgBarTest()
    {
        bar = new CThreadInfoDlgBar(&window);
        bar->ReturnFocus.Connect(&log, &FocusLog::OnReturn);
        bar->setGeometry(0, 0, 415, 30);
        window.resize(415, 30);
        window.show();
    }

    // Runs several rounds of event processing, so events posted while earlier ones are handled are
    // delivered too.
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    CommandWindow window;
    CThreadInfoDlgBar* bar;
    FocusLog log;
};

// The colours of one row of pixels through the middle of the bar.
std::vector<QRgb> MiddleRow(const QImage& image)
{
    std::vector<QRgb> row;
    for (int x = 0; x < image.width(); ++x)
        row.push_back(image.pixel(x, image.height() / 2) & 0xFFFFFF);
    return row;
}

TEST_F(CThreadInfoDlgBarTest, TextChangesColourWhereTheBarEnds)
{
    CProgressBar progress;
    QPalette colours = progress.palette();
    const QColor bar(0, 0, 200), barText(255, 255, 0), rest(200, 200, 200), restText(200, 0, 0);
    colours.setColor(QPalette::Highlight, bar);
    colours.setColor(QPalette::HighlightedText, barText);
    colours.setColor(QPalette::Button, rest);
    colours.setColor(QPalette::ButtonText, restText);
    progress.setPalette(colours);
    QFont font = progress.font();
    font.setPixelSize(20);
    progress.setFont(font);
    // At 400 pixels wide, 50 percent gives DoneWidth(400, 50) = 200, the split point the loop
    // checks around.
    progress.resize(400, 30);
    // Full blocks cover the whole row of the text.
    std::string blocks;
    for (int i = 0; i < 60; ++i)
        blocks += "█";
    progress.SetText(blocks);
    progress.SetPercent(50);
    const std::vector<QRgb> row = MiddleRow(progress.grab().toImage());
    const int half = CProgressBar::DoneWidth(400, 50);
    // The loop's two ranges depend on this split, so the test stops if it is not 200.
    ASSERT_EQ(half, 200);
    int barTextPixels = 0;
    int restTextPixels = 0;
    for (int x = 0; x < 400; ++x) {
        SCOPED_TRACE(x);
        const QRgb pixel = row[static_cast<std::size_t>(x)];
        // The two columns at the split, half - 1 and half, are checked neither way. Left of them
        // only the bar's colours may appear, right of them only the rest's.
        if (x < half - 1) {
            EXPECT_NE(pixel, restText.rgb() & 0xFFFFFF);
            EXPECT_NE(pixel, rest.rgb() & 0xFFFFFF);
            barTextPixels += pixel == (barText.rgb() & 0xFFFFFF);
        } else if (x > half) {
            EXPECT_NE(pixel, barText.rgb() & 0xFFFFFF);
            EXPECT_NE(pixel, bar.rgb() & 0xFFFFFF);
            restTextPixels += pixel == (restText.rgb() & 0xFFFFFF);
        }
    }
    // More than 100 text-coloured pixels on each side show the text itself switches colour at the
    // split, not just the background.
    EXPECT_GT(barTextPixels, 100);
    EXPECT_GT(restTextPixels, 100);
}

TEST_F(CThreadInfoDlgBarTest, PercentagesAreClampedAndSetSlotIgnoresOtherSlots)
{
    // Slot 2 is not one of the bar's slots, so it changes nothing and GetBar(2) stays null; 150 is
    // clamped to 100.
    bar->SetSlot(0, "コピー実行中(37 %):a.txt", 37);
    bar->SetSlot(1, "移動", 150);
    bar->SetSlot(2, "none", 10);
    EXPECT_EQ(bar->GetBar(0)->GetText(), "コピー実行中(37 %):a.txt");
    EXPECT_EQ(bar->GetBar(0)->GetPercent(), 37);
    EXPECT_EQ(bar->GetBar(1)->GetPercent(), 100);
    EXPECT_EQ(bar->GetBar(2), nullptr);
    EXPECT_EQ(bar->GetBar(0)->objectName(), QStringLiteral("id1352"));
    EXPECT_EQ(bar->GetBar(1)->objectName(), QStringLiteral("id1481"));
}

TEST_F(CThreadInfoDlgBarTest, TheItemBeingWorkedOnReadsWithItsMappedCharacters)
{
    // NameFromHost maps characters in the name, and the shown text reads ':' and '?' as written
    // and the stray 0xFF byte as U+FFFD.
    bar->SetSlot(0, "コピー実行中:" + plat::NameFromHost("x:y?\xFF.txt"), 0);
    EXPECT_EQ(bar->GetBar(0)->GetText(), "コピー実行中:x:y?\uFFFD.txt");
}

TEST_F(CThreadInfoDlgBarTest, BarsShareTheRoomRightOfTheCancelButton)
{
    // Buttons are found by the object name "id" followed by their command ID.
    auto* cancel = bar->findChild<QPushButton*>(QStringLiteral("id%1").arg(kCmdThreadCancel));
    ASSERT_NE(cancel, nullptr);
    const int button = cancel->sizeHint().width();
    // The bars split what is left after the button and 15 pixels of gaps. For example, with a
    // 75-pixel button, w = (415 - 75 - 15) / 2 = 162, bar 0 starts at 85 and bar 1 at 252, 5
    // pixels after bar 0 ends.
    const int w = (415 - button - 15) / 2;
    EXPECT_EQ(bar->GetBar(0)->geometry(), QRect(button + 10, 2, w, 28));
    EXPECT_EQ(bar->GetBar(1)->geometry(), QRect(button + w + 15, 2, w, 28));
}

TEST_F(CThreadInfoDlgBarTest, DoubleClickAsksForThatSlotsReportAndCancelPostsItsCommand)
{
    // A double-click on slot 0 asks for the left report and one on slot 1 for the right.
    QTest::mouseDClick(bar->GetBar(0), Qt::LeftButton);
    QTest::mouseDClick(bar->GetBar(1), Qt::LeftButton);
    auto* cancel = bar->findChild<QPushButton*>(QStringLiteral("id%1").arg(kCmdThreadCancel));
    QTest::mouseClick(cancel, Qt::LeftButton);
    Pump();
    EXPECT_EQ(window.commands, (std::vector<int>{kCmdShowReportLeft, kCmdShowReportRight, kCmdThreadCancel}));
}

TEST_F(CThreadInfoDlgBarTest, LeavingKeysGiveTheFocusBack)
{
    auto* cancel = bar->findChild<QPushButton*>(QStringLiteral("id%1").arg(kCmdThreadCancel));
    const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down};
    for (Qt::Key key : keys) {
        SCOPED_TRACE(key);
        const int before = log.returns;
        // Each of the six leaving keys emits ReturnFocus exactly once.
        QTest::keyClick(cancel, key);
        EXPECT_EQ(log.returns, before + 1);
    }
    const int before = log.returns;
    QTest::keyClick(cancel, Qt::Key_A);
    EXPECT_EQ(log.returns, before);
    // Delivers any posted command first, so an empty list really means Return sent no cancel.
    Pump();
    // Enter on the focused button gives the focus back instead of cancelling.
    EXPECT_TRUE(window.commands.empty());
}

}  // namespace
