/*
 * Tests the program launcher dialog and the registration dialog it opens. Entries live in the
 * "Execute" profile section under keys made of Ttl, App, Opt or Dir followed by a one-character
 * slot. A key picks and runs its entry, while Shift with a key only selects it; registering and
 * deleting write to the profile at once, so a cancelled dialog still changes it. The CRegistAppDlg
 * tests check the macro buttons and how dropped files, folders and shortcuts fill the fields.
 * WhenDialogShows waits for a nested modal window by object name.
 */
#include "ui/dialogs/CExecAppDlg.h"

#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "shell/ZQShellLink.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/dialogs/CRegistAppDlg.h"

#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

/// Runs `act` once the modal window named `name` shows.
void WhenDialogShows(const QString& name, std::function<void(QWidget&)> act)
{
    // Each zero-delay timer checks the active modal widget once and reschedules itself until a
    // visible window with `name` is active.
    QTimer::singleShot(0, [name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Checking the object name keeps `act` off the outer dialog, which is also an active modal
        // window.
        if (!modal || modal->objectName() != name || !modal->isVisible()) {
            WhenDialogShows(name, act);
            return;
        }
        act(*modal);
    });
}

class CExecAppDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQPrivateHome home;
    ZQScriptedUiService ui;
};

TEST_F(CExecAppDlgTest, AKeyPicksAndRunsItsEntryAndShiftOnlySelects)
{
    // Slot A holds a full entry, slot 5 only a program, and slot B nothing.
    plat::WriteProfileString("Execute", "TtlA", "エディタ");
    plat::WriteProfileString("Execute", "AppA", "ed");
    plat::WriteProfileString("Execute", "OptA", "$C");
    plat::WriteProfileString("Execute", "DirA", "C:\\w");
    plat::WriteProfileString("Execute", "App5", "five");
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
        std::string program;
    };
    // A runs slot A, keypad 5 runs slot 5, Shift+A only selects and so leaves the dialog to be
    // cancelled, and B has no program to run.
    const Row rows[] = {
        {Qt::Key_A, Qt::NoModifier, IDOK, "ed"},
        {Qt::Key_5, Qt::KeypadModifier, IDOK, "five"},
        {Qt::Key_A, Qt::ShiftModifier, IDCANCEL, ""},
        {Qt::Key_B, Qt::NoModifier, IDCANCEL, ""},  // no program: cannot be chosen
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        CExecAppDlg dialog;
        WhenShown(dialog, [&] {
            KeyOn(dialog, CExecAppDlg::kList, row.key, row.modifiers);
            // If the key did not end the dialog its window still exists, so it is ended as
            // IDCANCEL to let DoModal return.
            if (dialog.GetWindow())
                dialog.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), row.result);
        EXPECT_EQ(dialog.resultProgram, row.program);
        // Only slot A has a title, options and directory to check.
        if (row.program == "ed") {
            EXPECT_EQ(dialog.resultTitle, "エディタ");
            EXPECT_EQ(dialog.resultOptions, "$C");
            EXPECT_EQ(dialog.resultDirectory, "C:\\w");
        }
    }
}

TEST_F(CExecAppDlgTest, RegisteringAndDeletingReachTheStoreEvenOnCancel)
{
    CExecAppDlg dialog;
    WhenShown(dialog, [&] {
        auto* list = Control<QTreeWidget>(dialog, CExecAppDlg::kList);
        // Row 3 is selected, so the registration fills slot 3, as the Ttl3, App3 and Opt3 checks
        // below show.
        list->setCurrentItem(list->topLevelItem(3));
        // The registration dialog: a program and no title.
        WhenDialogShows("dialog173", [](QWidget& regist) {
            regist.findChild<QLineEdit*>("id1213")->setText("\"C:\\tools\\my tool.exe\"");
            regist.findChild<QLineEdit*>("id1100")->setText("-x");
            // The OK click is queued so it fires once the registration dialog's own loop is
            // running.
            QMetaObject::invokeMethod(regist.findChild<QPushButton*>("id1"), "click", Qt::QueuedConnection);
        });
        Click(dialog, CExecAppDlg::kRegister);
        // With no title given, the title comes from the program's file name without quotes, folder
        // or extension: "my tool".
        EXPECT_EQ(list->topLevelItem(3)->text(0).toStdString(), "3．my tool");
        list->setCurrentItem(list->topLevelItem(4));
        // The scripted answer confirms the delete question that the next click raises.
        ui.QueueAnswer(IDOK);
        Click(dialog, CExecAppDlg::kDelete);
        dialog.EndDialog(IDCANCEL);
    });
    // These are written before DoModal, so the dialog reads slot 4 as "old" when it opens.
    plat::WriteProfileString("Execute", "Ttl4", "old");
    plat::WriteProfileString("Execute", "App4", "old");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(plat::GetProfileString("Execute", "Ttl3"), "my tool");
    EXPECT_EQ(plat::GetProfileString("Execute", "App3"), "\"C:\\tools\\my tool.exe\"");
    EXPECT_EQ(plat::GetProfileString("Execute", "Opt3"), "-x");
    // An empty string rather than the "missing" default shows the key is present but blank, both
    // for the deleted App4 and for slot Z.
    EXPECT_EQ(plat::GetProfileString("Execute", "App4", "missing"), "");
    EXPECT_EQ(plat::GetProfileString("Execute", "TtlZ", "missing"), "");
}

TEST(CRegistAppDlgTest, MacroButtonsFollowTheChecksAndDropsLandWhereTheyBelong)
{
    EnsureTestApplication();
    ZQTempTree tree({"tool.sh", "doc folder/"});
    std::filesystem::permissions(tree.Host("tool.sh"), std::filesystem::perms::owner_all);
    std::ofstream(tree.Host("tool.sh")) << "#!/bin/sh\n";
    ZQScopedDrives drives({{'T', tree.Root()}});
    CRegistAppDlg dialog;
    WhenShown(dialog, [&] {
        // With extension off and the other pane on, each macro button appends its own text with a
        // leading space, as the expected options show.
        Control<QCheckBox>(dialog, CRegistAppDlg::kWithExtension)->setChecked(false);
        Control<QCheckBox>(dialog, CRegistAppDlg::kOtherPane)->setChecked(true);
        Click(dialog, CRegistAppDlg::kFileMacro);
        Click(dialog, CRegistAppDlg::kDriveMacro);
        Click(dialog, CRegistAppDlg::kRepeatMacro);
        Click(dialog, CRegistAppDlg::kScriptMacro);
        // The executable becomes the program, the folder is appended to the options in quotes
        // because of its space, and the path that does not exist goes to the directory.
        dialog.DropPath("T:\\tool.sh");
        dialog.DropPath("T:\\doc folder");
        dialog.DropPath("T:\\missing");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.options, " $fbaC $aD $fbM $B \"T:\\doc folder\"");
    EXPECT_EQ(dialog.program, "T:\\tool.sh");
    EXPECT_EQ(dialog.directory, "T:\\missing");
}

TEST(CRegistAppDlgTest, ADroppedShortcutToAProgramBringsItsWorkingDirectory)
{
    EnsureTestApplication();
    ZQTempTree tree({"bin/tool.sh", "work/", "notes.txt"});
    std::ofstream(tree.Host("bin/tool.sh")) << "#!/bin/sh\n";
    std::filesystem::permissions(tree.Host("bin/tool.sh"), std::filesystem::perms::owner_all);
    ZQScopedDrives drives({{'T', tree.Root()}});
    // Both shortcuts carry T:\work as working directory; one points at a program, the other at a
    // document.
    ASSERT_TRUE(ZQShellLink().Save(ZQPath("T:\\ツール.lnk"), ZQPath("T:\\bin\\tool.sh"), ZQPath("T:\\work"), ""));
    ASSERT_TRUE(ZQShellLink().Save(ZQPath("T:\\メモ.lnk"), ZQPath("T:\\notes.txt"), ZQPath("T:\\work"), ""));
    CRegistAppDlg dialog;
    dialog.directory = "T:\\";
    std::string afterDocument;
    WhenShown(dialog, [&] {
        dialog.DropPath("T:\\メモ.lnk");
        afterDocument = Control<QLineEdit>(dialog, CRegistAppDlg::kDirectoryEdit)->text().toStdString();
        dialog.DropPath("T:\\ツール.lnk");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The document's shortcut only appends its target to the options; the program's shortcut sets
    // title from the link name, program and working directory.
    EXPECT_EQ(afterDocument, "T:\\") << "a document's shortcut leaves the working directory alone";
    EXPECT_EQ(dialog.title, "ツール");
    EXPECT_EQ(dialog.program, "T:\\bin\\tool.sh");
    EXPECT_EQ(dialog.directory, "T:\\work");
    EXPECT_EQ(dialog.options, " T:\\notes.txt");
}

}  // namespace
