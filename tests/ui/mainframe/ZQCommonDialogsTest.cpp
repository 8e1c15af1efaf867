/*
 * Tests the wrappers that run the modal font and colour dialogs, and the clipboard-format and
 * foreground-window helpers. A modal dialog blocks the calling test until it closes, so WhenShown
 * must be called before the function that opens it. It queues a zero-delay timer that fires inside
 * the dialog's event loop and drives the dialog from there.
 */
#include "ui/mainframe/ZQCommonDialogs.h"
#include "ui/framework/ZQChooseColorDialog.h"
#include "ui/framework/ZQChooseFontDialog.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

class ZQCommonDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    /// Runs `answer` on the dialog once it is up.
    static void WhenShown(std::function<void(QWidget&)> answer)
    {
        // If the modal widget is not up yet when the timer fires, the lambda queues itself again,
        // retrying until the dialog exists.
        QTimer::singleShot(0, [answer] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                WhenShown(answer);
                return;
            }
            answer(*dialog);
        });
    }
};

TEST_F(ZQCommonDialogsTest, FontDialogTakesTheChoiceAndShowsItAgainAtTheSameSize)
{
    ZQFontSetting setting;
    setting.logFont.lfFaceName = "IPAGothic";
    setting.logFont.lfHeight = 16;
    setting.logFont.lfWeight = 400;
    double shown = 0;
    WhenShown([&](QWidget& dialog) {
        auto& fonts = static_cast<QFontDialog&>(dialog);
        shown = fonts.currentFont().pointSizeF();
        QFont chosen = fonts.currentFont();
        chosen.setPointSize(15);
        chosen.setItalic(true);
        fonts.setCurrentFont(chosen);
        fonts.accept();
    });
    // The dialog code in WhenShown runs inside this call, so shown and setting are filled in when
    // it returns.
    ASSERT_EQ(ChooseFontDialog(setting, true), IDOK);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(setting.logFont.lfItalic, 1);
    // The stored height comes back negative, worked out from the chosen point size instead of the
    // positive 16 given.
    EXPECT_LT(setting.logFont.lfHeight, 0);

    // Opened again, the dialog shows the size chosen; Cancel keeps the record.
    const ZQFontSetting before = setting;
    WhenShown([&](QWidget& dialog) {
        shown = static_cast<QFontDialog&>(dialog).currentFont().pointSizeF();
        static_cast<QFontDialog&>(dialog).reject();
    });
    EXPECT_EQ(ChooseFontDialog(setting, false), IDCANCEL);
    // A tolerance of 0.5 allows for rounding when the stored height is turned back into points.
    EXPECT_NEAR(shown, 15, 0.5);
    EXPECT_EQ(setting.logFont.lfHeight, before.logFont.lfHeight);
    EXPECT_EQ(setting.logFont.lfFaceName, before.logFont.lfFaceName);
}

TEST_F(ZQCommonDialogsTest, ColorDialogAnswersTheChoiceOrTheColourItWasGiven)
{
    WhenShown([](QWidget& dialog) {
        auto& colors = static_cast<QColorDialog&>(dialog);
        colors.setCurrentColor(QColor(0x12, 0x34, 0x56));
        colors.accept();
    });
    // The chosen colour 0x12, 0x34, 0x56 comes back with red in the low byte, as 0x563412; on
    // Cancel, the colour passed in comes back unchanged.
    EXPECT_EQ(ChooseColorDialog(0x00FFFF), 0x563412u);
    WhenShown([](QWidget& dialog) { static_cast<QColorDialog&>(dialog).reject(); });
    EXPECT_EQ(ChooseColorDialog(0x00FFFF), 0x00FFFFu);
}

TEST_F(ZQCommonDialogsTest, ClipboardFormatsAndTheForegroundWindow)
{
    auto* data = new QMimeData;
    data->setData("text/uri-list", "file:///tmp/a\\r\\n");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(IsClipboardFormatPresent("text/uri-list"));
    EXPECT_FALSE(IsClipboardFormatPresent("x-special/gnome-copied-files"));
    // After clear() the earlier format is no longer reported.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(IsClipboardFormatPresent("text/uri-list"));

    // The window system activates a window when it gets round to it.
    QWidget window;
    // Starting minimised means ForceForegroundWindow must also restore the window.
    window.showMinimized();
    ForceForegroundWindow(&window);
    EXPECT_FALSE(window.isMinimized());
    // qWaitFor keeps processing events until the window is active or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    EXPECT_FALSE(ForceForegroundWindow(nullptr));
}

}  // namespace
