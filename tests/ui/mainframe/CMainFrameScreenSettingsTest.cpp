// The screen settings from the main window: the sheet starts from the
// frame's colours and views, and a colour chosen there reaches the frame,
// both file views and both information views on OK, and nothing on Cancel.

#include "tests/ui/mainframe/CMainFrameFixture.h"

#include "common/ZQWinConstants.h"
#include "tests/ui/ZQModalDriver.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoView.h"
#include "common/commands/ZQCommandIds.h"

#include <QColorDialog>
#include <QPushButton>

namespace {

constexpr int kBackButton = 1155;
constexpr plat::DWORD kGreen = 0x008000;

class CMainFrameScreenSettingsTest : public CMainFrameTest {
protected:
    /// Opens the screen settings, chooses green as the background and
    /// leaves the sheet with `button`.
    void ChooseGreenBackground(int button)
    {
        WhenModalShows([button](QWidget& sheet) {
            EXPECT_EQ(sheet.windowTitle().toStdString(), "画面表示設定");
            WhenModalShows([](QWidget& window) {
                auto* chooser = qobject_cast<QColorDialog*>(&window);
                ASSERT_NE(chooser, nullptr);
                chooser->setCurrentColor(QColor(0, 0x80, 0));
                chooser->accept();
            });
            ControlOf<QPushButton>(sheet, kBackButton)->click();
            ControlOf<QPushButton>(sheet, button)->click();
        });
        EXPECT_TRUE(frame->OnCommand(kCmdScreenSettings));
    }
};

TEST_F(CMainFrameScreenSettingsTest, AColourChosenReachesEveryViewOnOkOnly)
{
    MakeFrame();
    const plat::DWORD before = frame->GetSettings().colors[kColorBack];
    ASSERT_NE(before, kGreen);

    ChooseGreenBackground(IDCANCEL);
    EXPECT_EQ(frame->GetSettings().colors[kColorBack], before);
    EXPECT_EQ(frame->GetFilerView(0)->GetColors().back, before);

    ChooseGreenBackground(IDOK);
    EXPECT_EQ(frame->GetSettings().colors[kColorBack], kGreen);
    for (int pane = 0; pane < 2; ++pane) {
        SCOPED_TRACE(pane);
        EXPECT_EQ(frame->GetFilerView(pane)->GetColors().back, kGreen);
        EXPECT_EQ(frame->GetInfoView(pane)->GetBackColor(), kGreen);
    }
    const QImage shot = frame->GetInfoView(0)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0, 0x80, 0));
}

}  // namespace
