/*
 * Drives the editor-settings dialog through its controls to check the preset table, the browse
 * button, the macro buttons and how OK and Cancel reach the stored options. The fixture saves
 * Editor, EditorJump and EditorFullPath, sets NotePad.EXE, -n$1R and full path on, and restores
 * the saved values in its destructor. Each test acts inside a WhenShown callback while DoModal
 * runs. The option checks after DoModal see only what the dialog committed.
 */
#include "vexset/CEditorViewerDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>

#include <string>

namespace {

using D = CEditorViewerDlg;

class CEditorViewerDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CEditorViewerDlgTest()
        : m_editor(ZQOptions::Editor.Get()), m_jump(ZQOptions::EditorJump.Get()), m_fullPath(ZQOptions::EditorFullPath)
    {
        ZQOptions::Editor.Set("NotePad.EXE");
        ZQOptions::EditorJump.Set("-n$1R");
        ZQOptions::EditorFullPath = 1;
    }
    ~CEditorViewerDlgTest() override
    {
        ZQOptions::Editor.Set(m_editor);
        ZQOptions::EditorJump.Set(m_jump);
        ZQOptions::EditorFullPath = m_fullPath;
    }

    /// Chooses `host` in the open-file dialog the browse button shows.
    static void ChooseInFileDialog(const std::string& host)
    {
        // Registered before the browse click that shows the modal file dialog. The handler checks
        // its title, selects the host path and accepts it.
        WhenModalShows([host](QWidget& window) {
            auto* files = qobject_cast<QFileDialog*>(&window);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle().toStdString(), "使用するエディタの指定");
            files->selectFile(QString::fromStdString(host));
            static_cast<QDialog*>(files)->accept();
        });
    }

    std::string m_editor;
    std::string m_jump;
    int m_fullPath;
    ZQScriptedUiService m_ui;
};

TEST_F(CEditorViewerDlgTest, PresetsAreFoundByTheProgramsFileNameIgnoringCase)
{
    const auto presets = D::BuildPresets();
    // The combo in the next test shows the same eighteen. Index 17 is the last preset, whose jump
    // template the third test expects after choosing it.
    ASSERT_EQ(presets.size(), 18u);
    EXPECT_EQ(presets.front().displayName, "akira32 II");
    EXPECT_EQ(presets.back().jumpTemplate, "/k$0R:$0C $lF");
    struct Row {
        const char* program;
        const char* jump;
    };
    // A quoted path with a space and upper case still yields sakura's template, so the lookup
    // looks past the quotes and ignores case. An unknown program gives an empty template.
    const Row rows[] = {
        {"C:\\tools\\sakura.exe", "$lF -Y=$1R"},
        {"\"C:\\a b\\SAKURA.EXE\"", "$lF -Y=$1R"},
        {"C:\\x\\TeraPad.exe", "/j=$1R $lF"},
        {"C:\\x\\unknown.exe", ""},
        // A preset without a file name is never found by one.
        {"C:\\x\\", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        EXPECT_EQ(D::JumpTemplateFor(row.program), row.jump);
    }
}

TEST_F(CEditorViewerDlgTest, ChoosingAnEditorQuotesItsPathAndTakesItsJumpOption)
{
    ZQTempTree tree;
    tree.Add("my tools/sakura.exe", "x");
    tree.Add("my tools/other.exe", "x");
    D dialog;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kEditorEdit), "NotePad.EXE");
        EXPECT_EQ(dialog.GetDlgItemText(D::kJumpEdit), "-n$1R");
        EXPECT_EQ(Control<QComboBox>(dialog, D::kPresetCombo)->count(), 18);

        ChooseInFileDialog(tree.Host("my tools/sakura.exe"));
        Click(dialog, D::kBrowseButton);
        const std::string sakura = plat::FromHost(tree.Host("my tools/sakura.exe"));
        // The chosen path holds a space and comes back wrapped in double quotes, in the program's
        // grammar rather than the host form the file dialog was given.
        EXPECT_EQ(dialog.GetDlgItemText(D::kEditorEdit), "\"" + sakura + "\"");
        EXPECT_EQ(dialog.GetDlgItemText(D::kJumpEdit), "$lF -Y=$1R");

        // An editor no preset names clears the option.
        ChooseInFileDialog(tree.Host("my tools/other.exe"));
        Click(dialog, D::kBrowseButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kJumpEdit), "");
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel leaves both options as the fixture set them, although the browse changed both fields.
    EXPECT_EQ(ZQOptions::Editor.Get(), "NotePad.EXE");
    EXPECT_EQ(ZQOptions::EditorJump.Get(), "-n$1R");
}

TEST_F(CEditorViewerDlgTest, MacrosFollowTheirChecksAndKeepWhatWasTyped)
{
    D dialog;
    WhenShown(dialog, [&] {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kCountFromOneCheck));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(D::kLongNameCheck));
        dialog.SetDlgItemText(D::kJumpEdit, "/j");
        Click(dialog, D::kLineButton);
        Click(dialog, D::kColumnButton);
        Toggle(dialog, D::kCountFromOneCheck);
        Toggle(dialog, D::kLongNameCheck);
        Click(dialog, D::kLineButton);
        Click(dialog, D::kColumnButton);
        Click(dialog, D::kFileNameButton);
        Toggle(dialog, D::kLongNameCheck);
        Click(dialog, D::kFileNameButton);
        // Trace: /j; line and column with count-from-one checked give $1R$1C; unchecked they give
        // $0R$0C; the file name macro is $sF with long name unchecked, then $lF once it is checked
        // again. Each macro lands after the last.
        EXPECT_EQ(dialog.GetDlgItemText(D::kJumpEdit), "/j$1R$1C$0R$0C$sF$lF");

        // The chosen preset's option replaces the text; none chosen, nothing.
        Click(dialog, D::kUsePresetButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kJumpEdit), "/j$1R$1C$0R$0C$sF$lF");
        // 17 is the last index, so the template must equal BuildPresets().back().jumpTemplate.
        Control<QComboBox>(dialog, D::kPresetCombo)->setCurrentIndex(17);
        Click(dialog, D::kUsePresetButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kJumpEdit), "/k$0R:$0C $lF");
        // EditorFullPath starts at 1 and the box starts checked, so one toggle stores 0.
        Toggle(dialog, D::kFullPathCheck);
        dialog.SetDlgItemText(D::kEditorEdit, "hidemaru.exe");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ZQOptions::Editor.Get(), "hidemaru.exe");
    EXPECT_EQ(ZQOptions::EditorJump.Get(), "/k$0R:$0C $lF");
    EXPECT_EQ(ZQOptions::EditorFullPath, 0);
}

}  // namespace
