/*
 * Tests the launch helpers: quoting a word so the argv split gives it back whole, expanding the
 * $-macros of an editor command template, and starting a command line or a document through the
 * desktop opener. A failed start is reported as a single message box. The launch fixture maps
 * drive T to a temporary tree and points the environment-file option at T:\EnvVar.txt, so the
 * tests' paths and PATH go through the drive mapping and that file.
 */
#include "workers/ZQLaunchHelpers.h"

#include "common/ZQCommandArgv.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/LastError.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;

TEST(ZQLaunchHelpersTest, AQuotedWordComesBackWholeFromTheArgvSplit)
{
    struct Row {
        std::string word;
        std::string quoted;
    };
    // A word with no blank or special character stays bare, and anything else is wrapped in double
    // quotes. An embedded quote becomes backslash-quote, and a trailing backslash is doubled so it
    // cannot escape the closing quote. The empty word becomes "" so it still counts as a word.
    const Row rows[] = {
        {"C:\\x.txt", "C:\\x.txt"},
        {"C:\\a b\\x.txt", "\"C:\\a b\\x.txt\""},
        {" lead and trail ", "\" lead and trail \""},
        {"C:\\a b\\", "\"C:\\a b\\\\\""},
        {"tab\there", "\"tab\there\""},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"", "\"\""},
        {"日本 語", "\"日本 語\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(QuoteCommandWord(row.word), row.quoted);
        // Putting a program word in front tests the quoted text as the second word of a real
        // command line, where a split or lost word would change the count checked next.
        const std::vector<std::string> words = SplitCommandWords("prog " + QuoteCommandWord(row.word));
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[1], row.word);
    }
    // FileArgument quotes the file name given to a program in the same way.
    EXPECT_EQ(FileArgument("ed.exe", "C:\\a b.txt"), "\"C:\\a b.txt\"");
}

TEST(ZQLaunchHelpersTest, ExpandMacrosFillsInTheFileTheLineAndTheColumn)
{
    struct Row {
        std::string macroTemplate;
        std::string expanded;
    };
    const Row rows[] = {
        {"", "a.txt"},
        {"-n$R", "-n42"},
        {"-n$0R", "-n41"},
        {"$C", "1"},
        {"$0C", "0"},
        {"$$", "$"},
        {"$xF", "a.txt"},
        {"$sF +$R", "a.txt +42"},
        {"$F $1R:$C  ", "a.txt 42:1"},
        {"   ", "a.txt"},
        {"-l $", "-l"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.macroTemplate);
        EXPECT_EQ(ExpandMacros(row.macroTemplate, "a.txt", 41), row.expanded);
    }
}

class ZQLaunchCommandLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The option is saved here and put back in TearDown, so later tests see their own setting.
        m_oldEnvFile = ZQOptions::EnvFileName.Get();
        ZQOptions::EnvFileName.Set(ZQPath("T:\\EnvVar.txt"));
    }
    void TearDown() override { ZQOptions::EnvFileName.Set(m_oldEnvFile); }

    /// An opener that finds no program for anything, first on the PATH
    /// that the environment file prepares.
    void UseFailingOpener()
    {
        // The opener script exits with status 3, which the launcher reports as no association; it
        // must be executable to be run, hence the permission change.
        m_tree.Add("bin/xdg-open", "#!/bin/sh\nexit 3\n");
        std::filesystem::permissions(m_tree.Host("bin/xdg-open"), std::filesystem::perms::owner_all);
        // %PATH% expands to the inherited PATH, so the tree's bin folder comes first and this
        // failing opener is found before any other xdg-open.
        m_tree.Add("EnvVar.txt", "PATH=" + m_tree.Host("bin") + ":%PATH%\n");
    }

    ZQTempTree m_tree{"doc.txt", "work/"};
    // The drive mapping reads m_tree.Root(), so m_tree must stay declared before it.
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQScriptedUiService m_ui;
    ZQPath m_oldEnvFile;
};

TEST_F(ZQLaunchCommandLineTest, ADocumentGivenAsProgramOpensThroughTheDesktop)
{
    ZQFakeProgram opener("xdg-open");
    // The document itself is given as the program with no arguments; the opener receives its host
    // path, not the T: path.
    EXPECT_TRUE(LaunchCommandLine("T:\\doc.txt", "", "T:\\work"));
    std::optional<std::vector<std::string>> got = opener.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::vector<std::string>{m_tree.Host("doc.txt")});
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQLaunchCommandLineTest, AFailureIsReportedOnceAndAnswersFalse)
{
    // A missing program answers false and shows one warning box whose text is the platform message
    // for file-not-found.
    EXPECT_FALSE(LaunchCommandLine("zqy-no-such-program", "x", "T:\\work"));
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, "実行");
    EXPECT_EQ(m_ui.Boxes()[0].text, plat::FormatMessage(plat::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(m_ui.Boxes()[0].type, static_cast<unsigned int>(MB_ICONWARNING));
}

TEST_F(ZQLaunchCommandLineTest, AnOpenerThatFindsNoProgramIsReported)
{
    UseFailingOpener();
    // The opener's failing exit is read as no association and reported.
    EXPECT_FALSE(ShellExecuteOpen("T:\\doc.txt", "", "T:\\work"));
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, plat::FormatMessage(plat::ERROR_NO_ASSOCIATION));
    // ShellOpen does not check the answer.
    EXPECT_TRUE(ShellOpen("T:\\work", "T:\\doc.txt"));
    // The count is still one, so ShellOpen showed no box of its own.
    EXPECT_EQ(m_ui.Boxes().size(), 1u);
}

}  // namespace
