/*
 * Exercises the key-binding dialog against key files written into a temporary tree. It checks what
 * the key list shows for each modifier check, how clicks and keys in the command tree bind a
 * command, what a failed or refused save does, and what OK and Cancel write. Every key file holds
 * six fixed records ahead of the test's own. The fixture restores the KeyFileName option and
 * clears injected platform faults when it is destroyed, so a fault armed in one test cannot reach
 * the next. Saves are checked by reading the file back through KeyBind::Load.
 */
#include "vexset/COptionKeyBindDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using D = COptionKeyBindDlg;

class COptionKeyBindDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    COptionKeyBindDlgTest() : m_savedKeyFile(ZQOptions::KeyFileName.Get()) {}
    ~COptionKeyBindDlgTest() override
    {
        ZQOptions::KeyFileName.Set(m_savedKeyFile);
        // Clearing here also covers a test that stops before reaching its own ClearFaults call.
        plat::ClearFaults();
    }

    /// A key file of `records` in the test's folder, in program grammar,
    /// after the bindings of the keys no key file may leave unassigned
    /// (records of the same keys beat them).
    std::string KeyFile(const std::string& name, const std::vector<ZQAccel>& records)
    {
        // The refused-OK test later rebinds ↑ to 32959 and reads it back as Find(0x01, 0x26), the
        // same binding this list supplies.
        std::vector<ZQAccel> all = {{0x09, 'Q', 57665}, {0x01, 0x25, 32961}, {0x01, 0x26, 32959},
                                    {0x01, 0x27, 32962}, {0x01, 0x28, 32960}, {0x01, 0x0D, 33004}};
        all.insert(all.end(), records.begin(), records.end());
        // FormatFile gives the file text. The returned name is in the program's grammar, the form
        // the KeyFileName option and the file-name edit box hold.
        m_tree.Add(name, KeyBind::FormatFile(all));
        return Path(name);
    }
    std::string Path(const std::string& name) const { return plat::FromHost(m_tree.Host(name)); }

    /// The bindings of the key file at `path`.
    static KeyBind Written(const std::string& path)
    {
        KeyBind keys;
        keys.Init();
        // The load result is only EXPECTed, so an unreadable file fails the test but still returns
        // the initialised table for the caller's Find checks.
        EXPECT_TRUE(keys.Load(path));
        return keys;
    }

    static QListWidget* KeyList(const D& dialog) { return Control<QListWidget>(dialog, D::kKeyList); }
    static QTreeWidget* Tree(const D& dialog) { return Control<QTreeWidget>(dialog, D::kCommandTree); }

    static std::vector<std::string> ListedKeys(const D& dialog)
    {
        std::vector<std::string> names;
        for (int row = 0; row < KeyList(dialog)->count(); ++row)
            names.push_back(KeyList(dialog)->item(row)->text().toStdString());
        return names;
    }

    static void SelectKey(const D& dialog, const std::string& name)
    {
        const auto found = KeyList(dialog)->findItems(QString::fromStdString(name), Qt::MatchExactly);
        // An ASSERT in a helper returns only from the helper, so on a missing or repeated name the
        // test body carries on with the old selection.
        ASSERT_EQ(found.size(), 1) << name;
        KeyList(dialog)->setCurrentItem(found.front());
    }

    /// The tree item of `command`; null when the tree has none.
    static QTreeWidgetItem* CommandItem(const D& dialog, int command)
    {
        QTreeWidget* tree = Tree(dialog);
        // Only children of top-level items are compared against the UserRole data of column 0, so
        // a top-level group item is never returned.
        for (int group = 0; group < tree->topLevelItemCount(); ++group)
            for (int child = 0; child < tree->topLevelItem(group)->childCount(); ++child)
                if (tree->topLevelItem(group)->child(child)->data(0, Qt::UserRole).toInt() == command)
                    return tree->topLevelItem(group)->child(child);
        return nullptr;
    }

    static void ClickItem(const D& dialog, QTreeWidgetItem* item)
    {
        QTreeWidget* tree = Tree(dialog);
        // Scrolling first puts the item on the viewport, so the centre of its rect is a point the
        // simulated mouse click can hit.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    }

    ZQPath m_savedKeyFile;
    ZQTempTree m_tree;
    ZQScriptedUiService m_ui;
};

TEST_F(COptionKeyBindDlgTest, TheListShowsTheKeysOfTheCheckedModifiers)
{
    ZQOptions::KeyFileName.Set(ZQPath(KeyFile("a.key", {{0x11, 0x26, 32899}})));
    D dialog;
    WhenShown(dialog, [&] {
        EXPECT_EQ(QApplication::focusWidget(), KeyList(dialog));
        std::vector<std::string> plain = ListedKeys(dialog);
        EXPECT_EQ(plain.size(), 88u) << "every base key but RETURN";
        EXPECT_EQ(plain.front(), "BackSpace");
        EXPECT_EQ(std::count(plain.begin(), plain.end(), "RETURN"), 0);

        // Counts per modifier: none gives 88 keys without RETURN, Alt gives 6, Shift gives 74
        // without NUMPAD 5, Shift with Ctrl also gives 74, and Ctrl alone gives 88 with NUMPAD 5.
        Toggle(dialog, D::kAltCheck);
        EXPECT_EQ(ListedKeys(dialog), (std::vector<std::string>{"BackSpace", "RETURN", "←", "↑", "→", "↓"}));
        SelectKey(dialog, "↑");
        EXPECT_EQ(dialog.GetDlgItemText(D::kCurrentCommand), "親ディレクトリへ");
        ASSERT_NE(Tree(dialog)->currentItem(), nullptr);
        EXPECT_EQ(Tree(dialog)->currentItem()->text(0).toStdString(), "親ディレクトリへ");

        // Shift clears Alt and keeps the selected key's name where it is listed.
        Toggle(dialog, D::kShiftCheck);
        EXPECT_FALSE(dialog.IsDlgButtonChecked(D::kAltCheck));
        const std::vector<std::string> shifted = ListedKeys(dialog);
        EXPECT_EQ(shifted.size(), 74u);
        EXPECT_EQ(std::count(shifted.begin(), shifted.end(), "NUMPAD 5"), 0);
        EXPECT_EQ(KeyList(dialog)->currentItem()->text().toStdString(), "↑");
        // ↑ has no binding under Shift, so the label shows the unassigned text though the same key
        // stays selected.
        EXPECT_EQ(dialog.GetDlgItemText(D::kCurrentCommand), "(未割り当て)");

        Toggle(dialog, D::kCtrlCheck);
        EXPECT_EQ(ListedKeys(dialog).size(), 74u);
        // Checking Alt clears both Shift and Ctrl, just as checking Shift cleared Alt.
        Toggle(dialog, D::kAltCheck);
        EXPECT_FALSE(dialog.IsDlgButtonChecked(D::kShiftCheck));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(D::kCtrlCheck));
        EXPECT_EQ(ListedKeys(dialog).size(), 6u);
        Toggle(dialog, D::kAltCheck);
        Toggle(dialog, D::kCtrlCheck);
        const std::vector<std::string> control = ListedKeys(dialog);
        EXPECT_EQ(control.size(), 88u);
        EXPECT_EQ(std::count(control.begin(), control.end(), "NUMPAD 5"), 1);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(COptionKeyBindDlgTest, AClickOrSpaceBindsTheCommandAndTheArrowKeysDoNot)
{
    const std::string path = KeyFile("a.key", {{0x11, 0x26, 32899}});
    ZQOptions::KeyFileName.Set(ZQPath(path));
    D dialog;
    WhenShown(dialog, [&] {
        SelectKey(dialog, "A");
        QTreeWidget* tree = Tree(dialog);
        // A key with no binding makes the unassigned item current, so the arrow moves start from
        // there.
        ASSERT_EQ(tree->currentItem(), CommandItem(dialog, KeyBind::kUnassigned));
        // The first Down goes through the dialog's control id, the rest straight to the tree. None
        // of these moves may bind: A stays unassigned until Space.
        KeyOn(dialog, D::kCommandTree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_NE(tree->currentItem(), CommandItem(dialog, KeyBind::kUnassigned));
        EXPECT_EQ(dialog.keys.Find(0x01, 'A')->command, KeyBind::kUnassigned);

        const int moved = tree->currentItem()->data(0, Qt::UserRole).toInt();
        QTest::keyClick(tree, Qt::Key_Space);
        EXPECT_EQ(dialog.keys.Find(0x01, 'A')->command, moved);
        EXPECT_EQ(dialog.GetDlgItemText(D::kCurrentCommand), tree->currentItem()->text(0).toStdString());

        SelectKey(dialog, "B");
        ClickItem(dialog, CommandItem(dialog, 33002));  // in another group
        EXPECT_EQ(dialog.keys.Find(0x01, 'B')->command, 33002);
        EXPECT_EQ(dialog.GetDlgItemText(D::kCurrentCommand), "ファイルをスタックに乗せる");
        // A click on a group's name binds nothing.
        ClickItem(dialog, tree->topLevelItem(3));
        EXPECT_EQ(dialog.keys.Find(0x01, 'B')->command, 33002);
        EXPECT_EQ(dialog.GetDlgItemText(D::kCurrentCommand), "ファイルをスタックに乗せる");
        // A click on the item already selected leaves nothing armed for the keys.
        ClickItem(dialog, tree->topLevelItem(3));
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_EQ(dialog.keys.Find(0x01, 'B')->command, 33002);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // OK keeps the same file name and writes A's Space binding and B's click, with no message box
    // on the way.
    EXPECT_EQ(ZQOptions::KeyFileName.Get().GetText(), path);
    const KeyBind written = Written(path);
    EXPECT_EQ(written.Find(0x01, 'B')->command, 33002);
    EXPECT_EQ(written.Find(0x01, 'A')->command, dialog.keys.Find(0x01, 'A')->command);
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(COptionKeyBindDlgTest, AFailedSaveSaysWhyAndKeepsTheDialogAndTheOldFile)
{
    const std::string old = KeyFile("old.key", {{0x01, 'A', 32808}});
    ZQOptions::KeyFileName.Set(ZQPath(old));
    const std::string denied = Path("denied.key");
    // The fault names denied.key, so only the save to that file fails and old.key still loads.
    plat::InjectFault("WriteSettingsFile", plat::ERROR_ACCESS_DENIED, "denied.key");
    D dialog;
    WhenShown(dialog, [&] {
        SelectKey(dialog, "B");
        ClickItem(dialog, CommandItem(dialog, 32785));
        dialog.SetDlgItemText(D::kKeyFileEdit, denied);
        Click(dialog, IDOK);
        ASSERT_EQ(m_ui.Boxes().size(), 1u);
        EXPECT_EQ(m_ui.Boxes()[0].text,
                  denied + "の書き込みに失敗しました\n" + plat::FormatMessage(plat::ERROR_ACCESS_DENIED));
        EXPECT_EQ(m_ui.Boxes()[0].caption, "キー定義ファイル保存");
        EXPECT_EQ(m_ui.Boxes()[0].type, MB_ICONHAND);
        // After the failure the dialog stays open, focus goes back to the file name edit and the
        // option still names old.key.
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(D::kKeyFileEdit));
        EXPECT_EQ(ZQOptions::KeyFileName.Get().GetText(), old);

        // The bindings are still there for another file.
        plat::ClearFaults();
        dialog.SetDlgItemText(D::kKeyFileEdit, Path("new.key"));
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ZQOptions::KeyFileName.Get().GetText(), Path("new.key"));
    const KeyBind written = Written(Path("new.key"));
    EXPECT_EQ(written.Find(0x01, 'A')->command, 32808);
    EXPECT_EQ(written.Find(0x01, 'B')->command, 32785);
    // old.key never gets B's binding: the failed save did not write there instead.
    EXPECT_EQ(Written(old).Find(0x01, 'B')->command, KeyBind::kUnassigned);
}

TEST_F(COptionKeyBindDlgTest, AnotherKeyFileIsMergedInAndOkWritesToIt)
{
    // Both files bind 'Q' under flags 0x01 to different commands, and only first.key has the 'C'
    // record, so the read-back shows which file each binding came from.
    ZQOptions::KeyFileName.Set(ZQPath(KeyFile("first.key", {{0x09, 'C', 32785}, {0x01, 'Q', 32775}})));
    const std::string other = KeyFile("other.key", {{0x01, 'Q', 32924}});
    D dialog;
    WhenShown(dialog, [&] {
        // The file dialog is handed other's host form, while the edit box must then show the
        // program-grammar name.
        WhenModalShows([&](QWidget& window) {
            auto* files = qobject_cast<QFileDialog*>(&window);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle().toStdString(), "キー定義ファイルの指定");
            files->selectFile(QString::fromStdString(plat::ToHost(other)));
            static_cast<QDialog*>(files)->accept();
        });
        Click(dialog, D::kBrowseButton);
        EXPECT_EQ(dialog.GetDlgItemText(D::kKeyFileEdit), other);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const KeyBind written = Written(other);
    // The read-back shows browsing merged the other file into the table being edited rather than
    // replacing it.
    EXPECT_EQ(written.Find(0x09, 'C')->command, 32785) << "kept from the first file";
    EXPECT_EQ(written.Find(0x01, 'Q')->command, 32924) << "taken from the other";
    EXPECT_EQ(ZQOptions::KeyFileName.Get().GetText(), other);
}

// A key file that gives no table is not offered as every key unassigned,
// which saved would leave the file manager without a working key: the
// shipped keys are offered, after a word on a broken file.
TEST_F(COptionKeyBindDlgTest, AKeyFileThatGivesNoTableOffersTheShippedKeys)
{
    KeyBind shipped;
    shipped.Init();
    ASSERT_TRUE(shipped.Load(GetShippedKeyFile())) << "the test's build puts the shipped key file beside it";
    m_tree.Add("broken.key", std::string("zq000\0", 6) + std::string(2004, '\xFF'));
    m_tree.Add("folder.key/");
    ASSERT_EQ(::mkfifo(m_tree.Host("pipe.key").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::size_t told;
    };
    // Only the broken regular file earns a message box. A fifo, a folder or a missing file fall
    // back to the shipped keys without a word.
    const Row rows[] = {{"broken.key", 1}, {"pipe.key", 0}, {"folder.key", 0}, {"missing.key", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // m_ui keeps every box across the loop, so each row compares against the count taken
        // before it.
        const std::size_t boxes = m_ui.Boxes().size();
        ZQOptions::KeyFileName.Set(ZQPath(Path(row.name)));
        D dialog;
        WhenShown(dialog, [&] {
            // Every shipped entry must be bound as shipped; keys the shipped file leaves out are
            // not checked.
            for (const KeyBindEntry& entry : shipped.GetEntries())
                EXPECT_EQ(dialog.keys.Find(entry.flags, entry.key)->command, entry.command) << entry.keyName;
            dialog.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(m_ui.Boxes().size(), boxes + row.told);
    }
}

// OK refuses a table that leaves Ctrl+Q, an arrow key or Enter unassigned,
// says which, and writes nothing; once the key is bound again OK writes.
TEST_F(COptionKeyBindDlgTest, OkNeverWritesAFileWithoutTheKeysNobodyCanDoWithout)
{
    // With no records of its own the file holds only the six fixed bindings, so unbinding ↑ is
    // what makes OK refuse.
    const std::string path = KeyFile("a.key", {});
    const std::string before = m_tree.Read("a.key");
    ZQOptions::KeyFileName.Set(ZQPath(path));
    D dialog;
    WhenShown(dialog, [&] {
        SelectKey(dialog, "↑");
        // Binding ↑ to the unassigned item empties one of the keys a saved table must keep.
        ClickItem(dialog, CommandItem(dialog, KeyBind::kUnassigned));
        Click(dialog, IDOK);
        ASSERT_EQ(m_ui.Boxes().size(), 1u);
        EXPECT_EQ(m_ui.Boxes()[0].text,
                  "次のキーに機能が割り当てられていないので、キー定義ファイルを保存しません。\n↑");
        EXPECT_EQ(m_ui.Boxes()[0].caption, "キー定義ファイル保存");
        EXPECT_TRUE(dialog.GetWindow()->isVisible());
        EXPECT_EQ(m_tree.Read("a.key"), before);

        // ↑ is still the selected key, so this click gives it back 32959 and the next OK may
        // write.
        ClickItem(dialog, CommandItem(dialog, 32959));
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Written(path).Find(0x01, 0x26)->command, 32959);
}

TEST_F(COptionKeyBindDlgTest, CancelWritesNothing)
{
    const std::string path = KeyFile("a.key", {});
    std::string before;
    ASSERT_TRUE(plat::ReadFileContents(path, &before));
    ZQOptions::KeyFileName.Set(ZQPath(path));
    D dialog;
    WhenShown(dialog, [&] {
        SelectKey(dialog, "A");
        ClickItem(dialog, CommandItem(dialog, 32785));
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // The bytes are compared rather than reloaded, so even a rewrite with equal bindings would
    // fail.
    std::string after;
    ASSERT_TRUE(plat::ReadFileContents(path, &after));
    EXPECT_TRUE(after == before);
}

}  // namespace
