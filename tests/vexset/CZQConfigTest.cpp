/*
 * Tests CZQConfig's key queries, key list output and settings dialogs. Each test writes a key file
 * into the temporary tree and names it under KeyFileName in the private home's profile, then calls
 * into m_config. m_config already exists when the file is written, so these tests pass only if the
 * file is read when a query is made. Message boxes go to the scripted UI service, so a test can
 * count and read them.
 */
#include "vexset/CZQConfig.h"

#include "common/KeyBind.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/Profile.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/ZQModalDriver.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using KeyCode = CZQConfig::KeyCode;

// Member order matters: m_config is built last, after the private home and the scripted UI service
// exist, and it is destroyed first.
class CZQConfigTest : public ::testing::Test {
protected:
    /// Names a key file holding `records` in the shared options.
    void UseKeyFile(const std::vector<ZQAccel>& records)
    {
        m_tree.Add("keys.key", KeyBind::FormatFile(records));
        // The name is stored in the program's form, the same form the dialogs use.
        plat::WriteProfileString("Options", "KeyFileName", plat::FromHost(m_tree.Host("keys.key")));
    }

    ZQPrivateHome m_home;
    ZQTempTree m_tree;
    ZQScriptedUiService m_ui;
    CZQConfig m_config;
};

TEST_F(CZQConfigTest, AKeyIsAnsweredWithItsCommandsListText)
{
    UseKeyFile({{0x09, 'C', 32785}, {0x01, 0x0D, 32786}, {0x11, 0x0D, 32917}});
    // An empty text and std::nullopt are different answers: a key that has no list text, versus a
    // combination that gets no answer.
    struct Row {
        int shift;
        int key;
        std::optional<std::string> text;
    };
    const Row rows[] = {
        {2, 'C', "ファイルコピー"},
        // A key the file does not bind keeps the table's own command.
        {1, 'Q', "(未割り当て)"},
        // Plain RETURN always opens the cursor item, which has no list text.
        {0, 0x0D, ""},
        {4, 0x0D, "プロパティ"},
        // Combinations that cannot be bound answer nothing.
        {4, 'A', std::nullopt},
        {8, 'C', std::nullopt},
    };
    for (const Row& row : rows) {
        // Puts the shift and key of a failing row into the failure message.
        SCOPED_TRACE(testing::Message() << row.shift << " " << row.key);
        EXPECT_EQ(m_config.GetFunctionStringOf(row.shift, row.key), row.text);
    }
    // No box was shown, so the file's version was accepted.
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(CZQConfigTest, ACommandIsAnsweredWithTheLastKeyBoundToIt)
{
    // Shift+Z comes after plain C in the table, whatever the file's order.
    UseKeyFile({{0x05, 'Z', 32785}, {0x01, 'C', 32785}, {0x09, 'A', 32808}});
    EXPECT_EQ(m_config.GetKeyCodeOf("ファイルコピー"), (KeyCode{1, 'Z'}));
    EXPECT_EQ(m_config.GetKeyCodeOf("全選択／全解除"), (KeyCode{2, 'A'}));
    EXPECT_EQ(m_config.GetKeyCodeOf("削除"), std::nullopt) << "bound to no key";
    EXPECT_EQ(m_config.GetKeyCodeOf("ファイル操作"), std::nullopt) << "a group is no command";
    EXPECT_EQ(m_config.GetKeyCodeOf(""), std::nullopt);
    EXPECT_EQ(m_config.GetKeyCodeOf("(未割り当て)"), (KeyCode{4, 0x28})) << "the table's last entry, Alt+↓";
}

TEST_F(CZQConfigTest, AKeyFileOfAnotherVersionIsToldAndLeavesEveryKeyUnassigned)
{
    // The explicit length of 6 keeps the trailing NUL, and substr(6) keeps the rest of a valid
    // file, so only the leading mark differs.
    m_tree.Add("old.key", std::string("zq001\0", 6) + KeyBind::FormatFile(std::vector<ZQAccel>{{0x09, 'C', 32785}}).substr(6));
    plat::WriteProfileString("Options", "KeyFileName", plat::FromHost(m_tree.Host("old.key")));
    // A key that the rest of the file binds still answers as unassigned, because the whole file is
    // rejected.
    EXPECT_EQ(m_config.GetFunctionStringOf(2, 'C'), "(未割り当て)");
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, "バージョンが異なるため正確に読み込めません");
}

TEST_F(CZQConfigTest, TheKeyListGoesToThePrivateTemporaryFolderAndOpens)
{
    UseKeyFile({{0x09, 'C', 32785}});
    // Puts a program named xdg-open on the path that records the arguments it is started with.
    // WaitForArguments gives up after 20 seconds.
    ZQFakeProgram opener("xdg-open");
    m_config.ShowKeyBindList();
    // GetTempPath is joined without a separator, so it is expected to end with one.
    const std::string list = plat::GetTempPath() + "zqy_key.txt";
    const auto arguments = opener.WaitForArguments(20s);
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(*arguments, std::vector<std::string>{plat::ToHost(list)});
    std::string text;
    ASSERT_TRUE(plat::ReadFileContents(list, &text));
    // The columns are separated by ten spaces, and each line ends with a newline.
    EXPECT_NE(text.find("[Ctrl] + " + std::string(10, ' ') + "[C]" + std::string(10, ' ') + "ファイルコピー\n"),
              std::string::npos);
}

// No opener on the path: the list is written, and the message says that
// nothing could open it, naming it, instead of calling it missing.
TEST_F(CZQConfigTest, AKeyListNoProgramCanOpenIsNamedAsWritten)
{
    UseKeyFile({{0x09, 'C', 32785}});
    const std::string oldPath = std::getenv("PATH");
    m_tree.Add("empty/");
    ::setenv("PATH", m_tree.Host("empty").c_str(), 1);
    m_config.ShowKeyBindList();
    ::setenv("PATH", oldPath.c_str(), 1);

    const std::string list = plat::GetTempPath() + "zqy_key.txt";
    EXPECT_NE(plat::GetFileAttributes(list), plat::INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, "キー一覧を開けるプログラムがありません。\n" + list);
    EXPECT_EQ(m_ui.Boxes()[0].caption, "zq/y 設定");
}

TEST_F(CZQConfigTest, AKeyListThatCannotBeWrittenSaysSo)
{
    UseKeyFile({{0x09, 'C', 32785}});
    // ReplaceFileContents now fails with access denied for this file. ClearFaults runs right after
    // the call so that a failed check cannot leave the fault in place.
    plat::InjectFault("ReplaceFileContents", plat::ERROR_ACCESS_DENIED, "zqy_key.txt");
    m_config.ShowKeyBindList();
    plat::ClearFaults();
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(m_ui.Boxes()[0].text.rfind("キー一覧を書き込めませんでした。\n" + plat::GetTempPath(), 0), 0u)
        << m_ui.Boxes()[0].text;
    EXPECT_NE(m_ui.Boxes()[0].text.find(plat::FormatMessage(plat::ERROR_ACCESS_DENIED)), std::string::npos);
}

// A settings dialog keeps the size its controls need and offers neither
// minimising nor maximising.
TEST_F(CZQConfigTest, TheSettingsDialogsHaveFixedFramesWithoutMinimiseOrMaximise)
{
    struct Row {
        const char* name;
        void (CZQConfig::*show)();
    };
    const Row rows[] = {
        {"editor", &CZQConfig::ShowDefaultTextEditorDlg},
        {"viewer", &CZQConfig::ShowDefaultTextViewerDlg},
        {"keys", &CZQConfig::ShowKeyBindDlg},
        {"others", &CZQConfig::ShowOtherOptionsDlg},
    };
    // The fixture has no SetUpTestSuite, so the application is ensured here before any dialog is
    // made.
    EnsureTestApplication();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Qt::WindowFlags flags;
        bool fixedSize = false;
        // A fresh handler is set before each call, catching that call's dialog and rejecting it so
        // the call returns.
        WhenModalShows([&](QWidget& window) {
            flags = window.windowFlags();
            fixedSize = window.minimumSize() == window.maximumSize();
            static_cast<QDialog&>(window).reject();
        });
        (m_config.*row.show)();
        // Both hints must be absent, not just one of them.
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(fixedSize);
    }
}

TEST_F(CZQConfigTest, TheMouseSettingsDoNothing)
{
    // Names a key file that the test never creates; the check then shows the mouse call leaves
    // this entry unchanged.
    plat::WriteProfileString("Options", "KeyFileName", "C:\\elsewhere.key");
    m_config.ShowMouseOptionDlg();
    EXPECT_EQ(plat::GetProfileString("Options", "KeyFileName", ""), "C:\\elsewhere.key");
}

}  // namespace
