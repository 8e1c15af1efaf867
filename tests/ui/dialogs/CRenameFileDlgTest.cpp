/*
 * Tests the rename dialog: which part of the name is selected on show, which names OK accepts and
 * how they are trimmed, the saved history, the case buttons, the length limits and names holding
 * mapped host characters. Edit reaches the combo box's line edit, Type replaces its contents
 * through key presses, and Entries copies a history list for comparison. Each test runs in a
 * private home with the scripted UI service collecting boxes.
 */
#include "ui/dialogs/CRenameFileDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQHistoryList.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

namespace {

// These are the control ids of the current-name text, the new-name combo and the upper-case and
// lower-case buttons.
constexpr int kCurrent = 1453;
constexpr int kCombo = 1511;
constexpr int kUpper = 1280;
constexpr int kLower = 1281;

class CRenameFileDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // The tests rely on the combo being editable, because lineEdit() returns null otherwise.
    static QLineEdit* Edit(const CRenameFileDlg& dialog) { return Control<QComboBox>(dialog, kCombo)->lineEdit(); }

    /// Types `text` over whatever the combo box's edit field holds.
    static void Type(const CRenameFileDlg& dialog, const std::string& text)
    {
        // Selecting everything first makes keyClicks replace the whole field instead of inserting
        // at the cursor.
        Edit(dialog)->selectAll();
        QTest::keyClicks(Edit(dialog), QString::fromStdString(text));
    }

    static std::vector<std::string> Entries(const ZQHistoryList& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.GetSize(); ++i)
            entries.push_back(list.GetAt(i));
        return entries;
    }

    ZQPrivateHome home;
    ZQScriptedUiService ui;
};

TEST_F(CRenameFileDlgTest, SelectsTheBaseNameBeforeTheFirstDotAfterTheFirstCharacter)
{
    struct Row {
        const char* name;
        const char* selected;
    };
    // Without such a dot the selection stays as the focus made it: all.
    const Row rows[] = {
        {"report.final.txt", "report"}, {"報告書.txt", "報告書"}, {".profile", ".profile"},
        {"README", "README"},           {"a.", "a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRenameFileDlg dialog;
        dialog.currentName = row.name;
        WhenShown(dialog, [&] {
            // The 50 ms wait lets the event loop settle focus and selection before they are
            // checked.
            QTest::qWait(50);
            EXPECT_EQ(dialog.GetDlgItemText(kCurrent), row.name);
            EXPECT_EQ(dialog.GetDlgItemText(kCombo), row.name);
            EXPECT_TRUE(Edit(dialog)->hasFocus());
            EXPECT_EQ(Edit(dialog)->selectionStart(), 0);
            EXPECT_EQ(Edit(dialog)->selectedText().toStdString(), row.selected);
            Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(CRenameFileDlgTest, TheProposedNameAndCaptionAreShown)
{
    CRenameFileDlg dialog;
    dialog.caption = "同名ファイルの名前変更";
    dialog.currentName = "a.txt";
    dialog.newName = "a(2).txt";
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "同名ファイルの名前変更");
        EXPECT_EQ(dialog.GetDlgItemText(kCombo), "a(2).txt");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.newName, "a(2).txt");
}

TEST_F(CRenameFileDlgTest, OkTrimsTheNameAndPutsItFirstInTheSavedHistory)
{
    ZQHistoryList stored;
    // The list is sized like the dialog's history and holds an empty entry between two names. Each
    // Add puts its name in front, giving the order "first.txt", "", "second.txt".
    stored.Resize(CRenameFileDlg::kHistorySize);
    stored.Add("second.txt");
    stored.Add("");
    stored.Add("first.txt");
    ASSERT_TRUE(stored.Save(CRenameFileDlg::kHistorySection));

    struct Row {
        const char* typed;
        const char* expected;
        std::vector<std::string> front;
    };
    const Row rows[] = {
        {"  new.txt\t", "new.txt", {"new.txt", "first.txt", "", "second.txt"}},
        // A name already in the history moves to the front, once.
        {" second.txt ", "second.txt", {"second.txt", "new.txt", "first.txt", ""}},
    };
    // Both rows work on the same stored history, so the second row sees what the first row saved.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        CRenameFileDlg dialog;
        dialog.currentName = "old.txt";
        dialog.EnableHistory();
        std::vector<std::string> offered;
        WhenShown(dialog, [&] {
            auto* combo = Control<QComboBox>(dialog, kCombo);
            for (int i = 0; i < combo->count(); ++i)
                offered.push_back(combo->itemText(i).toStdString());
            Type(dialog, row.typed);
            Click(dialog, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.newName, row.expected);
        // The empty stored entry must not be offered in the combo, even though it stays in the
        // saved list.
        for (const std::string& entry : offered)
            EXPECT_FALSE(entry.empty());
        ZQHistoryList saved;
        saved.Resize(CRenameFileDlg::kHistorySize);
        saved.Load(CRenameFileDlg::kHistorySection);
        std::vector<std::string> front = Entries(saved);
        // Only the first entries are compared, as many as the row lists.
        front.resize(row.front.size());
        EXPECT_EQ(front, row.front);
    }
}

// Blanks at either end belong to a name on this system: Enter on a name
// left as it was keeps it whole (no rename follows), and so does Enter on
// a proposed name left as it was (the free name offered on a name clash),
// while a name the user changed is trimmed.
TEST_F(CRenameFileDlgTest, ANameLeftAsItWasKeepsItsBlanks)
{
    struct Row {
        const char* current;
        /// Null: the current name is proposed.
        const char* proposed;
        /// Null: left as it was.
        const char* typed;
        const char* expected;
    };
    // An untouched " sp2.txt" keeps its leading blank, while typing " sp2.txt " counts as a change
    // and is trimmed. An untouched proposal " sp(2).txt" keeps its blank, and a typed " sp(3).txt"
    // loses it.
    const Row rows[] = {
        {" sp2.txt", nullptr, nullptr, " sp2.txt"},
        {"sp3.txt ", nullptr, nullptr, "sp3.txt "},
        {" sp2.txt", nullptr, " sp2.txt ", "sp2.txt"},
        {"plain.txt", nullptr, " plain.txt ", "plain.txt"},
        {" sp.txt", " sp(2).txt", nullptr, " sp(2).txt"},
        {" sp.txt", " sp(2).txt", " sp(3).txt", "sp(3).txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.current + "\" typed \"" + (row.typed ? row.typed : "(nothing)") + "\"");
        CRenameFileDlg dialog;
        dialog.currentName = row.current;
        if (row.proposed)
            dialog.newName = row.proposed;
        WhenShown(dialog, [&] {
            if (row.typed)
                Type(dialog, row.typed);
            // Return in the edit ends the dialog with IDOK, just like the OK button.
            QTest::keyClick(Edit(dialog), Qt::Key_Return);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.newName, row.expected);
    }
}

TEST_F(CRenameFileDlgTest, AnEmptyNameIsRefusedUnlessAllowed)
{
    struct Row {
        const char* typed;
        int emptyAllowed;
        bool closes;
    };
    // When allowed, a blank name still comes back as "", so trimming happens before the empty
    // check.
    const Row rows[] = {{"", 0, false}, {"   ", 0, false}, {"", 1, true}, {"  ", 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.typed + "\" allowed " + std::to_string(row.emptyAllowed));
        CRenameFileDlg dialog;
        dialog.currentName = "LABEL";
        dialog.emptyAllowed = row.emptyAllowed;
        dialog.EnableHistory();
        bool stayedOpen = false;
        WhenShown(dialog, [&] {
            Edit(dialog)->clear();
            QTest::keyClicks(Edit(dialog), row.typed);
            Click(dialog, IDOK);
            // If OK closed the dialog, the rest of the callback is skipped.
            if (!dialog.GetWindow()->isVisible())
                return;
            stayedOpen = true;
            // After a refusal, the field holds the current name again.
            EXPECT_EQ(dialog.GetDlgItemText(kCombo), "LABEL");
            Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), row.closes ? IDOK : IDCANCEL);
        EXPECT_EQ(stayedOpen, !row.closes);
        if (row.closes) {
            EXPECT_EQ(dialog.newName, "");
        }
    }
    // Empty names never enter the history.
    ZQHistoryList saved;
    saved.Resize(CRenameFileDlg::kHistorySize);
    saved.Load(CRenameFileDlg::kHistorySection);
    EXPECT_EQ(saved.GetAt(0), "");
}

TEST_F(CRenameFileDlgTest, TheCaseButtonsChangeOnlyAsciiLetters)
{
    struct Row {
        int button;
        const char* expected;
    };
    // "ＡbC.Txt" starts with a full-width letter, which neither button changes.
    const Row rows[] = {{kUpper, "ＡBC.TXT"}, {kLower, "Ａbc.txt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        CRenameFileDlg dialog;
        dialog.currentName = "ＡbC.Txt";
        WhenShown(dialog, [&] {
            Click(dialog, row.button);
            EXPECT_EQ(dialog.GetDlgItemText(kCombo), row.expected);
            // Focus is expected back in the edit after a case button.
            EXPECT_TRUE(Edit(dialog)->hasFocus());
            Click(dialog, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.newName, row.expected);
    }
}

TEST_F(CRenameFileDlgTest, LimitsTypingAndRefusesNamesOverTwoHundredFiftyFiveCharacters)
{
    CRenameFileDlg limited;
    limited.currentName = "ab";
    limited.lengthLimit = 5;
    WhenShown(limited, [&] {
        // The cursor is placed after "ab" so typing appends. With a limit of 5, only "cde" of
        // "cdefg" fits.
        Edit(limited)->setCursorPosition(2);
        QTest::keyClicks(Edit(limited), "cdefg");
        EXPECT_EQ(limited.GetDlgItemText(kCombo), "abcde");
        Click(limited, IDOK);
    });
    EXPECT_EQ(limited.DoModal(), IDOK);
    EXPECT_EQ(limited.newName, "abcde");

    CRenameFileDlg dialog;
    // A 256-character name exceeds the 255 cap even with no lengthLimit set. OK raises a single
    // box and leaves the dialog open.
    dialog.currentName = std::string(256, 'n');
    WhenShown(dialog, [&] {
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "255 文字以内で入力してください。");
}

}  // namespace

// A name holding mapped host characters (":" "?", a byte that is not
// UTF-8) shows them readably in both boxes, and the name that comes back
// keeps every character the user did not touch, however it is edited.
TEST_F(CRenameFileDlgTest, MappedCharactersShowReadablyAndComeBackUntouched)
{
    // NameFromHost maps the host name with ":", "?" and the byte 0xFF into the dialog's form, and
    // NameToHost maps the result back for comparison with the raw host bytes.
    const std::string name = plat::NameFromHost("a:b?\xFF.txt");
    struct Row {
        const char* what;
        std::function<void(const CRenameFileDlg&)> edit;
        std::string host;
    };
    const Row rows[] = {
        {"unchanged", [](const CRenameFileDlg&) {}, "a:b?\xFF.txt"},
        {"extension replaced",
         [](const CRenameFileDlg& dialog) {
             // end(false) moves the cursor to the end without selecting, and three Backspaces
             // remove "txt".
             Edit(dialog)->end(false);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(Edit(dialog), Qt::Key_Backspace);
             QTest::keyClicks(Edit(dialog), "md");
         },
         "a:b?\xFF.md"},
        {"first character replaced",
         [](const CRenameFileDlg& dialog) {
             // home(false) moves the cursor to the start, and Delete removes the leading "a".
             Edit(dialog)->home(false);
             QTest::keyClick(Edit(dialog), Qt::Key_Delete);
             QTest::keyClicks(Edit(dialog), "z");
         },
         "z:b?\xFF.txt"},
        {"upper case", [](const CRenameFileDlg& dialog) { Click(dialog, kUpper); }, "A:B?\xFF.TXT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRenameFileDlg dialog;
        dialog.currentName = name;
        WhenShown(dialog, [&] {
            // The current-name text and the edit field both show the same readable form of the
            // mapped characters.
            EXPECT_EQ(dialog.GetDlgItemText(kCurrent), "a:b?\xEF\xBF\xBD.txt");
            EXPECT_EQ(Edit(dialog)->text().toStdString(), "a:b?\xEF\xBF\xBD.txt");
            row.edit(dialog);
            Click(dialog, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(plat::NameToHost(dialog.newName), row.host);
    }
}
