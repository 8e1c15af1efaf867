/*
 * Tests starting other programs. StartDetachedProcess launches a program and forgets it,
 * RunProcess runs one to its end, and CreateProcess returns a handle to wait on, read the exit
 * code from, close or terminate. Most tests launch a fake program that records its arguments,
 * working directory, environment, process id and open files for the test to read back. IsChild
 * reads /proc to tell whether an ended child has been reaped. Each failure is checked through the
 * Windows-style last-error code.
 */
#include "platform/ProcessApi.h"

#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/ProcessRun.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedVariable.h"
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
    // Each thread of this process has its own children list under /proc/self/task, so every
    // thread's list is read.
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        // Reads whitespace-separated process ids until the stream runs out.
        for (int child; children >> child;) {
            if (child == pid)
                return true;
        }
    }
    return false;
}

TEST(ProcessApiTest, ArgumentsArriveExactlyAsGivenWithNoShellBetween)
{
    // These rows would be changed, split or run if a shell parsed the command line: command
    // substitutions, separators, globs, quotes, an empty argument, a line break and non-ASCII
    // text. The empty row checks starting with no arguments.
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
        // argv[0] is the program name, looked up on PATH, followed by the arguments under test.
        std::vector<std::string> argv{"zqy-fake-open"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ASSERT_TRUE(plat::StartDetachedProcess(argv));
        std::optional<std::vector<std::string>> got = fake.WaitForArguments(10s);
        ASSERT_TRUE(got.has_value());
        // With no arguments, the fake program reports a single empty string, so that is the
        // expected value.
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
    // held stays open until the program has started and reported, so an inherited copy of it would
    // show in the list.
    std::fclose(held);
    EXPECT_EQ(std::count(files.begin(), files.end(), tree.Host("held.txt")), 0);
    // The program's stdin must be /dev/null, listed exactly once.
    EXPECT_EQ(std::count(files.begin(), files.end(), "/dev/null"), 1) << "stdin";
}

TEST(ProcessApiTest, TheProgramStartsInTheDirectoryGivenOrNotAtAll)
{
    ZQTempTree tree({"work/"});
    ZQFakeProgram fake("zqy-fake-open");
    ASSERT_TRUE(plat::StartDetachedProcess({"zqy-fake-open"}, plat::FromHost(tree.Host("work"))));
    ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
    // canonical resolves links in the temp path, so the comparison matches what the program itself
    // reports.
    EXPECT_EQ(fake.WorkingDirectory(), std::filesystem::canonical(tree.Host("work")).string());

    // A missing directory makes the start fail with an error code set; the program is not started
    // in some other folder.
    EXPECT_FALSE(plat::StartDetachedProcess({"zqy-fake-open"}, plat::FromHost(tree.Host("gone"))));
    EXPECT_NE(plat::GetLastError(), 0u);
}

TEST(ProcessApiTest, EnvironmentVariablesAreReadAsSet)
{
    ::setenv("ZQY_TEST_VARIABLE", "a b=c", 1);
    EXPECT_EQ(plat::GetEnvironmentVariable("ZQY_TEST_VARIABLE"), "a b=c");
    ::unsetenv("ZQY_TEST_VARIABLE");
    // An unset variable reads as an empty string.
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
    // Polls for up to ten seconds, since nothing in this test waits for the child itself; the
    // check after the loop fails if the child is still listed.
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
    // An empty argv is a bad parameter. A name found on no PATH folder and a missing absolute path
    // both give ERROR_FILE_NOT_FOUND.
    const Row rows[] = {
        {"no argv", {}, plat::ERROR_INVALID_PARAMETER},
        {"not on PATH", {"zqy-no-such-program-here", "x"}, plat::ERROR_FILE_NOT_FOUND},
        {"no such path", {"/nonexistent/zqy/program"}, plat::ERROR_FILE_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clearing the code first shows that the failing call itself set it.
        plat::SetLastError(0);
        EXPECT_FALSE(plat::StartDetachedProcess(row.argv));
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
}

// A folder on PATH the user may not search (another user's, say) hides
// nothing: a program found in no folder is not there, one found after it
// starts.
TEST(ProcessApiTest, AFolderOnThePathTheUserMayNotSearchIsPassedOver)
{
    ZQTempTree tree({"locked/", "bin/"});
    tree.Add("bin/here", "#!/bin/sh\nexit 7\n");
    fs::permissions(tree.Host("bin/here"), fs::perms::owner_all);
    // With no permissions the folder cannot be searched. It comes first on PATH, so every lookup
    // meets it.
    fs::permissions(tree.Host("locked"), fs::perms::none);
    const ZQScopedVariable path("PATH", tree.Host("locked") + ":" + tree.Host("bin") + ":/usr/bin:/bin");

    plat::SetLastError(0);
    // A program found in no folder must still be reported as not found, not as a permission
    // failure.
    EXPECT_FALSE(plat::StartDetachedProcess({"zqy-no-such-program-here"}));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
    std::string output;
    plat::DWORD exitCode = 0;
    EXPECT_FALSE(plat::RunProcess({"zqy-no-such-program-here"}, 10, &output, &exitCode));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);

    // here lies in bin, after the locked folder, and still runs; its script exits with 7.
    EXPECT_TRUE(plat::RunProcess({"here"}, 10, &output, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_TRUE(plat::StartDetachedProcess({"here"}));
    // Gives the permissions back so the locked folder can be listed and removed again.
    fs::permissions(tree.Host("locked"), fs::perms::owner_all);
}

// A process started with CreateProcess, closed when the test ends.
class ProcessHandle {
public:
    ProcessHandle() = default;
    // Closes the process handle only when one is set.
    ~ProcessHandle()
    {
        if (info.hProcess)
            plat::CloseHandle(info.hProcess);
    }
    // Copying is deleted, so one handle is never closed twice.
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    plat::PROCESS_INFORMATION info;
};

TEST(ProcessApiTest, CreateProcessGivesExactlyTheEnvironmentAndFindsTheProgramOnItsPath)
{
    ZQTempTree tree({"work/"});
    ZQFakeProgram fake("zqy-fake-viewer", false);
    const std::string ownPath = plat::GetEnvironmentVariable("PATH");
    // The child gets only this list. PATH reaches the fake program's folder after a missing one,
    // and values with spaces, semicolons and a lowercase name must arrive untouched.
    const std::vector<std::string> environment = {"PATH=/nonexistent:" + fake.Folder() + ":/usr/bin:/bin",
                                                  "ZQY_ONLY=a b;c", "lower=x"};
    ProcessHandle process;
    // Arguments that a shell would expand or unquote must arrive literally.
    ASSERT_TRUE(plat::CreateProcess({"zqy-fake-viewer", "$(id)", "\"q\""}, environment,
                                    plat::FromHost(tree.Host("work")), &process.info));
    ASSERT_NE(process.info.hProcess, nullptr);
    EXPECT_GT(process.info.dwProcessId, 0u);
    std::optional<std::vector<std::string>> got = fake.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<std::string>{"$(id)", "\"q\""}));
    EXPECT_EQ(fake.WorkingDirectory(), fs::canonical(tree.Host("work")).string());
    std::vector<std::string> seen = fake.Environment();
    // sh adds PWD and the like; what was given is there unchanged.
    for (const std::string& entry : environment)
        EXPECT_EQ(std::count(seen.begin(), seen.end(), entry), 1) << entry;
    // Giving the child an environment must leave this process's own PATH as it was.
    EXPECT_EQ(plat::GetEnvironmentVariable("PATH"), ownPath);
}

TEST(ProcessApiTest, CreateProcessNamesWhyAProgramCannotStart)
{
    ZQTempTree tree({"doc.txt", "work/"});
    ZQFakeProgram fake("zqy-fake-viewer", false);
    struct Row {
        const char* what;
        std::vector<std::string> argv;
        std::vector<std::string> environment;
        std::string directory;
        plat::DWORD error;
    };
    // PATH comes from the given environment, not from this process, so sh is not found when only
    // the fake folder is listed. A document is not a program. A missing folder and a file given as
    // working directory both give ERROR_DIRECTORY. An empty program name is a bad parameter.
    const Row rows[] = {
        {"only on this process's PATH", {"sh", "-c", "true"}, {"PATH=" + fake.Folder()}, "",
         plat::ERROR_FILE_NOT_FOUND},
        {"no PATH at all", {"zqy-fake-viewer"}, {}, "", plat::ERROR_FILE_NOT_FOUND},
        {"a document", {tree.Host("doc.txt")}, {}, "", plat::ERROR_BAD_EXE_FORMAT},
        {"a missing folder", {"/bin/true"}, {}, plat::FromHost(tree.Host("gone")), plat::ERROR_DIRECTORY},
        {"a file as folder", {"/bin/true"}, {}, plat::FromHost(tree.Host("doc.txt")), plat::ERROR_DIRECTORY},
        {"no program", {""}, {}, "", plat::ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        plat::SetLastError(0);
        plat::PROCESS_INFORMATION info;
        EXPECT_FALSE(plat::CreateProcess(row.argv, row.environment, row.directory, &info));
        EXPECT_EQ(plat::GetLastError(), row.error);
        // After a failed call, info holds no process handle.
        EXPECT_EQ(info.hProcess, nullptr);
    }
}

TEST(ProcessApiTest, AProcessHandleIsSignalledWhenTheProcessEndsWithItsExitCode)
{
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    ProcessHandle quick;
    ASSERT_TRUE(plat::CreateProcess({"sh", "-c", "exit 3"}, environment, "", &quick.info));
    // The wait returns WAIT_OBJECT_0 once sh has exited, and the exit code then reads 3.
    EXPECT_EQ(plat::WaitForSingleObject(quick.info.hProcess, 10000), plat::WAIT_OBJECT_0);
    plat::DWORD code = 0;
    ASSERT_TRUE(plat::GetExitCodeProcess(quick.info.hProcess, &code));
    EXPECT_EQ(code, 3u);
    // Signalled for good once ended.
    EXPECT_EQ(plat::WaitForSingleObject(quick.info.hProcess, 0), plat::WAIT_OBJECT_0);

    ProcessHandle slow;
    ASSERT_TRUE(plat::CreateProcess({"sleep", "60"}, environment, "", &slow.info));
    // A zero timeout only polls: sleep 60 is still running, so the wait times out and the exit
    // code reads STILL_ACTIVE.
    EXPECT_EQ(plat::WaitForSingleObject(slow.info.hProcess, 0), plat::WAIT_TIMEOUT);
    ASSERT_TRUE(plat::GetExitCodeProcess(slow.info.hProcess, &code));
    EXPECT_EQ(code, plat::STILL_ACTIVE);
    ASSERT_TRUE(plat::CloseProcessPolitely(slow.info.hProcess));
    EXPECT_EQ(plat::WaitForSingleObject(slow.info.hProcess, 10000), plat::WAIT_OBJECT_0);
    ASSERT_TRUE(plat::GetExitCodeProcess(slow.info.hProcess, &code));
    // A process ended by a signal reports 128 plus the signal number. CloseProcessPolitely ended
    // this one with SIGTERM, so the code is 128 + 15 = 143 on Linux.
    EXPECT_EQ(code, 128u + SIGTERM);
}

TEST(ProcessApiTest, TerminateEndsOnlyTheProcessStartedAndAClosedHandleLeavesNoZombie)
{
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    ProcessHandle process;
    ASSERT_TRUE(plat::CreateProcess({"sleep", "60"}, environment, "", &process.info));
    ASSERT_TRUE(plat::TerminateProcess(process.info.hProcess, 0));
    EXPECT_EQ(plat::WaitForSingleObject(process.info.hProcess, 10000), plat::WAIT_OBJECT_0);
    plat::DWORD code = 0;
    ASSERT_TRUE(plat::GetExitCodeProcess(process.info.hProcess, &code));
    // TerminateProcess ends the process with SIGKILL, so the code is 128 + 9 = 137; the 0 passed
    // in does not become the exit code.
    EXPECT_EQ(code, 128u + SIGKILL);
    // The number may belong to another process by now; the handle still
    // names the ended one and signals nobody.
    EXPECT_FALSE(plat::TerminateProcess(process.info.hProcess, 0));

    plat::PROCESS_INFORMATION dropped;
    ASSERT_TRUE(plat::CreateProcess({"sh", "-c", "exit 0"}, environment, "", &dropped));
    const int pid = static_cast<int>(dropped.dwProcessId);
    // The handle is closed without waiting. The child must still be reaped, so it has to leave the
    // child list within ten seconds.
    plat::CloseHandle(dropped.hProcess);
    auto end = std::chrono::steady_clock::now() + 10s;
    while (IsChild(pid) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(IsChild(pid));
}

TEST(ProcessApiTest, SearchPathTakesTheFirstRunnableFileAndSkipsEmptyEntries)
{
    ZQTempTree tree({"a/", "b/", "a/tool.txt"});
    ZQFakeProgram fake("tool", false);
    fs::create_directory(tree.Host("a/tool"));  // a folder of that name is no program
    // The path starts with an empty entry and has another between a and the fake folder. a holds
    // tool only as a folder, so the first runnable tool is the fake program, and b is never
    // reached.
    const std::string path = ":" + tree.Host("a") + "::" + fake.Folder() + ":" + tree.Host("b");
    EXPECT_EQ(plat::SearchPath(path, "tool"), fake.Folder() + "/tool");
    // a/tool.txt does not count as runnable, so no match is found.
    EXPECT_EQ(plat::SearchPath(path, "tool.txt"), "");
    // A name containing a slash is not looked up on the path.
    EXPECT_EQ(plat::SearchPath(path, "sub/tool"), "");
    // An empty path searches no folder, so even sh is not found.
    EXPECT_EQ(plat::SearchPath("", "sh"), "");
}

// Another program's variables as it was started with them: how a program
// on one display tells which display another one uses.
TEST(ProcessApiTest, AnotherProcesssEnvironmentIsReadAsItWasStarted)
{
    ProcessHandle process;
    ASSERT_TRUE(plat::CreateProcess({"sleep", "60"}, {"PATH=/usr/bin:/bin", "DISPLAY=:7.0", "EMPTY=", "DISPLAYS=x"}, "",
                                    &process.info));
    // The spawn returns while the kernel may still be laying out the new
    // program's variables; until then the process shows none.
    const auto end = std::chrono::steady_clock::now() + 10s;
    // PATH is certain to be set, so its appearance marks when the variables can be read; the loop
    // gives up after ten seconds.
    while (plat::GetProcessEnvironmentVariable(process.info.dwProcessId, "PATH").empty() &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(plat::GetProcessEnvironmentVariable(process.info.dwProcessId, "DISPLAY"), ":7.0");
    EXPECT_EQ(plat::GetProcessEnvironmentVariable(process.info.dwProcessId, "EMPTY"), "");
    // Names match only whole: DISPLA finds nothing even though DISPLAY and DISPLAYS exist. HOME
    // was not given, so it is absent, whatever this process holds.
    EXPECT_EQ(plat::GetProcessEnvironmentVariable(process.info.dwProcessId, "DISPLA"), "");
    EXPECT_EQ(plat::GetProcessEnvironmentVariable(process.info.dwProcessId, "HOME"), "");
    EXPECT_TRUE(plat::TerminateProcess(process.info.hProcess, 0));
    // Process id 0 yields an empty string.
    EXPECT_EQ(plat::GetProcessEnvironmentVariable(0, "DISPLAY"), "");
}

TEST(ProcessApiTest, TheEnvironmentStringsAreThisProcesssOwn)
{
    ::setenv("ZQY_TEST_VARIABLE", "a b=c", 1);
    // The list is taken while the variable is set. Each entry is a whole name=value string, and
    // the value keeps its own = sign.
    const std::vector<std::string> entries = plat::GetEnvironmentStrings();
    ::unsetenv("ZQY_TEST_VARIABLE");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "ZQY_TEST_VARIABLE=a b=c"), 1);
}

}  // namespace
