/*
 * Tests for the text viewer option dialog. Its radios choose between the built-in viewer and an
 * external one, and each radio enables only its own controls. The fixture saves four options, sets
 * a known starting state, and restores all four when the test ends. Each test drives the dialog
 * inside DoModal through WhenShown.
 */
#include "vexset/COptionTextViewerDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <string>

namespace {

using D = COptionTextViewerDlg;

class COptionTextViewerDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // The initializers copy the current values before the body overwrites three of them.
    COptionTextViewerDlgTest()
        : m_kind(ZQOptions::DefaultInEx), m_viewer(ZQOptions::ExTextViewer.Get()), m_kill(ZQOptions::ExKillByShift),
          m_tabs(ZQOptions::TabSize)
    {
        ZQOptions::DefaultInEx = 0;
        ZQOptions::ExTextViewer.Set("less");
        ZQOptions::ExKillByShift = 1;
    }
    ~COptionTextViewerDlgTest() override
    {
        ZQOptions::DefaultInEx = m_kind;
        ZQOptions::ExTextViewer.Set(m_viewer);
        ZQOptions::ExKillByShift = m_kill;
        // TabSize is restored as well, although the constructor does not set it.
        ZQOptions::TabSize = m_tabs;
    }

    // Requires GetDlgItem to return a widget for `id`, because the result is dereferenced without
    // a check.
    static bool Enabled(const D& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }

    int m_kind;
    std::string m_viewer;
    int m_kill;
    int m_tabs;
    ZQScriptedUiService m_ui;
};

TEST_F(COptionTextViewerDlgTest, TheRadiosEnableTheirViewersControls)
{
    D dialog;
    WhenShown(dialog, [&] {
        // DefaultInEx 0 from the fixture is what leaves the built-in radio checked.
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kBuiltInRadio));
        EXPECT_TRUE(Enabled(dialog, D::kBuiltInOptionsButton));
        EXPECT_FALSE(Enabled(dialog, D::kViewerEdit));
        EXPECT_FALSE(Enabled(dialog, D::kBrowseButton));
        EXPECT_FALSE(Enabled(dialog, D::kKillByShiftCheck));
        Toggle(dialog, D::kExternalRadio);
        EXPECT_FALSE(Enabled(dialog, D::kBuiltInOptionsButton));
        EXPECT_TRUE(Enabled(dialog, D::kViewerEdit));
        EXPECT_TRUE(Enabled(dialog, D::kBrowseButton));
        EXPECT_TRUE(Enabled(dialog, D::kKillByShiftCheck));
        // The quotes and the space are kept exactly, as the check after OK shows.
        dialog.SetDlgItemText(D::kViewerEdit, "\"/opt/my viewer/view\"");
        // The fixture set ExKillByShift to 1, so one toggle clears it and OK stores 0.
        Toggle(dialog, D::kKillByShiftCheck);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ZQOptions::DefaultInEx, 1);
    EXPECT_EQ(ZQOptions::ExTextViewer.Get(), "\"/opt/my viewer/view\"");
    EXPECT_EQ(ZQOptions::ExKillByShift, 0);
}

TEST_F(COptionTextViewerDlgTest, TheBuiltInViewersOwnOptionsOpenFromHereAndCancelKeepsTheRest)
{
    // Starts from the external viewer, so the options button begins disabled and the built-in
    // radio enables it.
    ZQOptions::DefaultInEx = 1;
    D dialog;
    WhenShown(dialog, [&] {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kExternalRadio));
        EXPECT_FALSE(Enabled(dialog, D::kBuiltInOptionsButton));
        Toggle(dialog, D::kBuiltInRadio);
        // The handler waits for the next modal window, the one the click below opens, and rejects
        // it so that Click returns.
        WhenModalShows([](QWidget& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), "内蔵テキストビューワの設定");
            EXPECT_NE(ControlOf<QWidget>(window, 1637), nullptr) << "the tab width";
            static_cast<QDialog&>(window).reject();
        });
        Click(dialog, D::kBuiltInOptionsButton);
        // This edit and everything else are dropped by Cancel, so DefaultInEx stays 1 and the
        // viewer stays "less".
        dialog.SetDlgItemText(D::kViewerEdit, "other");
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ZQOptions::DefaultInEx, 1);
    EXPECT_EQ(ZQOptions::ExTextViewer.Get(), "less");
}

}  // namespace
