#include "ui/dialogs/CIncrimentalSearchDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "platform/VolumeApi.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQPaneListFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Control identifiers of the dialog: the pattern edit and the mark, all, up and down buttons.
constexpr int kPattern = 1254;
constexpr int kMark = 1523;
constexpr int kAll = 1525;
constexpr int kUp = 1496;
constexpr int kDown = 1521;

class CIncrimentalSearchDlgTest : public ZQPaneListFixture {
protected:
    void SetUp() override
    {
        ZQPaneListFixture::SetUp();
        // The last pattern outlives each dialog and is offered on the next opening, so each test
        // starts from an empty one.
        CIncrimentalSearchDlg::SetLastPattern("");
        list = Show("T:\\");
        ASSERT_NE(list, nullptr);
        apple = IndexOf(*list, "apple.txt");
        avocado = IndexOf(*list, "avocado.txt");
        banana = IndexOf(*list, "banana.txt");
        cherry = IndexOf(*list, "cherry.txt");
        // The two a-files are ordered by their place in the list, so the tests hold whatever order
        // the listing uses.
        firstA = std::min(apple, avocado);
        secondA = std::max(apple, avocado);
    }

    /// Runs the dialog on pane 0's list with the cursor on `cursor`; `act`
    /// runs while it is open.
    int Run(int cursor, std::function<void(CIncrimentalSearchDlg&)> act)
    {
        list->SetCursor(cursor);
        CIncrimentalSearchDlg dialog;
        dialog.list = list;
        dialog.pane = 0;
        // Each repaint the dialog requests is counted, so a test can check the list was redrawn.
        dialog.repaint = [this] { ++repaints; };
        WhenShown(dialog, [&] { act(dialog); });
        return dialog.DoModal();
    }

    /// Types `text` at the end of the pattern, as one edit.
    static void Type(CIncrimentalSearchDlg& dialog, const std::string& text)
    {
        auto* edit = Control<QLineEdit>(dialog, kPattern);
        // Moving to the end without selecting, then inserting once, appends the text as a single
        // edit to what is already there.
        edit->end(false);
        edit->insert(QString::fromStdString(text));
    }

    ZQFileOperator* list = nullptr;
    int apple = 0;
    int avocado = 0;
    int banana = 0;
    int cherry = 0;
    int firstA = 0;
    int secondA = 0;
    int repaints = 0;
};

TEST_F(CIncrimentalSearchDlgTest, TypingMovesTheCursorToTheFirstMatchAndAMissKeepsIt)
{
    const int result = Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        Type(dialog, "b");
        EXPECT_EQ(list->GetCursor(), banana);
        // With bx nothing matches, and the cursor stays on banana rather than going back to
        // cherry.
        Type(dialog, "x");
        EXPECT_EQ(list->GetCursor(), banana);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(list->GetCursor(), banana);
    // The pattern kept is the one in the box at close, even though it found nothing.
    EXPECT_EQ(CIncrimentalSearchDlg::LastPattern(), "bx");
    EXPECT_GT(repaints, 0);
}

// A host name with ":" and one with "|": typing the character as shown
// finds the file, and All marks it.
TEST_F(CIncrimentalSearchDlgTest, TypedCharactersFindHostNamesThatHoldThem)
{
    // Files are added after the fixture listed T:\, so it is listed again to see them.
    tree.Add("c_c.txt");
    tree.Add("c:c.txt");
    tree.Add("p|q.txt");
    list = Show("T:\\");
    ASSERT_NE(list, nullptr);
    const int underscore = IndexOf(*list, "c_c.txt");
    Run(underscore, [&](CIncrimentalSearchDlg& dialog) {
        // Starting on c_c.txt, the typed colon matches only c:c.txt; the name is checked in the
        // form NameForDisplay gives.
        Type(dialog, "c:");
        const ZQFileItem* found = list->ItemAt(list->GetCursor());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(plat::NameForDisplay(found->GetNameText()), "c:c.txt");
        Control<QLineEdit>(dialog, kPattern)->setText("p|");
        Click(dialog, kAll);
        Click(dialog, IDOK);
    });
    std::vector<std::string> marked;
    for (int i = 0; i < list->GetListedCount(); ++i) {
        if (list->ItemAt(i)->IsMarked())
            marked.push_back(plat::NameForDisplay(list->ItemAt(i)->GetNameText()));
    }
    EXPECT_EQ(marked, std::vector<std::string>{"p|q.txt"});
}

TEST_F(CIncrimentalSearchDlgTest, TheItemAtTheTopOfARootListingIsFoundToo)
{
    const std::string top = list->ItemAt(0)->GetNameText();
    const int last = list->GetListedCount() - 1;
    // Starting from the last row, the search still reaches row 0.
    Run(last, [&](CIncrimentalSearchDlg& dialog) {
        Type(dialog, top);
        EXPECT_EQ(list->GetCursor(), 0);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(list->GetCursor(), 0);
}

TEST_F(CIncrimentalSearchDlgTest, TheArrowsAndTheirButtonsStepThroughTheMatches)
{
    Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        Type(dialog, "a");
        EXPECT_EQ(list->GetCursor(), firstA);
        // Down at the last match and Up at the first leave the cursor where it is; neither wraps.
        Click(dialog, kDown);
        EXPECT_EQ(list->GetCursor(), secondA);
        KeyOn(dialog, kPattern, Qt::Key_Down);
        EXPECT_EQ(list->GetCursor(), secondA);
        KeyOn(dialog, kPattern, Qt::Key_Up);
        EXPECT_EQ(list->GetCursor(), firstA);
        Click(dialog, kUp);
        EXPECT_EQ(list->GetCursor(), firstA);
        Click(dialog, IDOK);
    });
}

TEST_F(CIncrimentalSearchDlgTest, AllMarksTheMatchesOrUnmarksThemWhenAnythingIsMarked)
{
    Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        Type(dialog, "a");
        Click(dialog, kAll);
        EXPECT_TRUE(list->ItemAt(apple)->IsMarked());
        EXPECT_TRUE(list->ItemAt(avocado)->IsMarked());
        EXPECT_EQ(list->GetMarkCount(), 2);
        EXPECT_EQ(list->GetCursor(), firstA);

        // With cherry marked and the a-files not, All unmarks the matches and leaves cherry's
        // mark.
        list->UnmarkIndex(avocado);
        list->ToggleMarkIndex(cherry);
        Click(dialog, kAll);
        EXPECT_FALSE(list->ItemAt(apple)->IsMarked());
        EXPECT_FALSE(list->ItemAt(avocado)->IsMarked());
        EXPECT_TRUE(list->ItemAt(cherry)->IsMarked());
        EXPECT_EQ(list->GetMarkCount(), 1);
        Click(dialog, IDOK);
    });
}

TEST_F(CIncrimentalSearchDlgTest, TheStarMarksTheCursorItemAndMovesToTheNextMatch)
{
    Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        Type(dialog, "a");
        // Mark marks the cursor item and steps on, here from the first a-file to the second.
        Click(dialog, kMark);
        EXPECT_TRUE(list->ItemAt(firstA)->IsMarked());
        EXPECT_EQ(list->GetCursor(), secondA);
        Click(dialog, IDOK);
    });
}

TEST_F(CIncrimentalSearchDlgTest, CancelPutsTheCursorBackAndKeepsThePattern)
{
    const int result = Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        Type(dialog, "b");
        EXPECT_EQ(list->GetCursor(), banana);
        // Escape cancels, which puts the cursor back on cherry but keeps b as the last pattern.
        QTest::keyClick(dialog.GetWindow(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(list->GetCursor(), cherry);
    EXPECT_EQ(CIncrimentalSearchDlg::LastPattern(), "b");

    // The next opening offers the pattern and searches on from the cursor.
    Run(apple, [&](CIncrimentalSearchDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(kPattern), "b");
        // The offered pattern is searched on opening, forward from apple: banana is reached only
        // if it lies after apple, otherwise the cursor stays.
        EXPECT_EQ(list->GetCursor(), apple < banana ? banana : apple);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(list->GetCursor(), apple);
}

TEST_F(CIncrimentalSearchDlgTest, EndsAsCancelledWhenThePaneShowsAnotherList)
{
    ZQFileOperator* other = nullptr;
    const int result = Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        // Showing another list in pane 0 ends the dialog as cancelled at the next edit, without
        // moving the new list's cursor or marking anything in it.
        other = Show("T:\\sub");
        ASSERT_NE(other, nullptr);
        other->SetCursor(0);
        Type(dialog, "a");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(other->GetCursor(), 0);
    EXPECT_EQ(other->GetMarkCount(), 0);
}

TEST_F(CIncrimentalSearchDlgTest, AnyTypedTextIsOnlyAPattern)
{
    // Texts with brackets, backslashes, wildcard runs and a long star run must not upset the
    // search: after typing, All and Down, the cursor stays on a listed row.
    const char* texts[] = {"[", "\\", "((", "*?*?*", ".*", "^$", "％", "a*b*c*d*e*f*g*h*i*j*k"};
    Run(cherry, [&](CIncrimentalSearchDlg& dialog) {
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            Control<QLineEdit>(dialog, kPattern)->clear();
            Type(dialog, text);
            EXPECT_TRUE(list->IsListedIndex(list->GetCursor()));
            Click(dialog, kAll);
            Click(dialog, kDown);
        }
        Type(dialog, std::string(300, '*'));
        EXPECT_TRUE(list->IsListedIndex(list->GetCursor()));
        Click(dialog, IDOK);
    });
}

TEST_F(CIncrimentalSearchDlgTest, SitsJustBelowOrAboveTheView)
{
    QWidget view;
    view.setGeometry(200, 300, 400, 200);
    view.show();
    for (int below : {1, 0}) {
        SCOPED_TRACE(below);
        CIncrimentalSearchDlg dialog;
        dialog.list = list;
        dialog.view = &view;
        dialog.below = below;
        WhenShown(dialog, [&] {
            // A short wait lets the dialog be placed before its frame is read.
            QTest::qWait(20);
            const QRect frame = dialog.GetWindow()->frameGeometry();
            const QRect placed = QRect(view.mapToGlobal(QPoint(0, 0)), view.size());
            // placed.bottom() + 1 is the first row below the view, so the frame starts 4 pixels
            // below it, or ends 4 pixels above the view's top.
            if (below)
                EXPECT_EQ(frame.top(), placed.bottom() + 1 + 4);
            else
                EXPECT_EQ(frame.bottom() + 1, placed.top() - 4);
            Click(dialog, IDCANCEL);
        });
        dialog.DoModal();
    }
}

}  // namespace
