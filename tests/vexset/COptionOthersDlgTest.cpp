/*
 * Tests for the dialog of other options, each driving one real dialog through its modal loop. A
 * test schedules its clicks with WhenShown before calling DoModal, so the lambda runs while the
 * dialog is up and must end it with OK or Cancel. Afterwards the test checks the ZQOptions globals
 * and the profile in the private home. The scripted UI service records each message box and
 * answers it from a queue the test fills before the click that raises it.
 */
#include "vexset/COptionOthersDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/LastError.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>

namespace {

using D = COptionOthersDlg;
namespace fs = std::filesystem;

class COptionOthersDlgTest : public ::testing::Test {
protected:
    // Runs once before any test of the suite, so every dialog below is built after it.
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // The options as a new user has them; the dialog's OK saves them into
    // the private home's store.
    COptionOthersDlgTest() { LoadOptions(); }
    // The destructor body runs before the members are destroyed, so this reload still sees m_home
    // and its store.
    ~COptionOthersDlgTest() override { LoadOptions(); }

    // Turns a host path in the temporary tree into the program's form, which is the form the
    // dialog stores for ConfigDir.
    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }

    // Holds the profile that OK writes into, so the GetProfile checks read only what the test
    // caused.
    ZQPrivateHome m_home;
    ZQTempTree m_tree;
    // Records every message box and answers each one with the next queued value.
    ZQScriptedUiService m_ui;
};

TEST_F(COptionOthersDlgTest, TheControlsShowTheOptionsAndOkStoresAndSavesThem)
{
    // These defaults are preconditions: the toggles below flip them, and the expectations after
    // DoModal assume the starting values.
    ASSERT_FALSE(ZQOptions::SelectDir);
    ASSERT_TRUE(ZQOptions::CursorLoop);
    // The trailing slash makes a folder, so the path typed below already exists and OK asks no
    // question.
    m_tree.Add("settings/");
    D dialog;
    // The lambda runs while DoModal below is running, and Click(IDOK) is what lets DoModal return.
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kConfigDirEdit), ZQOptions::ConfigDir.Get().GetText());
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kSelectDirTreeRadio));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kCursorLoopCheck));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kMarkFilesAndDirsRadio));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(D::kUseCrntDirOpenCheck));
        Toggle(dialog, D::kSelectDirInputRadio);
        Toggle(dialog, D::kCursorLoopCheck);
        Toggle(dialog, D::kUseCrntDirOpenCheck);
        Toggle(dialog, D::kBatAsTextRadio);
        dialog.SetDlgItemText(D::kConfigDirEdit, m_tree.Host("settings"));
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_ui.Boxes().empty()) << "an existing folder needs no question";
    EXPECT_TRUE(ZQOptions::SelectDir);
    EXPECT_FALSE(ZQOptions::CursorLoop);
    // UseCrntDirOpen is an integer option, so it is compared with 1 rather than tested as a bool.
    EXPECT_EQ(ZQOptions::UseCrntDirOpen, 1);
    EXPECT_TRUE(ZQOptions::BatAsExecOrText);
    EXPECT_EQ(ZQOptions::ConfigDir.Get().GetText(), Path("settings")) << "a host path is taken in the program's form";
    // Each default is the opposite of the expected value, for example 0 for SelectDir where 1 is
    // expected, so a key that was never written fails the check.
    EXPECT_EQ(plat::GetProfileInt("Options", "SelectDir", 0), 1u);
    EXPECT_EQ(plat::GetProfileInt("Options", "CursorLoop", 1), 0u);
    EXPECT_EQ(plat::GetProfileString("Options", "ConfigDir", ""), Path("settings"));
}

TEST_F(COptionOthersDlgTest, AMissingSettingsFolderIsMadeOnlyWhenTheUserAgrees)
{
    // Two missing levels, so agreeing must create both "new" and "new/deeper".
    const std::string missing = Path("new/deeper");
    D dialog;
    WhenShown(dialog, [&] {
        Toggle(dialog, D::kSelectDirInputRadio);
        dialog.SetDlgItemText(D::kConfigDirEdit, missing);
        // The first OK gets IDNO: the dialog stays open, focus returns to the edit, and no folder
        // or option is written.
        m_ui.QueueAnswer(IDNO);
        Click(dialog, IDOK);
        ASSERT_EQ(m_ui.Boxes().size(), 1u);
        EXPECT_EQ(m_ui.Boxes()[0].text, "\"" + missing + "\"は存在しません。作成しますか？");
        EXPECT_EQ(m_ui.Boxes()[0].caption, "設定ファイルディレクトリの指定");
        EXPECT_EQ(m_ui.Boxes()[0].type, static_cast<unsigned int>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(D::kConfigDirEdit));
        EXPECT_FALSE(fs::exists(m_tree.Host("new")));
        EXPECT_FALSE(ZQOptions::SelectDir) << "nothing is stored yet";

        // The second OK gets IDYES, creates the whole path and closes the dialog with IDOK.
        m_ui.QueueAnswer(IDYES);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(fs::is_directory(m_tree.Host("new/deeper")));
    EXPECT_EQ(ZQOptions::ConfigDir.Get().GetText(), missing);
    EXPECT_TRUE(ZQOptions::SelectDir);
}

TEST_F(COptionOthersDlgTest, AFolderThatCannotBeMadeIsToldAndTheDialogStays)
{
    // A plain file named "file" makes "file/sub" impossible to create.
    m_tree.Add("file", "in the way");
    const std::string blocked = Path("file/sub");
    const std::string before = ZQOptions::ConfigDir.Get().GetText();
    D dialog;
    WhenShown(dialog, [&] {
        dialog.SetDlgItemText(D::kConfigDirEdit, blocked);
        // IDYES answers box 0, the creation question, so the failure report is box 1.
        m_ui.QueueAnswer(IDYES);
        Click(dialog, IDOK);
        ASSERT_EQ(m_ui.Boxes().size(), 2u);
        // Only the prefix is fixed because the rest of the text varies with the error.
        EXPECT_TRUE(m_ui.Boxes()[1].text.starts_with("\"" + blocked + "\"を作成できません。")) << m_ui.Boxes()[1].text;
        EXPECT_EQ(m_ui.Boxes()[1].type, MB_ICONHAND);
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(D::kConfigDirEdit));
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ZQOptions::ConfigDir.Get().GetText(), before);
}

TEST_F(COptionOthersDlgTest, CancelLeavesTheOptions)
{
    D dialog;
    WhenShown(dialog, [&] {
        Toggle(dialog, D::kSelectDirInputRadio);
        Toggle(dialog, D::kSafeDelCheck);
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(ZQOptions::SelectDir);
    EXPECT_TRUE(ZQOptions::SafeDel);
    // 7 is neither of the values the dialog could save, so reading 7 back shows that no key was
    // written.
    EXPECT_EQ(plat::GetProfileInt("Options", "SelectDir", 7), 7u) << "nothing saved";
}

}  // namespace
