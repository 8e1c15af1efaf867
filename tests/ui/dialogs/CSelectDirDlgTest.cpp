/*
 * Tests the directory-tree selection dialog against a temporary directory tree mounted as drive
 * T:. The fixture builds the tree, maps the drives, and installs a scripted UI service and a
 * ZQFakeSelectDirServices whose jump and history answers each test sets. Around every test it
 * saves and restores the BtnSelCloseTree option and resets ZQCurrentDir's remembered per-drive
 * directories. Each test sets the dialog's public fields and drives the tree, keys and buttons
 * from a WhenShown callback that also ends the dialog. It then checks DoModal's return and the
 * result. Helpers find tree items by the path PathOf reports, not by their shown text, because the
 * two can differ.
 */
#include "ui/dialogs/CSelectDirDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "operations/ZQCommandStarterServices.h"
#include "options/ZQOptions.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQFakeSelectDirServices.h"
#include "tests/ui/dialogs/ZQNestedDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>

namespace {

using D = CSelectDirDlg;

// Records the destinations put first.
class RecordedDestinations final : public ZQCommandStarterServicesStandIn {
public:
    // Installs itself into the command starter hook and keeps the previous occupant, so the
    // destructor can put it back. Instances therefore have to end in reverse order of creation.
    RecordedDestinations() : m_previous(CommandStarterServicesHook().Install(this)) {}
    ~RecordedDestinations() override { CommandStarterServicesHook().Install(m_previous); }
    std::vector<std::string> recorded;
    // Only records the path and reports success, so the test can check which destination was put
    // first.
    bool RecordDestination(const ZQPath& directory) override
    {
        recorded.push_back(directory.GetText());
        return true;
    }

private:
    // The hook's earlier occupant, restored on destruction.
    ZQCommandStarterServices* m_previous;
};

class CSelectDirDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override
    {
        // Clears remembered per-drive directories so one test's SetDriveDir calls do not leak into
        // the next.
        ZQCurrentDir::Init();
        // The option is global: it is saved and forced off so every test starts with
        // select-and-close unset, and TearDown restores it.
        m_keptOption = ZQOptions::BtnSelCloseTree;
        ZQOptions::BtnSelCloseTree = false;
    }
    void TearDown() override
    {
        // Drops any faults a test injected, so later tests list directories normally.
        plat::ClearFaults();
        ZQCurrentDir::Init();
        ZQOptions::BtnSelCloseTree = m_keptOption;
    }

    static QTreeWidget* Tree(const D& dialog) { return Control<QTreeWidget>(dialog, D::kTree); }
    // Dereferences currentItem, so an item must be selected when this is called.
    static std::string Selected(const D& dialog) { return D::PathOf(Tree(dialog)->currentItem()).GetText(); }
    static std::vector<std::string> Children(const QTreeWidgetItem* item)
    {
        std::vector<std::string> names;
        for (int i = 0; i < item->childCount(); ++i)
            names.push_back(item->child(i)->text(0).toStdString());
        return names;
    }
    // Walks every created item in tree order and returns the first whose path matches, or nullptr.
    // Directories not yet read have no items and cannot be found.
    static QTreeWidgetItem* Item(const D& dialog, const std::string& path)
    {
        QTreeWidgetItemIterator it(Tree(dialog));
        for (; *it; ++it)
            if (D::PathOf(*it).GetText() == path)
                return *it;
        return nullptr;
    }
    static void Key(const D& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        KeyOn(dialog, D::kTree, key, modifiers);
    }

    // Entries ending in '/' are directories, the others files. a holds sub/deep and two files, b
    // is empty, c holds z, and f.txt sits at the root.
    ZQTempTree tree{{"a/sub/deep/", "a/x.txt", "a/y.txt", "b/", "c/z/", "f.txt"}};
    // Maps drive T: to the tree's root, so dialog paths such as T:\a resolve into it.
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQScriptedUiService ui;
    ZQFakeSelectDirServices services;
    // Value of BtnSelCloseTree before the test, put back in TearDown.
    bool m_keptOption = false;
};

TEST_F(CSelectDirDlgTest, TheTreeOpensDownToTheStartAndReadsOnlyWhatIsOpened)
{
    // c cannot be listed: it shows no expander after its parent is read.
    plat::InjectFault("FindFirstFile", plat::ERROR_ACCESS_DENIED, "T:\\c\\");
    D dialog;
    dialog.caption = "コピー先選択";
    // The last two parts of the start path do not exist, so the dialog opens down to T:\a, the
    // deepest part that does.
    dialog.initialPath = ZQPath("T:\\a\\gone\\further");
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "コピー先選択");
        // C: is the host's root, always there.
        EXPECT_EQ(Tree(dialog)->topLevelItemCount(), 2);
        QTreeWidgetItem* root = Item(dialog, "T:\\");
        if (!root) {
            ADD_FAILURE() << "no root item for T:";
            Click(dialog, IDCANCEL);
            return;
        }
        // The root's shown text starts with "T:\" and two spaces followed by more text; rfind at
        // position 0 checks only that prefix.
        EXPECT_EQ(root->text(0).toStdString().rfind("T:\\  ", 0), 0u);
        EXPECT_EQ(Children(root), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(Selected(dialog), "T:\\a");
        // Only a's subdirectory becomes a child; its files go to the file list instead.
        EXPECT_EQ(Children(Item(dialog, "T:\\a")), std::vector<std::string>{"sub"});
        // sub has a subdirectory, so an expander, but is not read until opened.
        EXPECT_EQ(Children(Item(dialog, "T:\\a\\sub")), std::vector<std::string>{"Dummy"});
        // b has no subdirectories and c could not be listed, so neither gets a placeholder child.
        EXPECT_EQ(Item(dialog, "T:\\b")->childCount(), 0);
        EXPECT_EQ(Item(dialog, "T:\\c")->childCount(), 0);
        EXPECT_EQ(dialog.GetDlgItemText(D::kPathEdit), "T:\\a");
        const std::string free = dialog.GetDlgItemText(D::kFreeSpace);
        // Only the fixed ending of the free-space text is checked, since the number depends on the
        // host disk.
        EXPECT_EQ(free.substr(free.size() - 11), " Bytes Free");
        auto* files = Control<QListWidget>(dialog, D::kFileList);
        std::vector<std::string> names;
        for (int i = 0; i < files->count(); ++i)
            names.push_back(files->item(i)->text().toStdString());
        // Sorted, because the list's own order is not asserted.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"x.txt", "y.txt"}));
        // Expanding replaces the placeholder with the directory's real children.
        Item(dialog, "T:\\a\\sub")->setExpanded(true);
        EXPECT_EQ(Children(Item(dialog, "T:\\a\\sub")), std::vector<std::string>{"deep"});
        Tree(dialog)->setCurrentItem(Item(dialog, "T:\\a\\sub\\deep"));
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.result, "T:\\a\\sub\\deep");
}

TEST_F(CSelectDirDlgTest, KeysMoveThroughTheTree)
{
    // Adds drive A: over the c subtree while keeping T:, so A:\z is the host's c/z.
    ZQScopedDrives more{{{'A', tree.Host("c")}, {'T', tree.Root()}}};
    // Drive index 0 is A:; the 1 key later selects this remembered directory.
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(0, "A:\\z"));
    // Slots count from 0, so slot 2 is the one Ctrl+3 selects.
    services.jumps[2] = {"three", "T:\\b"};
    D dialog;
    dialog.initialPath = ZQPath("T:\\a\\sub");
    WhenShown(dialog, [&] {
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* selected;
        };
        const Step steps[] = {
            {Qt::Key_S, Qt::ControlModifier, "T:\\a\\sub"},  // open: it closes
            {Qt::Key_S, Qt::ControlModifier, "T:\\a"},       // closed: its parent
            {Qt::Key_X, Qt::ControlModifier, "T:\\a\\sub"},  // the line below
            {Qt::Key_E, Qt::ControlModifier, "T:\\a"},       // the line above
            {Qt::Key_1, Qt::NoModifier, "A:\\z"},           // drive A's remembered directory
            {Qt::Key_Backslash, Qt::NoModifier, "A:\\"},    // its drive
            {Qt::Key_3, Qt::ControlModifier, "T:\\b"},       // jump directory 3
        };
        // Steps run in order, each starting from the selection the previous one left.
        for (const Step& step : steps) {
            SCOPED_TRACE(step.selected);
            Key(dialog, step.key, step.modifiers);
            EXPECT_EQ(Selected(dialog), step.selected);
        }
        // The first Ctrl+S collapsed sub, and no later step reopened it.
        EXPECT_FALSE(Item(dialog, "T:\\a\\sub")->isExpanded());
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(CSelectDirDlgTest, ADirectoryIsReadAgainOnRequest)
{
    D dialog;
    dialog.initialPath = ZQPath("T:\\a");
    WhenShown(dialog, [&] {
        EXPECT_EQ(Children(Item(dialog, "T:\\a")), std::vector<std::string>{"sub"});
        // A directory made after a was read does not appear until F5 reads a again.
        std::filesystem::create_directory(tree.Host("a/new"));
        Key(dialog, Qt::Key_F5);
        EXPECT_EQ(Children(Item(dialog, "T:\\a")), (std::vector<std::string>{"new", "sub"}));
        std::filesystem::create_directory(tree.Host("a/001"));
        Key(dialog, Qt::Key_D, Qt::ControlModifier);  // read again and go in
        // Ctrl+D rereads a and selects the new 001, which sorts before new and sub.
        EXPECT_EQ(Selected(dialog), "T:\\a\\001");
        Click(dialog, IDCANCEL);
    });
    // The result is not checked; only the rereads matter here.
    dialog.DoModal();
}

TEST_F(CSelectDirDlgTest, ChoicesFromTheButtonsAreShownOrTakenAtOnce)
{
    services.jumps[0] = {"one", "T:\\b"};
    // What the history button yields when clicked.
    services.historyAnswer = "T:\\c\\z";
    struct Row {
        const char* label;
        int button;
        int selectAndClose;
        unsigned keys;
        bool closes;
        const char* expected;
    };
    // selectAndClose sets BtnSelCloseTree and keys sets the async key state seen during the click.
    // The history row closes with the option off because Shift is held. The unregistered button
    // leaves the selection at the start, T:\a.
    const Row rows[] = {
        {"quick button shown", D::kQuickButton1, 0, 0, false, "T:\\b"},
        {"quick button taken", D::kQuickButton1, 1, 0, true, "T:\\b"},
        {"history with Shift", D::kHistoryButton, 0, MK_SHIFT, true, "T:\\c\\z"},
        {"unregistered quick button", D::kQuickButton1 + 1, 1, 0, false, "T:\\a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ZQOptions::BtnSelCloseTree = row.selectAndClose != 0;
        // Set before the dialog is made and reset at the loop's end, so Shift does not carry into
        // the next row.
        ui.SetAsyncKeys(row.keys);
        D dialog;
        dialog.initialPath = ZQPath("T:\\a");
        // Counts as closed unless the callback finds the window still visible after the click.
        bool closed = true;
        WhenShown(dialog, [&] {
            EXPECT_EQ(dialog.GetDlgItem(D::kQuickButton1)->toolTip().toStdString(), "one T:\\b");
            EXPECT_EQ(dialog.GetDlgItem(D::kQuickButton1 + 1)->toolTip().toStdString(), "未登録");
            Click(dialog, row.button);
            // If the click ended the dialog, nothing more is checked in it.
            if (!dialog.GetWindow()->isVisible())
                return;
            closed = false;
            EXPECT_EQ(Selected(dialog), row.expected);
            Click(dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(closed, row.closes);
        if (row.closes) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.result, row.expected);
        }
        ui.SetAsyncKeys(0);
    }
}

TEST_F(CSelectDirDlgTest, ANewDirectoryIsMadeBelowTheSelectedOneAndSelected)
{
    RecordedDestinations destinations;
    D dialog;
    dialog.initialPath = ZQPath("T:\\b");
    WhenShown(dialog, [&] {
        // Registered before the click because the click returns only after the nested dialog
        // closes. The handler types a two-level name and presses OK.
        WhenDialogShows(139, [](QWidget& window) {
            if (auto* combo = Child<QComboBox>(window, 1595))
                combo->lineEdit()->setText("made/deeper");
            QTest::mouseClick(Child<QWidget>(window, IDOK), Qt::LeftButton);
        });
        Click(dialog, D::kMakeDirButton);
        // Both levels were made under b, and the deeper one is selected.
        EXPECT_EQ(Selected(dialog), "T:\\b\\made\\deeper");
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(std::filesystem::is_directory(tree.Host("b/made/deeper")));
    EXPECT_EQ(dialog.result, "T:\\b\\made\\deeper");
    // Exactly one destination is recorded: the new deepest directory, not its intermediate parent.
    EXPECT_EQ(destinations.recorded, std::vector<std::string>{"T:\\b\\made\\deeper"});
}

TEST_F(CSelectDirDlgTest, TheCheckBoxIsKeptInTheOption)
{
    D dialog;
    WhenShown(dialog, [&] {
        // Starts unchecked because SetUp turned the option off.
        EXPECT_EQ(dialog.IsDlgButtonChecked(D::kSelectAndClose), 0);
        Toggle(dialog, D::kSelectAndClose);
        Click(dialog, IDCANCEL);
    });
    dialog.DoModal();
    // Even a cancelled dialog keeps the toggled state in the option.
    EXPECT_TRUE(ZQOptions::BtnSelCloseTree);
}

// Typing in the tree fills the path box instead of searching the tree, and
// Enter takes what was typed, in either form; a typed directory that is
// refused keeps the dialog open rather than falling back to the tree's
// selection (the folder the dialog started in).
TEST_F(CSelectDirDlgTest, TypingInTheTreeFillsThePathBoxAndEnterTakesIt)
{
    // With A as 0, index 19 is T:, so typing t shows T:\c\z.
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(19, "T:\\c\\z"));
    struct Row {
        const char* label;
        std::vector<std::string> typed;
        std::vector<int> answers;
        /// The box's text when the dialog stayed open, else "".
        const char* shown;
        const char* result;
    };
    // Each typed entry is typed and followed by Enter, and an empty entry presses Enter alone.
    // answers are queued for the message boxes, and an empty result means the dialog must end by
    // cancel. For example, "..\b" from the start T:\a gives T:\b.
    const Row rows[] = {
        {"a host path", {tree.Host("b")}, {}, "", "T:\\b"},
        {"the program's form", {"T:\\c\\z"}, {}, "", "T:\\c\\z"},
        {"relative to the start", {"..\\b"}, {}, "", "T:\\b"},
        {"a drive letter shows its remembered directory", {"t"}, {}, "T:\\c\\z", ""},
        {"then Enter takes it", {"t", ""}, {}, "", "T:\\c\\z"},
        {"missing, No", {"T:\\none"}, {IDNO}, "T:\\none", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Answers this row's boxes from its queue; the count of boxes asked is compared with the
        // answers queued.
        ZQScriptedUiService boxes;
        for (int answer : row.answers)
            boxes.QueueAnswer(answer);
        D dialog;
        dialog.initialPath = ZQPath("T:\\a");
        std::string shown;
        WhenShown(dialog, [&] {
            for (const std::string& typed : row.typed) {
                if (!typed.empty()) {
                    Tree(dialog)->setFocus();
                    // Only the first character goes to the tree. It moves focus to the path box,
                    // which receives the rest.
                    QTest::keyClicks(Tree(dialog), QString::fromStdString(typed.substr(0, 1)));
                    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(D::kPathEdit));
                    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(typed.substr(1)));
                    EXPECT_EQ(dialog.GetDlgItemText(D::kPathEdit), typed);
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // Stops once Enter has ended the dialog.
                if (!dialog.GetWindow()->isVisible())
                    return;
            }
            // Read only when every entry left the dialog open.
            shown = dialog.GetDlgItemText(D::kPathEdit);
            Click(dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(result, std::string(row.result).empty() ? IDCANCEL : IDOK);
        if (result == IDOK) {
            EXPECT_EQ(dialog.result, row.result);
        }
        EXPECT_EQ(boxes.Boxes().size(), row.answers.size());
    }
}

// Directory names with mapped host characters show readably in the tree
// and the path box; a path edited in the box keeps the bytes it was not
// edited in.
TEST_F(CSelectDirDlgTest, MappedNamesShowReadablyAndAnEditedPathKeepsThem)
{
    // Adds a directory whose host name contains ':' and '?'.
    tree.Add("a:b?/inner/");
    // The program's form of the name comes from NameFromHost and differs from the shown one.
    const std::string mapped = "T:\\" + plat::NameFromHost("a:b?");
    D dialog;
    dialog.initialPath = ZQPath(mapped);
    WhenShown(dialog, [&] {
        EXPECT_EQ(Selected(dialog), mapped);
        // The tree and the box both show the host name, not the mapped form.
        EXPECT_EQ(Tree(dialog)->currentItem()->text(0).toStdString(), "a:b?");
        EXPECT_EQ(dialog.GetDlgItemText(D::kPathEdit), "T:\\a:b?");
        auto* box = Control<QLineEdit>(dialog, D::kPathEdit);
        box->setFocus();
        // Moves the caret to the end with no selection, so the typed text is appended.
        box->end(false);
        QTest::keyClicks(box, "\\inner");
        QTest::keyClick(box, Qt::Key_Return);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The unedited part keeps its mapped form, and only the typed part is added.
    EXPECT_EQ(dialog.result, mapped + "\\inner");
}

}  // namespace
