/*
 * Tests the unpack dialog's destination edit and its buttons. The opposite and current buttons put
 * oppositeDirectory or initialDirectory into the edit. The browse button asks the command-starter
 * services for a folder, starting from the edit's text. On OK, the edit, the archive-name check
 * box and the overwrite radio are stored in destination, archiveNameDirectory and overwriteRule.
 * ChosenFolders replaces those services while it lives and scripts the folder answers.
 */
#include "ui/dialogs/CUnpackArchiveDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "operations/ZQCommandStarterServices.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

namespace {

using D = CUnpackArchiveDlg;

// The destination choice answers from a list and records where it started.
class ChosenFolders final : public ZQCommandStarterServicesStandIn {
public:
    ChosenFolders() : m_previous(CommandStarterServicesHook().Install(this)) {}
    ~ChosenFolders() override { CommandStarterServicesHook().Install(m_previous); }

    std::vector<std::string> answers;
    std::vector<std::string> starts;

    // Each call logs its starting folder and answers with the next queued string, or with an empty
    // path once the queue is used up.
    ZQPath SelectDestination(const ZQPath& initial, const std::string&) override
    {
        starts.push_back(initial.GetText());
        std::string answer = answers.empty() ? std::string() : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return ZQPath(answer);
    }

private:
    ZQCommandStarterServices* m_previous;
};

class CUnpackArchiveDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQScriptedUiService ui;
};

TEST_F(CUnpackArchiveDlgTest, TheOtherPaneButtonReplacesOnlyTheDestination)
{
    D dialog;
    dialog.initialDirectory = ZQPath("T:\\arc");
    dialog.oppositeDirectory = ZQPath("U:\\other");
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), "T:\\arc");
        EXPECT_TRUE(Control<QRadioButton>(dialog, D::kUpdateRadio)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, D::kArchiveNameCheck)->isChecked());
        Toggle(dialog, D::kArchiveNameCheck);
        // The check box and radio are changed before the opposite button is pressed, so the test
        // shows that the button replaces the edit text and nothing else.
        Toggle(dialog, D::kOverwriteRadio);
        Click(dialog, D::kOppositeButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), "U:\\other");
        EXPECT_TRUE(Control<QCheckBox>(dialog, D::kArchiveNameCheck)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, D::kOverwriteRadio)->isChecked());
        Click(dialog, D::kCurrentButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), "T:\\arc");
        Click(dialog, D::kOppositeButton);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // archiveNameDirectory and overwriteRule come from the toggled check box and radio. The next
    // test, which leaves the update radio checked, expects overwriteRule 0.
    EXPECT_EQ(dialog.destination, "U:\\other");
    EXPECT_EQ(dialog.archiveNameDirectory, 1);
    EXPECT_EQ(dialog.overwriteRule, 1);
}

TEST_F(CUnpackArchiveDlgTest, BrowsingStartsAtTheTypedDestinationAndACancelKeepsIt)
{
    ChosenFolders chooser;
    // The first browse answers empty, and the edit keeps the typed text. The second browse answers
    // T:\chosen. Both start from the typed text, not from initialDirectory.
    chooser.answers = {"", "T:\\chosen"};
    D dialog;
    dialog.initialDirectory = ZQPath("T:\\arc");
    WhenShown(dialog, [&] {
        dialog.SetDlgItemText(D::kDestinationEdit, "T:\\typed");
        Click(dialog, D::kBrowseButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), "T:\\typed");
        Click(dialog, D::kBrowseButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), "T:\\chosen");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(chooser.starts, (std::vector<std::string>{"T:\\typed", "T:\\typed"}));
    EXPECT_EQ(dialog.destination, "T:\\chosen");
    EXPECT_EQ(dialog.overwriteRule, 0);
}

TEST_F(CUnpackArchiveDlgTest, WithoutDirectoriesItStartsInTheCurrentOneAndTakesAHostPath)
{
    // No initial or opposite directory is set, so both the opening text and the opposite button
    // fall back to the current directory. The drive T is mapped onto a temporary tree.
    ZQTempTree tree({"out/"});
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQCurrentDir::Init();
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(19, "T:\\out"));
    D dialog;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), ZQCurrentDir::GetCurrentDir().GetText());
        Click(dialog, D::kOppositeButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kDestinationEdit), ZQCurrentDir::GetCurrentDir().GetText());
        // A host path typed into the edit is stored in drive form, T:\out, because drive T maps to
        // the tree root.
        dialog.SetDlgItemText(D::kDestinationEdit, tree.Host("out"));
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.destination, "T:\\out");
    // Resetting here keeps the next test from inheriting the drive directory set above.
    ZQCurrentDir::Init();
}

}  // namespace
