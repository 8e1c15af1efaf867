/*
 * Tests the start-up tray runner. The runner reads the tray file in the configuration folder and
 * starts each listed executable in its own folder through a launch callback. The default launcher
 * starts the program as its own argument vector. The fixture points the configuration folder at a
 * temporary tree and clears it afterwards. `RunTray` runs one tray thread to its end and returns
 * the program and folder pairs it started.
 */
#include "app/core/ZQExecFileTray.h"

#include "options/ZQOptions.h"
#include "workers/ZQThreadList.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class ZQExecFileTrayTest : public ::testing::Test {
protected:
    // The configuration folder is set in program form, so the tray path is that folder plus
    // "\autoexec.ftr".
    ZQExecFileTrayTest() { ZQOptions::ConfigDir.Set(plat::FromHost(m_tree.Root())); }
    ~ZQExecFileTrayTest() override { ZQOptions::ConfigDir.Set(ZQPath()); }

    ZQScriptedUiService m_ui;
    ZQTempTree m_tree;
};

/// Runs the start-up tray to its end with `launch` and answers what it started.
std::vector<std::pair<std::string, std::string>> RunTray(const ZQPath& tray)
{
    std::vector<std::pair<std::string, std::string>> started;
    auto* thread = new ZQExecFileTray(tray, [&started](const ZQPath& program, const ZQPath& directory) {
        started.emplace_back(program.GetText(), directory.GetText());
        return true;
    });
    // The thread is made with `new`. The self reference is kept so the object stays valid through
    // `Start` and `StopAndWait`.
    ZQWorkThreadRef keep = thread->GetSelfRef();
    EXPECT_EQ(thread->GetName(), "exec file tray");
    EXPECT_TRUE(thread->Start());
    EXPECT_TRUE(thread->StopAndWait(std::chrono::seconds(10)));
    return started;
}

TEST_F(ZQExecFileTrayTest, StartsTheExecutableEntriesAndIgnoresAMissingTray)
{
    const std::string config = plat::FromHost(m_tree.Root());
    EXPECT_EQ(GetAutoexecTrayPath().GetText(), config + "\\autoexec.ftr");
    // A missing tray file starts nothing and reports nothing.
    EXPECT_TRUE(RunTray(GetAutoexecTrayPath()).empty());

    m_tree.Add("tools/start.sh", "#!/bin/sh\n");
    m_tree.Add("notes.txt");
    std::filesystem::permissions(m_tree.Host("tools/start.sh"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    // The lines are separated by CRLF, and text after " //" is a note. The text file and the
    // folder are listed but not started; only the executable script is started, in its own folder.
    m_tree.Add("autoexec.ftr", config + "\\notes.txt\r\n" + config + "\\tools //a folder\r\n" + config +
                                   "\\tools\\start.sh //run at start\r\n");
    using Started = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(RunTray(GetAutoexecTrayPath()), (Started{{config + "\\tools\\start.sh", config + "\\tools"}}));
    EXPECT_TRUE(m_ui.StatusTexts().empty());
}

TEST_F(ZQExecFileTrayTest, AProgramStartsAsItsOwnArgvWithoutAShell)
{
    // A name a shell would split and run in two: the program must start as
    // itself, with no arguments, in its own folder.
    const std::string name = "a b;touch injected";
    // The script writes its working folder and then its argument count into "ran" next to itself.
    m_tree.Add("bin/" + name, "#!/bin/sh\npwd > \"$(dirname \"$0\")/ran\"\necho \"$#\" >> \"$(dirname \"$0\")/ran\"\n");
    std::filesystem::permissions(m_tree.Host("bin/" + name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const ZQPath folder = plat::FromHost(m_tree.Host("bin"));
    ASSERT_TRUE(ZQExecFileTray::LaunchProgram(ZQPath(folder.GetText(), name), folder));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for both lines, or for up to 10 seconds.
    while (std::ranges::count(m_tree.Read("bin/ran"), '\n') < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The program ran in its own folder with no arguments, and no file named "injected" was made.
    EXPECT_EQ(m_tree.Read("bin/ran"), m_tree.Host("bin") + "\n0\n");
    EXPECT_FALSE(m_tree.Exists("bin/injected"));
}

TEST_F(ZQExecFileTrayTest, RunnerIsRegisteredUntilPurgedAfterItsEnd)
{
    ZQThreadList* threads = ZQThreadList::Get();
    ASSERT_NE(threads, nullptr);
    // Purging first clears threads left by other tests, so the names seen below are this test's
    // alone.
    threads->Purge();
    ASSERT_EQ(threads->RunningNames(), "");
    RunAutoexecTray();
    // Running names are listed each followed by a space.
    EXPECT_EQ(threads->RunningNames(), "exec file tray ");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 10 ms for up to 10 seconds until the runner has ended.
    while (threads->AnyRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threads->RunningNames(), "");
}

}  // namespace
