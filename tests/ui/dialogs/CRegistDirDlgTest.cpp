#include "ui/dialogs/CRegistDirDlg.h"

#include "common/ZQWinConstants.h"
#include "operations/ZQCommandStarterServices.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQPaneListFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

using CRegistDirDlgTest = ZQPaneListFixture;

// Answers the destination selection with one folder.
class ChosenFolder final : public ZQCommandStarterServicesStandIn {
public:
    ZQPath SelectDestination(const ZQPath&, const std::string&) override { return ZQPath("T:\\sub\\"); }
};

TEST_F(CRegistDirDlgTest, AnEmptyEntryProposesTheActivePanesFolder)
{
    // The pane is asserted to exist, because the empty dialog takes its proposal from the active
    // pane.
    ASSERT_NE(Show("T:\\sub"), nullptr);
    CRegistDirDlg dialog;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(CRegistDirDlg::kTitleEdit), "sub");
        EXPECT_EQ(dialog.GetDlgItemText(CRegistDirDlg::kDirectoryEdit), "T:\\sub");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    // An entry with texts keeps them; "参照" replaces both.
    CRegistDirDlg filled;
    filled.title = "仕事";
    filled.directory = "T:\\work";
    ChosenFolder chosen;
    // Install returns the services it replaces, and these are put back after DoModal so that later
    // tests get them again.
    ZQCommandStarterServices* previous = CommandStarterServicesHook().Install(&chosen);
    WhenShown(filled, [&] {
        EXPECT_EQ(filled.GetDlgItemText(CRegistDirDlg::kTitleEdit), "仕事");
        Click(filled, CRegistDirDlg::kBrowseButton);
        // The chosen folder's trailing backslash does not appear: "T:\\sub\\" is shown as
        // "T:\\sub".
        EXPECT_EQ(filled.GetDlgItemText(CRegistDirDlg::kDirectoryEdit), "T:\\sub");
        Control<QLineEdit>(filled, CRegistDirDlg::kTitleEdit)->setText("下");
        Click(filled, IDOK);
    });
    EXPECT_EQ(filled.DoModal(), IDOK);
    CommandStarterServicesHook().Install(previous);
    EXPECT_EQ(filled.title, "下");
    EXPECT_EQ(filled.directory, "T:\\sub");
}

}  // namespace
