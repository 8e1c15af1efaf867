/*
 * Tests ZQLaunch, the worker that opens a target with xdg-open. OpenCommand builds the opener's
 * argv, passing URLs unchanged and turning T: paths into host paths. Run on the worker thread
 * starts the opener detached and shows no message box. An opener that cannot start, or exits with
 * a failure, leaves a status-bar text instead. The fixture maps drive T to an empty temporary
 * tree.
 */
#include "workers/ZQLaunch.h"

#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

class ZQLaunchTest : public testing::Test {
protected:
    ZQTempTree m_tree;
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQLaunchTest, OpenCommandPassesUrlsAsTheyAreAndPathsAsHostPaths)
{
    struct Row {
        std::string target;
        std::vector<std::string> command;
    };
    const std::string root = m_tree.Root();
    // Targets with a scheme (https, mailto, file) go through unchanged, shell characters included,
    // and drive paths become host paths under the tree root. An empty target gives an empty
    // command.
    const Row rows[] = {
        {"T:\\doc\\a b.txt", {"xdg-open", root + "/doc/a b.txt"}},
        {"T:\\-rf", {"xdg-open", root + "/-rf"}},
        {"https://example.org/?q=$(x)&r=1", {"xdg-open", "https://example.org/?q=$(x)&r=1"}},
        {"mailto:someone@example.org", {"xdg-open", "mailto:someone@example.org"}},
        {"file:///tmp/x", {"xdg-open", "file:///tmp/x"}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(ZQLaunch::OpenCommand(row.target), row.command);
    }
}

TEST_F(ZQLaunchTest, ATargetNeverReachesTheOpenerAsAnOption)
{
    for (const char* target : {"-v", "--help", "-"}) {
        SCOPED_TRACE(target);
        std::vector<std::string> command = ZQLaunch::OpenCommand(target);
        // However the target is turned into the second word, it must not begin with a dash, so
        // xdg-open cannot take it as an option.
        ASSERT_EQ(command.size(), 2u);
        EXPECT_NE(command[1].front(), '-');
    }
}

TEST_F(ZQLaunchTest, RunOpensTheTargetDetachedAndReportsNothing)
{
    ZQScriptedUiService ui;
    ZQFakeProgram opener("xdg-open");
    // The reference from GetSelfRef owns the new worker; the worker's name is empty.
    ZQWorkThreadRef launch = (new ZQLaunch)->GetSelfRef();
    EXPECT_EQ(launch->GetName(), "");
    // The target carries a quote, $(...), backticks and a wildcard; the opener receiving it as one
    // literal host path shows that no shell took part.
    static_cast<ZQLaunch*>(launch.Get())->SetTarget("T:\\it's $(touch x); `y` *.txt");
    ASSERT_TRUE(launch->Start());
    ASSERT_TRUE(launch->StopAndWait());
    // The opener runs detached, so its arguments are awaited here after the worker has stopped.
    std::optional<std::vector<std::string>> got = opener.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::vector<std::string>{m_tree.Root() + "/it's $(touch x); `y` *.txt"});
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ZQLaunchTest, APathWithoutAHostPathStartsNothing)
{
    ZQScriptedUiService ui;
    ZQFakeProgram opener("xdg-open");
    auto* launch = new ZQLaunch;
    // Drive Q is not mapped in this test, so the path has no host form.
    launch->SetTarget("Q:\\unmapped.txt");
    ZQWorkThreadRef owner = launch->GetSelfRef();
    ASSERT_TRUE(launch->Start());
    EXPECT_TRUE(owner->StopAndWait());
    // Nothing should arrive, so a short wait only gives a stray start time to show itself.
    EXPECT_FALSE(opener.WaitForArguments(200ms).has_value());
    EXPECT_TRUE(ui.Boxes().empty());
}

// An opener that cannot be started, or that ends with a failure (nothing
// can open the target), is named in the status bar; one that succeeds, or
// still runs when the watch ends, leaves the status bar alone.
TEST_F(ZQLaunchTest, AFailedOpenerIsNamedInTheStatusBar)
{
    struct Row {
        const char* script;  // the opener's body; null: no opener at all
        std::string status;
    };
    const Row rows[] = {
        {nullptr, "開くプログラムを起動できません: https://example.org/"},
        {"exit 3", "開くことができませんでした: https://example.org/"},
        {"exit 0", ""},
    };
    const char* oldPath = std::getenv("PATH");
    // Each row replaces PATH; the saved value is put back once the worker has ended.
    const std::string savedPath = oldPath ? oldPath : "";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script ? row.script : "no opener");
        ZQScriptedUiService ui;
        if (row.script) {
            m_tree.Add("bin/xdg-open", std::string("#!/bin/sh\n") + row.script + "\n");
            std::filesystem::permissions(m_tree.Host("bin/xdg-open"), std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", row.script ? m_tree.Host("bin").c_str() : m_tree.Root().c_str(), 1);
        auto* launch = new ZQLaunch;
        launch->SetTarget("https://example.org/");
        ZQWorkThreadRef owner = launch->GetSelfRef();
        ASSERT_TRUE(launch->Start());
        // Polls until the worker has ended, then checks the status texts it left.
        while (owner->IsRunning())
            std::this_thread::sleep_for(10ms);
        ::setenv("PATH", savedPath.c_str(), 1);
        EXPECT_EQ(ui.StatusTexts(), row.status.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{row.status});
        // Removing the script keeps one row's opener from reaching the next row.
        std::filesystem::remove(m_tree.Host("bin/xdg-open"));
    }
}

}  // namespace
