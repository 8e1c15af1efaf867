/*
 * Tests starting processes: a command line is split into literal arguments with no shell, T: paths
 * become host paths, and the environment file's variables reach the child while this process's own
 * environment stays as it was. Variables from the file also expand in the command line and the
 * working directory, and a failure sets the last error. A ZQLaunchWatch collects the process
 * information of programs started on its own thread while it is alive. The fixture maps T to a
 * temporary tree holding a "work dir" folder and points the environment-file option at
 * T:\EnvVar.txt, restoring it after each test.
 */
#include "workers/ZQLaunchProcess.h"

#include "options/ZQOptions.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "workers/EnvVars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ZQLaunchProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_oldEnvFile = ZQOptions::EnvFileName.Get();
        ZQOptions::EnvFileName.Set(ZQPath("T:\\EnvVar.txt"));
    }
    void TearDown() override { ZQOptions::EnvFileName.Set(m_oldEnvFile); }

    // Replaces the environment file the launcher reads on its next start.
    void WriteEnvFile(const std::string& text) { m_tree.Add("EnvVar.txt", text); }

    ZQTempTree m_tree{{"work dir/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQPath m_oldEnvFile;
};

TEST_F(ZQLaunchProcessTest, AProgramOnlyTheEnvironmentFileKnowsStartsWithItsArgumentsLiterally)
{
    ZQFakeProgram fake("zqy-recorder", false);
    // Only this file puts the fake's folder on PATH, so finding the program shows the file's PATH
    // was used for the lookup.
    WriteEnvFile("PATH=" + fake.Folder() + ":%PATH%\nZQY_FROM_FILE=yes\n");
    const std::string ownPath = plat::GetEnvironmentVariable("PATH");
    plat::PROCESS_INFORMATION info;
    // The command line mixes leading and trailing blanks, a quoted T: path with a space, a
    // semicolon, $(id), doubled quotes inside a quoted word, and backslash-escaped quotes. Each
    // one arrives as one literal argument, and the T: path becomes a host path.
    ASSERT_TRUE(LaunchProcess("  zqy-recorder \"T:\\work dir\\a b.txt\" a;b $(id) \"say \"\"hi\"\"\" \\\"q\\\"  ",
                              "T:\\work dir", &info));
    std::optional<std::vector<std::string>> got = fake.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<std::string>{m_tree.Host("work dir/a b.txt"), "a;b", "$(id)", "say \"hi\"", "\"q\""}));
    // The child reports a resolved directory, so the expected one is compared in canonical form.
    EXPECT_EQ(fake.WorkingDirectory(), fs::canonical(m_tree.Host("work dir")).string());
    const std::vector<std::string> environment = fake.Environment();
    EXPECT_EQ(std::count(environment.begin(), environment.end(), "ZQY_FROM_FILE=yes"), 1);
    // The file's PATH and ZQY_FROM_FILE went to the child alone; this process's own values are
    // unchanged.
    EXPECT_EQ(plat::GetEnvironmentVariable("PATH"), ownPath);
    EXPECT_EQ(plat::GetEnvironmentVariable("ZQY_FROM_FILE"), "");
    // With info given, the handle is filled in; the test waits for the child to end and closes the
    // handle itself.
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(plat::WaitForSingleObject(info.hProcess, 10000), plat::WAIT_OBJECT_0);
    plat::CloseHandle(info.hProcess);
}

TEST_F(ZQLaunchProcessTest, VariablesOfTheFileExpandInTheCommandLineAndTheDirectory)
{
    ZQFakeProgram fake("zqy-recorder");
    WriteEnvFile("ZQY_WORK=T:\\work dir\nZQY_ARG=from file\n");
    // %ZQY_ARG% expands inside quotes to one argument, an undefined variable stays as written, and
    // %% gives one percent sign. The directory %ZQY_WORK% expands to T:\work dir and then maps to
    // its host path.
    ASSERT_TRUE(LaunchProcess("zqy-recorder \"%ZQY_ARG%\" %ZQY_NONE% 100%%", "%ZQY_WORK%", nullptr));
    std::optional<std::vector<std::string>> got = fake.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<std::string>{"from file", "%ZQY_NONE%", "100%"}));
    EXPECT_EQ(fake.WorkingDirectory(), fs::canonical(m_tree.Host("work dir")).string());
}

TEST_F(ZQLaunchProcessTest, AVariableTheFileRemovesIsNotPassedOn)
{
    ZQFakeProgram fake("zqy-recorder");
    ::setenv("ZQY_DROPPED", "x", 1);
    // An empty value in the file removes the variable from the child's environment, although this
    // process has it set.
    WriteEnvFile("ZQY_DROPPED=\n");
    ASSERT_TRUE(LaunchArgv({"zqy-recorder"}, "", nullptr));
    ::unsetenv("ZQY_DROPPED");
    ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
    const std::vector<std::string> environment = fake.Environment();
    EXPECT_EQ(std::count_if(environment.begin(), environment.end(),
                            [](const std::string& e) { return e.starts_with("ZQY_DROPPED="); }),
              0);
}

TEST_F(ZQLaunchProcessTest, VariablesWhoseNamesDifferInCaseReachTheProgramApart)
{
    ZQFakeProgram fake("zqy-recorder");
    ::setenv("zqy_proxy", "A", 1);
    ::setenv("ZQY_PROXY", "B", 1);
    // An empty file, so both variables come only from this process's environment.
    WriteEnvFile("");
    ASSERT_TRUE(LaunchArgv({"zqy-recorder"}, "", nullptr));
    ::unsetenv("zqy_proxy");
    ::unsetenv("ZQY_PROXY");
    ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
    const std::vector<std::string> environment = fake.Environment();
    EXPECT_EQ(std::count(environment.begin(), environment.end(), "zqy_proxy=A"), 1);
    EXPECT_EQ(std::count(environment.begin(), environment.end(), "ZQY_PROXY=B"), 1);
}

TEST_F(ZQLaunchProcessTest, TheStandardTextProgramThatIsNotHereOpensTheFileWithTheDesktop)
{
    ZQFakeProgram opener("xdg-open");
    // The mixed-case NotePad.EXE name still matches, and since that program is not here, its file
    // goes to the desktop opener. The -n option is dropped, and the file, whose name begins with a
    // dash, arrives as a host path.
    ASSERT_TRUE(LaunchProcess("NotePad.EXE -n \"T:\\work dir\\-a.txt\"", "", nullptr));
    std::optional<std::vector<std::string>> got = opener.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::vector<std::string>{m_tree.Host("work dir/-a.txt")});
}

TEST_F(ZQLaunchProcessTest, FailuresSayWhy)
{
    // Cleared first, so the code read below must come from the failing call.
    plat::SetLastError(0);
    EXPECT_FALSE(LaunchProcess("zqy-no-such-program x", "", nullptr));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
    // An all-blank command names no program and also gives file-not-found.
    EXPECT_FALSE(LaunchProcess("   ", "", nullptr));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
    // sh exists, so the error comes from the missing working directory.
    EXPECT_FALSE(LaunchProcess("sh -c true", "T:\\gone", nullptr));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_DIRECTORY);
}

TEST_F(ZQLaunchProcessTest, TheTerminalIsTheOneTheEnvironmentNames)
{
    EnvVars environment;
    // With TERMINAL unset in this EnvVars the fallback is x-terminal-emulator; once set, its value
    // is used.
    EXPECT_EQ(TerminalProgram(environment), "x-terminal-emulator");
    environment.Set("TERMINAL", "zqy-term");
    EXPECT_EQ(TerminalProgram(environment), "zqy-term");
}

}  // namespace

namespace {

TEST_F(ZQLaunchProcessTest, AWatchLearnsOfEveryProgramStartedOnItsThreadWhileItLives)
{
    // Each fake waits until a file named end appears in its folder, or for about 30 seconds (1500
    // polls of 0.02 s), so the programs are still alive while their handles are checked.
    ZQFakeProgram fake("zqy-recorder", true,
                       "n=0; until [ -e \"$dir/end\" ] || [ $n -ge 1500 ]; do sleep 0.02; n=$((n+1)); done");
    const auto wait = [](const plat::PROCESS_INFORMATION& program) {
        // A zero timeout only polls: WAIT_TIMEOUT means the program still runs.
        return plat::WaitForSingleObject(program.hProcess, 0);
    };
    plat::PROCESS_INFORMATION outside;
    plat::PROCESS_INFORMATION elsewhere;
    // No watch exists yet, so none records this start.
    ASSERT_TRUE(LaunchProcess("zqy-recorder before", "", &outside));
    std::vector<plat::PROCESS_INFORMATION> outer;
    std::vector<plat::PROCESS_INFORMATION> inner;
    {
        ZQLaunchWatch watch;
        // Only the outer watch exists at this point, so it records this start.
        ASSERT_TRUE(LaunchProcess("zqy-recorder one", "", nullptr));
        {
            // The innermost watch notes; another thread's starts are not this one's.
            ZQLaunchWatch nested;
            // Only the innermost watch records this start; the outer one does not.
            ASSERT_TRUE(LaunchArgv({"zqy-recorder", "two"}, "", nullptr));
            // Started on another thread and joined at once, so neither watch records it.
            std::thread([&] { LaunchProcess("zqy-recorder elsewhere", "", &elsewhere); }).join();
            // Take hands over what was recorded and empties the list, so the second Take is empty.
            inner = nested.Take();
            EXPECT_TRUE(nested.Take().empty());
        }
        // A failed start records nothing.
        EXPECT_FALSE(LaunchProcess("zqy-no-such-program", "", nullptr));
        outer = watch.Take();
    }
    // Each watch holds exactly one program: the outer one "one", the inner one "two".
    ASSERT_EQ(outer.size(), 1u);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_NE(outer[0].dwProcessId, inner[0].dwProcessId);
    EXPECT_NE(outer[0].dwProcessId, outside.dwProcessId);
    // Each handle sees its program end, which need not be this one's child.
    EXPECT_EQ(wait(outer[0]), plat::WAIT_TIMEOUT);
    EXPECT_EQ(wait(inner[0]), plat::WAIT_TIMEOUT);
    // Creating the end file releases the waiting fakes, so each handle should now signal within
    // the timeout.
    std::ofstream(fs::path(fake.Folder()) / "end");
    EXPECT_EQ(plat::WaitForSingleObject(outer[0].hProcess, 10000), plat::WAIT_OBJECT_0);
    EXPECT_EQ(plat::WaitForSingleObject(inner[0].hProcess, 10000), plat::WAIT_OBJECT_0);
    // The handles of the starts no watch recorded are waited on and closed as well.
    for (const plat::PROCESS_INFORMATION& program : {outside, elsewhere, outer[0], inner[0]}) {
        EXPECT_EQ(plat::WaitForSingleObject(program.hProcess, 10000), plat::WAIT_OBJECT_0);
        plat::CloseHandle(program.hProcess);
    }
}

}  // namespace
