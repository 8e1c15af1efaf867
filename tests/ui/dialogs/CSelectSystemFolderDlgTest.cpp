/*
 * Tests the system-folder list dialog, whose entries pair a label with a folder path. The fixture
 * points ZQOptions::ConfigDir at a private home directory and restores it afterwards, since one
 * entry leads to that folder. One test checks the list D::Entries builds. The other checks that
 * keys pick an entry and close the dialog with its folder as the result.
 */
#include "ui/dialogs/CSelectSystemFolderDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

using D = CSelectSystemFolderDlg;

class CSelectSystemFolderDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override
    {
        m_keptConfigDir = ZQOptions::ConfigDir.Get();
        // Set in the program's form of the host home path, so entry 18 leads there.
        ZQOptions::ConfigDir.Set(ZQPath(plat::FromHost(home.Home())));
    }
    void TearDown() override { ZQOptions::ConfigDir.Set(m_keptConfigDir); }

    // Built with the fixture, before SetUp reads its path.
    ZQPrivateHome home;
    ZQScriptedUiService ui;
    ZQPath m_keptConfigDir;
};

TEST_F(CSelectSystemFolderDlgTest, NineteenEntriesFromTheDesktopFoldersAndTheSettingsFolder)
{
    const std::vector<D::Entry> entries = D::Entries();
    // Exactly 19 entries, asserted before indexing into them.
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(entries[0].text, "0.デスクトップ");
    EXPECT_EQ(entries[0].folder.GetText(), ZQPath::SetDesktopDir().GetText());
    EXPECT_EQ(entries[11].text, "P.マイ ドキュメント");
    EXPECT_EQ(entries[11].folder.GetText(), ZQPath::SetPersonalDir().GetText());
    EXPECT_EQ(entries[18].text, "D.zq設定ファイルディレクトリ");
    EXPECT_EQ(entries[18].folder.GetText(), ZQOptions::ConfigDir.Get().GetText());
    // No counterpart here: shown, leading nowhere.
    EXPECT_EQ(entries[4].text, "V.お気に入り");
    // An empty folder marks an entry that has no folder on this platform.
    EXPECT_TRUE(entries[4].folder.IsEmpty());
}

TEST_F(CSelectSystemFolderDlgTest, KeysPickTheirEntryAndClose)
{
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        /// -1: the dialog stays.
        int entry;
        /// The entry picked leads nowhere: OK does nothing either.
        bool nowhere = false;
    };
    // A key matches an entry's leading character, and keypad 2 counts as 2.
    const Row rows[] = {
        {Qt::Key_D, Qt::NoModifier, 18},       {Qt::Key_0, Qt::NoModifier, 0},
        {Qt::Key_P, Qt::NoModifier, 11},       {Qt::Key_2, Qt::KeypadModifier, 2},
        {Qt::Key_9, Qt::NoModifier, -1},       // no entry begins with 9
        {Qt::Key_V, Qt::NoModifier, -1, true},  // favourites have no folder here
    };
    // Taken once, to compare each result with its entry's folder.
    const std::vector<D::Entry> entries = D::Entries();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        D dialog;
        bool stayed = false;
        WhenShown(dialog, [&] {
            EXPECT_EQ(Control<QListWidget>(dialog, D::kList)->count(), 19);
            KeyOn(dialog, D::kList, row.key, row.modifiers);
            if (!dialog.GetWindow()->isVisible())
                return;
            stayed = true;
            if (row.nowhere) {
                Click(dialog, IDOK);
                // OK on an entry with no folder leaves the dialog open.
                EXPECT_TRUE(dialog.GetWindow()->isVisible());
            }
            Click(dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(stayed, row.entry < 0);
        if (row.entry >= 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.result.GetText(), entries[static_cast<std::size_t>(row.entry)].folder.GetText());
        }
    }
}

}  // namespace
