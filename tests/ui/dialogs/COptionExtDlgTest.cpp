/*
 * Drives the extension options dialog and checks what it leaves in the saved records. AnswerInput
 * queues a reply for the input dialog that the next button click opens, so that click returns once
 * the input has been consumed. The fixture's Register saves a default record under a name. The
 * tests cover names that New and Rename refuse or accept, how the viewer method enables controls
 * and ties ending by Shift to forced ending, and the limit of eight other programs.
 */
#include "ui/dialogs/COptionExtDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQRegistryExt.h"
#include "platform/Profile.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

/// Types `text` into the next input dialog and presses OK.
void AnswerInput(const std::string& text)
{
    // The timer fires only once an event loop runs, which happens inside the modal input dialog
    // opened by the following Click. Until that dialog is active and visible, the function
    // re-queues itself, polling without blocking.
    QTimer::singleShot(0, [text] {
        QWidget* modal = QApplication::activeModalWidget();
        // The object-name check keeps the reply from going to any other modal window, such as a
        // message box.
        if (!modal || modal->objectName() != "dialog170" || !modal->isVisible()) {
            AnswerInput(text);
            return;
        }
        modal->findChild<QComboBox*>("id1479")->setEditText(QString::fromStdString(text));
        // The click is queued rather than made directly, so the input dialog's own loop handles it
        // after this timer callback returns.
        QMetaObject::invokeMethod(modal->findChild<QPushButton*>("id1"), "click", Qt::QueuedConnection);
    });
}

class COptionExtDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void Register(const std::string& name)
    {
        ZQRegistryExt record;
        record.SaveAs(name);
    }

    ZQPrivateHome home;
    ZQScriptedUiService ui;
};

TEST_F(COptionExtDlgTest, NewNamesAreCheckedAndANewRecordStartsWithItsDefaults)
{
    // The stored record is lowercase "lzh", yet the dialog given "LZH" shows it selected, and New
    // with "LZH" then counts as already registered.
    Register("lzh");
    COptionExtDlg dialog;
    dialog.initialExtension = "LZH";
    WhenShown(dialog, [&] {
        EXPECT_EQ(Control<QComboBox>(dialog, COptionExtDlg::kExtensionCombo)->currentText(), QStringLiteral("lzh"));
        // Four refused names give four boxes: "LZH" as a duplicate of "lzh", then three names
        // holding a backslash, a slash or a tab, each of which brings back the prompt to enter an
        // extension.
        for (const char* refused : {"LZH", "a\\b", "a/b", "tab\there"}) {
            AnswerInput(refused);
            Click(dialog, COptionExtDlg::kNew);
        }
        // The empty reply raises no box and creates a record that Load("") finds below. Renaming
        // it to "lzh" collides with the existing record and gives the fifth box, under the rename
        // caption.
        AnswerInput("");
        Click(dialog, COptionExtDlg::kNew);
        AnswerInput("lzh");
        Click(dialog, COptionExtDlg::kRename);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "拡張子\"LZH\"は、すでに登録されています");
    EXPECT_EQ(boxes[0].caption, "新規拡張子");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(boxes[static_cast<std::size_t>(i)].text, "拡張子を入力してください(ﾋﾟﾘｵﾄﾞ不要)");
    EXPECT_EQ(boxes[4].caption, "拡張子のリネーム");
    ZQRegistryExt created;
    ASSERT_TRUE(created.Load(""));
    EXPECT_EQ(created.viewerTab, 4);
    EXPECT_EQ(created.killByShift, 1);
    EXPECT_EQ(created.selectViewer, ZQRegistryExt::kStandard);
    EXPECT_EQ(created.selectEditor, ZQRegistryExt::kStandard);
    // Checks that the refused "a\\b" left no "Extension\\a" profile section behind.
    EXPECT_EQ(plat::GetProfileString("Extension\\a", "Viewer", "none"), "none");
}

TEST_F(COptionExtDlgTest, EndByShiftAndForcedEndGoTogetherAndMethodsEnableTheirControls)
{
    ZQRegistryExt record;
    record.selectViewer = ZQRegistryExt::kOwnProgram;
    record.killByShift = 0;
    record.SaveAs("txt");
    COptionExtDlg dialog;
    dialog.initialExtension = "txt";
    WhenShown(dialog, [&] {
        // With the own-program method, the program field starts enabled and the tab width
        // disabled.
        EXPECT_TRUE(dialog.GetDlgItem(COptionExtDlg::kViewerProgram)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(COptionExtDlg::kTabWidth)->isEnabled());
        // Checking forced ending also checks ending by Shift, which was off in the saved record.
        Click(dialog, COptionExtDlg::kForceKill);
        EXPECT_TRUE(Control<QCheckBox>(dialog, COptionExtDlg::kKillByShift)->isChecked());
        Control<QLineEdit>(dialog, COptionExtDlg::kViewerProgram)->setText("less");
        auto* method = Control<QComboBox>(dialog, COptionExtDlg::kViewerMethod);
        // The desktop's association is not waited for: ending it with
        // Shift is greyed, its setting kept for a program of one's own.
        method->setCurrentIndex(ZQRegistryExt::kAssociation);
        // setCurrentIndex does not emit activated, because Qt emits it only on a user's choice, so
        // the signal is invoked by hand to run the dialog's handler.
        QMetaObject::invokeMethod(method, "activated", Q_ARG(int, ZQRegistryExt::kAssociation));
        for (int id : {COptionExtDlg::kKillByShift, COptionExtDlg::kForceKill}) {
            EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
            EXPECT_TRUE(Control<QCheckBox>(dialog, id)->isChecked()) << id;
        }
        // With add-ins notified, every viewer control in the list below is disabled.
        method->setCurrentIndex(ZQRegistryExt::kNotifyAddins);
        QMetaObject::invokeMethod(method, "activated", Q_ARG(int, ZQRegistryExt::kNotifyAddins));
        for (int id : {COptionExtDlg::kViewerProgram, COptionExtDlg::kTabWidth, COptionExtDlg::kKillByShift,
                       COptionExtDlg::kForceKill, COptionExtDlg::kBrowseViewer})
            EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
        dialog.EndDialog(IDCANCEL);
    });
    // The dialog ends with IDCANCEL, yet the checks below expect every change in the stored
    // record.
    dialog.DoModal();
    ZQRegistryExt stored;
    ASSERT_TRUE(stored.Load("txt"));
    EXPECT_EQ(stored.forceKill, 1);
    EXPECT_EQ(stored.killByShift, 1);
    EXPECT_EQ(stored.viewer, "less");
    EXPECT_EQ(stored.selectViewer, ZQRegistryExt::kNotifyAddins);
}

TEST_F(COptionExtDlgTest, ANinthOtherProgramIsRefused)
{
    ZQRegistryExt record;
    // Eight other programs already fill the record. No input reply is queued, so the ninth add
    // must be refused before any input is asked for.
    record.otherApps = {"1", "2", "3", "4", "5", "6", "7", "8"};
    record.SaveAs("doc");
    COptionExtDlg dialog;
    WhenShown(dialog, [&] {
        Click(dialog, COptionExtDlg::kAddOther);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "登録できる数は、8までです");
    EXPECT_EQ(ui.Boxes()[0].caption, "その他の実行ファイルを登録");
}

}  // namespace
