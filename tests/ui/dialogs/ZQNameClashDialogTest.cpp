/*
 * Tests the two name-clash dialogs, for a clashing file and a clashing directory, through their
 * shared base ZQNameClashDialog. The behaviour covered is four choice radios set out in two
 * columns, arrow-key movement among them, an apply-to-all flag set by its check box or by Shift
 * held at OK, captions switched by moveWording, and the two paths shown. kKinds pairs each dialog
 * with its control ids, so most tests run once per kind. The file dialog also shows each side's
 * size and three times, marking the newer one. These come from the files on disk or from values
 * the opener gives.
 */
#include "ui/dialogs/ZQNameClashDialog.h"

#include "common/ZQFileTime.h"
#include "common/ZQWinConstants.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/dialogs/CSameDirDlg.h"
#include "ui/dialogs/CSameFileDlg.h"
#include "ui/framework/ZQQtUiService.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a ZQFileTime from local calendar fields, so the expected strings below are written in
// local time.
ZQFileTime Local(int year, int month, int day, int hour, int minute, int second)
{
    ZQFileTime time;
    time.SetLocal(year, month, day, hour, minute, second);
    return time;
}

/// One of the two clash dialogs with its radio ids in choice order.
struct ClashKind {
    const char* name;
    // Makes a fresh dialog for every row, so no row sees the state left by an earlier DoModal.
    std::function<std::unique_ptr<ZQNameClashDialog>()> make;
    // Radio ids in choice order, so radios[choice] is the radio of that choice.
    std::array<int, 4> radios;
    // Id of the apply-to-all check box.
    int applyToAll;
};

const ClashKind kKinds[] = {
    {"same file", [] { return std::make_unique<CSameFileDlg>(); }, {1037, 1038, 1039, 1040}, 1041},
    {"same directory", [] { return std::make_unique<CSameDirDlg>(); }, {1333, 1334, 1335, 1040}, 1337},
};

class ZQNameClashDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQScriptedUiService ui;
};

TEST_F(ZQNameClashDialogTest, SwitchedChoiceCrossesColumnsAndTurnsBackAtTheEdge)
{
    struct Row {
        int choice;
        int step;
        int expected;
    };
    // Every row matches stepping modulo four. For example, 3+2 = 5 gives 1, and 1-2 = -1 gives 3.
    // A step of two therefore lands on the same row of the other column.
    const Row rows[] = {
        {0, 2, 2}, {1, 2, 3}, {2, 2, 0}, {3, 2, 1}, {0, -2, 2}, {1, -2, 3}, {2, -2, 0}, {3, -2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.choice) + " step " + std::to_string(row.step));
        EXPECT_EQ(SwitchedChoice(row.choice, row.step), row.expected);
    }
}

TEST_F(ZQNameClashDialogTest, LeftAndRightSwitchColumnsUpAndDownStayInTheGroup)
{
    struct Row {
        int start;
        Qt::Key key;
        int expected;
    };
    // Left and right: the other column's radio of the same row; up and
    // down: the framework's order 0, 1, 2, 3.
    const Row rows[] = {
        {3, Qt::Key_Right, 1}, {0, Qt::Key_Left, 2}, {0, Qt::Key_Right, 2}, {1, Qt::Key_Right, 3},
        {2, Qt::Key_Left, 0},  {1, Qt::Key_Down, 2}, {2, Qt::Key_Up, 1},
    };
    for (const ClashKind& kind : kKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + " from " + std::to_string(row.start) + " key " +
                         std::to_string(row.key));
            std::unique_ptr<ZQNameClashDialog> dialog = kind.make();
            WhenShown(*dialog, [&] {
                // The click checks the starting radio, so the arrow key moves from a known choice.
                Click(*dialog, kind.radios[static_cast<std::size_t>(row.start)]);
                KeyOn(*dialog, kind.radios[static_cast<std::size_t>(row.start)], row.key);
                for (std::size_t i = 0; i < 4; ++i)
                    EXPECT_EQ(dialog->IsDlgButtonChecked(kind.radios[i]), static_cast<int>(i) == row.expected);
                Click(*dialog, IDOK);
            });
            EXPECT_EQ(dialog->DoModal(), IDOK);
            // The key alone changes choice and leaves applyToAll at 0.
            EXPECT_EQ(dialog->choice, row.expected);
            EXPECT_EQ(dialog->applyToAll, 0);
        }
    }
}

TEST_F(ZQNameClashDialogTest, StartsOnTheFirstChoiceWithAQuestionBeepAndCancelCancels)
{
    for (const ClashKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ZQNameClashDialog> dialog = kind.make();
        // The preset choice of 3 does not carry into the shown dialog: the first radio is checked
        // on opening.
        dialog->choice = 3;
        WhenShown(*dialog, [&] {
            EXPECT_EQ(dialog->IsDlgButtonChecked(kind.radios[0]), 1);
            EXPECT_EQ(dialog->IsDlgButtonChecked(kind.applyToAll), 0);
            Click(*dialog, IDCANCEL);
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    }
    // Each of the two openings beeps once with the question icon, and the scripted service records
    // both beeps.
    EXPECT_EQ(ui.Beeps(), (std::vector<unsigned int>{MB_ICONQUESTION, MB_ICONQUESTION}));
}

TEST_F(ZQNameClashDialogTest, ShiftAtOkOrTheCheckBoxSetsApplyToAll)
{
    struct Row {
        const char* how;
        unsigned int keys;
        bool check;
    };
    const Row rows[] = {{"Shift held", MK_SHIFT, false}, {"check box", 0, true}, {"neither", 0, false}};
    for (const ClashKind& kind : kKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ": " + row.how);
            std::unique_ptr<ZQNameClashDialog> dialog = kind.make();
            WhenShown(*dialog, [&] {
                Click(*dialog, kind.radios[1]);
                if (row.check)
                    Click(*dialog, kind.applyToAll);
                // Shift is reported through the scripted key state only around the OK click. It is
                // cleared afterwards so it cannot leak into the next row.
                ui.SetAsyncKeys(row.keys);
                Click(*dialog, IDOK);
                ui.SetAsyncKeys(0);
            });
            EXPECT_EQ(dialog->DoModal(), IDOK);
            EXPECT_EQ(dialog->choice, 1);
            // Either Shift or the check box gives 1. With neither, the flag stays 0.
            EXPECT_EQ(dialog->applyToAll, row.keys || row.check ? 1 : 0);
        }
    }
}

TEST_F(ZQNameClashDialogTest, TheShiftOfTheRealClickCountsThroughTheQtService)
{
    // The scripted service is set aside: the Qt one reports the modifiers
    // of the click itself.
    QMainWindow window;
    // The Qt service needs a main window. The service that was installed before is restored once
    // DoModal has returned.
    ZQQtUiService service;
    service.SetMainWindow(&window);
    ZQUiService* previous = UiServiceHook().Install(&service);
    CSameFileDlg dialog;
    // Here Shift comes from the modifiers of the mouse click itself, not from a scripted key
    // state.
    WhenShown(dialog, [&] { Click(dialog, IDOK, Qt::ShiftModifier); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    UiServiceHook().Install(previous);
    // Only OK was clicked, so choice stays on the first option.
    EXPECT_EQ(dialog.choice, 0);
    EXPECT_EQ(dialog.applyToAll, 1);
}

TEST_F(ZQNameClashDialogTest, WithApplyToAllSetItAnswersOkAtOnceAndKeepsTheChoice)
{
    for (const ClashKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ZQNameClashDialog> dialog = kind.make();
        // With applyToAll already 1, DoModal returns IDOK with no interaction. No WhenShown is
        // scheduled, no beep is recorded, and the preset choice 2 is kept.
        dialog->applyToAll = 1;
        dialog->choice = 2;
        EXPECT_EQ(dialog->DoModal(), IDOK);
        EXPECT_EQ(dialog->choice, 2);
        EXPECT_EQ(dialog->applyToAll, 1);
    }
    EXPECT_TRUE(ui.Beeps().empty());
}

TEST_F(ZQNameClashDialogTest, MoveWordingReplacesTheFourCaptions)
{
    struct Row {
        const ClashKind& kind;
        std::array<const char*, 4> captions;
    };
    const Row rows[] = {
        {kKinds[0], {"新しいとき移動(&W)", "上書き移動(&V)", "ファイル名を変更(&R)", "移動しない(&N)"}},
        {kKinds[1], {"単純な追加移動(&A)", "移動先ﾃﾞｨﾚｸﾄﾘを、消してから移動(&D)", "名前を変えて移動(&R)", "移動しない(&N)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind.name);
        std::unique_ptr<ZQNameClashDialog> dialog = row.kind.make();
        dialog->moveWording = 1;
        WhenShown(*dialog, [&] {
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(dialog->GetDlgItemText(row.kind.radios[i]), row.captions[i]);
            Click(*dialog, IDOK);
        });
        EXPECT_EQ(dialog->DoModal(), IDOK);
    }
}

// Paths holding mapped host characters read as such in both boxes, and
// the paths the opener gave stay as given.
TEST_F(ZQNameClashDialogTest, BothPathsShowMappedCharactersReadably)
{
    // NameFromHost maps host characters into the program's name form. The stored paths therefore
    // differ from the plain text the edits are expected to show.
    const std::string source = "T:\\" + plat::NameFromHost("a:b?");
    const std::string destination = "U:\\" + plat::NameFromHost("a:b?");
    CSameFileDlg file;
    CSameDirDlg directory;
    file.sourcePath = directory.sourcePath = source;
    file.destinationPath = directory.destinationPath = destination;
    // The edit ids are passed in because the two dialogs use different ids for the source and
    // destination boxes.
    const auto check = [](ZQDialog& dialog, int sourceEdit, int destinationEdit) {
        WhenShown(dialog, [&dialog, sourceEdit, destinationEdit] {
            EXPECT_EQ(dialog.GetDlgItemText(sourceEdit), "T:\\a:b?");
            EXPECT_EQ(dialog.GetDlgItemText(destinationEdit), "U:\\a:b?");
            Click(dialog, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    };
    check(file, 1313, 1314);
    check(directory, 1331, 1332);
    // Only the shown text is converted: the path fields keep the mapped form they were given.
    EXPECT_EQ(file.sourcePath, source);
    EXPECT_EQ(directory.destinationPath, destination);
}

TEST(CSameFileDlgTimes, TheStarMarksTheNewerTimeOfEachPair)
{
    const ZQFileTime older = Local(2024, 3, 5, 9, 7, 3);
    const ZQFileTime newer = Local(2024, 3, 6, 10, 0, 0);
    struct Row {
        const char* what;
        ZQFileTime source[3];
        ZQFileTime destination[3];
        const char* sourceLine;
        const char* destinationLine;
    };
    // Each line lists the C, A and M times as yy/mm/dd hh:mm:ss. The prefix is = on both sides
    // when the pair is equal, * on the newer side and a space on the older.
    const Row rows[] = {
        {"all equal",
         {older, older, older},
         {older, older, older},
         "=C24/03/05 09:07:03 =A24/03/05 09:07:03 =M24/03/05 09:07:03",
         "=C24/03/05 09:07:03 =A24/03/05 09:07:03 =M24/03/05 09:07:03"},
        {"newer source written",
         {older, older, newer},
         {older, older, older},
         "=C24/03/05 09:07:03 =A24/03/05 09:07:03 *M24/03/06 10:00:00",
         "=C24/03/05 09:07:03 =A24/03/05 09:07:03  M24/03/05 09:07:03"},
        {"mixed",
         {newer, older, older},
         {older, newer, older},
         "*C24/03/06 10:00:00  A24/03/05 09:07:03 =M24/03/05 09:07:03",
         " C24/03/05 09:07:03 *A24/03/06 10:00:00 =M24/03/05 09:07:03"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string sourceLine;
        std::string destinationLine;
        // The arrays are in creation, access and write order, as the expected lines show: a newer
        // source[2] gives *M.
        CSameFileDlg::FormatTimeLines(row.source, row.destination, sourceLine, destinationLine);
        EXPECT_EQ(sourceLine, row.sourceLine);
        EXPECT_EQ(destinationLine, row.destinationLine);
    }
}

// Reuses the fixture, so the scripted UI service is in place for these tests too.
class CSameFileDlgTest : public ZQNameClashDialogTest {};

TEST_F(CSameFileDlgTest, ShowsSizesAndTimesOfBothFilesAndZeroAndTheDefaultTimeForAMissingOne)
{
    ZQTempTree tree;
    // The 1234-byte source shows as 1,234 in a right-aligned field. The missing destination shows
    // 0 bytes and 80/01/01 00:00:00 times, so every source time carries the star.
    tree.Add("src.txt", std::string(1234, 'x'));
    const ZQFileTime written = Local(2024, 3, 6, 10, 0, 0);
    ASSERT_TRUE(SetFileTimes(tree.Host("src.txt"), &written, &written, &written));

    CSameFileDlg dialog;
    dialog.sourcePath = tree.Host("src.txt");
    dialog.destinationPath = tree.Host("missing.txt");
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(1313), tree.Host("src.txt"));
        EXPECT_EQ(dialog.GetDlgItemText(1314), tree.Host("missing.txt"));
        EXPECT_EQ(dialog.GetDlgItemText(1420), "        1,234Bytes");
        EXPECT_EQ(dialog.GetDlgItemText(1421), "            0Bytes");
        EXPECT_EQ(dialog.GetDlgItemText(1315), "*C24/03/06 10:00:00 *A24/03/06 10:00:00 *M24/03/06 10:00:00");
        EXPECT_EQ(dialog.GetDlgItemText(1316), " C80/01/01 00:00:00  A80/01/01 00:00:00  M80/01/01 00:00:00");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A folder in the way is shown as one, and only what can work is offered:
// renaming and skipping, in copy and move wording alike; Left and Up never
// reach the choices that cannot work.
TEST_F(CSameFileDlgTest, AFolderInTheWayIsShownAsOneAndOnlyRenameOrSkipIsOffered)
{
    ZQTempTree tree;
    tree.Add("src.txt", "x");
    tree.Add("dst/");
    // Both wordings are run because the choices offered must be the same in each.
    for (const int moveWording : {0, 1}) {
        SCOPED_TRACE(moveWording);
        CSameFileDlg dialog;
        dialog.sourcePath = tree.Host("src.txt");
        dialog.destinationPath = tree.Host("dst");
        // With the destination marked as a folder, the first two radios are disabled and the third
        // is checked at opening.
        dialog.destinationIsFolder = true;
        dialog.moveWording = moveWording;
        WhenShown(dialog, [&] {
            EXPECT_EQ(dialog.GetDlgItemText(1421), "ディレクトリ（上書きできません）");
            EXPECT_FALSE(dialog.GetDlgItem(1037)->isEnabled());
            EXPECT_FALSE(dialog.GetDlgItem(1038)->isEnabled());
            EXPECT_TRUE(dialog.GetDlgItem(1039)->isEnabled());
            EXPECT_TRUE(dialog.GetDlgItem(1040)->isEnabled());
            EXPECT_EQ(dialog.IsDlgButtonChecked(1039), 1);
            // Left and Up from the third radio must end on the third or fourth, not on either
            // disabled radio.
            KeyOn(dialog, 1039, Qt::Key_Left);
            KeyOn(dialog, 1039, Qt::Key_Up);
            EXPECT_EQ(dialog.IsDlgButtonChecked(1039) + dialog.IsDlgButtonChecked(1040), 1);
            EXPECT_EQ(dialog.IsDlgButtonChecked(1037) + dialog.IsDlgButtonChecked(1038), 0);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Only choices 2 and 3 are possible in the folder case.
        EXPECT_GE(dialog.choice, 2);
    }
}

TEST_F(CSameFileDlgTest, TimesAndSizeGivenByTheOpenerAreNotReadFromTheSource)
{
    ZQTempTree tree;
    tree.Add("dst.txt");
    const ZQFileTime dst = Local(2024, 3, 6, 10, 0, 0);
    ASSERT_TRUE(SetFileTimes(tree.Host("dst.txt"), &dst, &dst, &dst));

    CSameFileDlg dialog;
    dialog.sourcePath = "member.txt";
    dialog.destinationPath = tree.Host("dst.txt");
    // The given times and size are shown in place of anything read from sourcePath, which here
    // names no file on disk.
    dialog.sourceTimesGiven = true;
    dialog.sourceCreation = Local(2024, 3, 6, 10, 0, 0);
    dialog.sourceLastAccess = Local(2024, 3, 5, 9, 7, 3);
    dialog.sourceLastWrite = Local(2024, 3, 7, 0, 0, 0);
    dialog.sourceSize = 10;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(1420), "           10Bytes");
        // Creation times are equal (=). The source's access time, 03/05, is older than the
        // destination's 03/06 (space). Its write time, 03/07, is newer (*).
        EXPECT_EQ(dialog.GetDlgItemText(1315), "=C24/03/06 10:00:00  A24/03/05 09:07:03 *M24/03/07 00:00:00");
        EXPECT_EQ(dialog.GetDlgItemText(1316), "=C24/03/06 10:00:00 *A24/03/06 10:00:00  M24/03/06 10:00:00");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(CSameFileDlgTest, AMemberOfTheArchiveCopiedIntoShowsTheTimesAndSizeGivenForIt)
{
    ZQTempTree tree;
    tree.Add("src.txt", std::string(5, 's'));
    const ZQFileTime src = Local(2024, 3, 6, 10, 0, 0);
    ASSERT_TRUE(SetFileTimes(tree.Host("src.txt"), &src, &src, &src));

    CSameFileDlg dialog;
    dialog.sourcePath = tree.Host("src.txt");
    dialog.destinationPath = "T:\\m.lzh\\src.txt";
    // The same applies on the destination side. Here that side is a member path inside an archive,
    // not a host file.
    dialog.destinationTimesGiven = true;
    dialog.destinationCreation = Local(2024, 3, 6, 10, 0, 0);
    dialog.destinationLastAccess = Local(2024, 3, 7, 8, 0, 0);
    dialog.destinationLastWrite = Local(2024, 3, 5, 0, 0, 0);
    dialog.destinationSize = 77;
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(1314), "T:\\m.lzh\\src.txt");
        EXPECT_EQ(dialog.GetDlgItemText(1420), "            5Bytes");
        EXPECT_EQ(dialog.GetDlgItemText(1421), "           77Bytes");
        // Access 03/07 08:00 is newer than the source's 03/06 10:00 (*), and write 03/05 is older
        // (space).
        EXPECT_EQ(dialog.GetDlgItemText(1316), "=C24/03/06 10:00:00 *A24/03/07 08:00:00  M24/03/05 00:00:00");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
