#include "platform/ProcessApi.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

/// Whether `pid` is a child of this process, running or ended but not yet
/// reaped (a zombie stays listed until it is reaped).
bool IsChild(int pid)
{
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        for (int child; children >> child;) {
            if (child == pid)
                return true;
        }
    }
    return false;
}

TEST(ProcessApiTest, ArgumentsArriveExactlyAsGivenWithNoShellBetween)
{
    const std::vector<std::string> rows[] = {
        {"plain", "two words"},
        {"$(touch pwned)", "`id`", "a;b|c&d", "*", "'quoted' \"double\""},
        {"--help", "-x", ""},
        {"改行\nあり", "tab\there"},
        {},
    };
    for (const std::vector<std::string>& arguments : rows) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        ZQFakeProgram fake("zqy-fake-open");
        std::vector<std::string> argv{"zqy-fake-open"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ASSERT_TRUE(plat::StartDetachedProcess(argv));
        std::optional<std::vector<std::string>> got = fake.WaitForArguments(10s);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, arguments.empty() ? std::vector<std::string>{""} : arguments);
    }
}

TEST(ProcessApiTest, TheProgramInheritsNoDescriptorBeyondTheStandardThree)
{
    ZQTempTree tree({"held.txt"});
    // Opened without close-on-exec, as a careless caller might.
    std::FILE* held = std::fopen(tree.Host("held.txt").c_str(), "r");
    ASSERT_NE(held, nullptr);
    ZQFakeProgram fake("zqy-fake-open");
    ASSERT_TRUE(plat::StartDetachedProcess({"zqy-fake-open"}));
    ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
    std::vector<std::string> files = fake.OpenFiles();
    std::fclose(held);
    EXPECT_EQ(std::count(files.begin(), files.end(), tree.Host("held.txt")), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), "/dev/null"), 1) << "stdin";
}

TEST(ProcessApiTest, TheProgramStartsInTheDirectoryGivenOrNotAtAll)
{
    ZQTempTree tree({"work/"});
    ZQFakeProgram fake("zqy-fake-open");
    ASSERT_TRUE(plat::StartDetachedProcess({"zqy-fake-open"}, plat::FromHost(tree.Host("work"))));
    ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
    EXPECT_EQ(fake.WorkingDirectory(), std::filesystem::canonical(tree.Host("work")).string());

    EXPECT_FALSE(plat::StartDetachedProcess({"zqy-fake-open"}, plat::FromHost(tree.Host("gone"))));
    EXPECT_NE(plat::GetLastError(), 0u);
}

TEST(ProcessApiTest, EnvironmentVariablesAreReadAsSet)
{
    ::setenv("ZQY_TEST_VARIABLE", "a b=c", 1);
    EXPECT_EQ(plat::GetEnvironmentVariable("ZQY_TEST_VARIABLE"), "a b=c");
    ::unsetenv("ZQY_TEST_VARIABLE");
    EXPECT_EQ(plat::GetEnvironmentVariable("ZQY_TEST_VARIABLE"), "");
}

TEST(ProcessApiTest, AnEndedProgramIsReaped)
{
    ZQFakeProgram fake("zqy-fake-open");
    ASSERT_TRUE(plat::StartDetachedProcess({"zqy-fake-open"}));
    ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
    const int pid = fake.ProcessId();
    ASSERT_GT(pid, 0);
    // The program ends right after its record; from then on only a reaper
    // takes it off the list of children.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (IsChild(pid) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(IsChild(pid));
}

TEST(ProcessApiTest, FailuresSetTheWindowsCode)
{
    struct Row {
        const char* what;
        std::vector<std::string> argv;
        plat::DWORD error;
    };
    const Row rows[] = {
        {"no argv", {}, plat::ERROR_INVALID_PARAMETER},
        {"not on PATH", {"zqy-no-such-program-here", "x"}, plat::ERROR_FILE_NOT_FOUND},
        {"no such path", {"/nonexistent/zqy/program"}, plat::ERROR_FILE_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        plat::SetLastError(0);
        EXPECT_FALSE(plat::StartDetachedProcess(row.argv));
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
}

}  // namespace
