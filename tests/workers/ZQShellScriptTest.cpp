/*
 * Tests ZQShellScript, which writes a temporary sh script, and RunScriptInTerminal, which starts a
 * script in a terminal. Create makes the file, AddCommand appends to it and Finish completes it; a
 * script left unfinished, or discarded, is deleted. The finished script starts with a shebang,
 * holds a prompt line, shows each command before running it, and deletes itself when run.
 */
#include "workers/ZQShellScript.h"

#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadHost(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `script` with sh and answers what it printed.
std::string RunWithSh(const std::string& script, const std::string& directory)
{
    const std::string out = directory + "/out.txt";
    // Paths are put in single quotes; stdout and stderr go to out.txt, and stdin is /dev/null so
    // nothing the script reads can wait on the test's terminal.
    const std::string command = "cd '" + directory + "' && sh '" + script + "' > '" + out + "' 2>&1 < /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadHost(out);
}

TEST(ZQShellScriptTest, HostileNamesStayNamesAndTheScriptShowsRunsAndDeletesItself)
{
    ZQTempTree tree({"work/"});
    ZQShellScript script;
    ASSERT_TRUE(script.Create());
    const std::string host = plat::ToHost(script.GetPath().GetText());
    // The temporary name starts with QVX and ends in .sh.
    EXPECT_EQ(fs::path(host).filename().string().substr(0, 3), "QVX");
    EXPECT_EQ(fs::path(host).extension(), ".sh");
    // Read by a shell without quoting, each of these names would run touch pwned; Quote must keep
    // each one a single literal word.
    const std::string names[] = {"it's", "$(touch pwned)", "`touch pwned`", "a;touch pwned", "日本 語 *"};
    for (const std::string& name : names) {
        ASSERT_TRUE(ZQShellScript::CanCarry(name));
        // The printf command to /dev/null tests the quoting in a second spot without output; the
        // echo appends each name to names.txt in the working folder.
        script.AddCommand("printf '[%s]\\n' " + ZQShellScript::Quote(name) + " > /dev/null; echo " +
                          ZQShellScript::Quote(name) + " >> names.txt");
    }
    ASSERT_TRUE(script.Finish());
    const std::string text = ReadHost(host);
    EXPECT_TRUE(text.starts_with("#!/bin/sh\n"));
    EXPECT_NE(text.find("終了するにはスペースキーを押してください"), std::string::npos);

    const std::string shown = RunWithSh(host, tree.Host("work"));
    // By the time sh returns, the script has removed its own file.
    EXPECT_FALSE(fs::exists(host)) << "deletes itself";
    // No pwned file means no name was run as a command.
    EXPECT_FALSE(tree.Exists("work/pwned"));
    EXPECT_EQ(tree.Read("work/names.txt"), "it's\n$(touch pwned)\n`touch pwned`\na;touch pwned\n日本 語 *\n");
    // Each command is shown before it runs.
    EXPECT_NE(shown.find("echo 'it'\\''s' >> names.txt"), std::string::npos) << shown;
}

TEST(ZQShellScriptTest, ALineBreakCannotBeCarriedAndAnUnfinishedScriptGoes)
{
    EXPECT_FALSE(ZQShellScript::CanCarry("a\nb"));
    EXPECT_FALSE(ZQShellScript::CanCarry("a\rb"));
    std::string host;
    {
        ZQShellScript script;
        ASSERT_TRUE(script.Create());
        host = plat::ToHost(script.GetPath().GetText());
        ASSERT_TRUE(fs::exists(host));
        script.AddCommand("true");
    }
    EXPECT_FALSE(fs::exists(host));
    ZQShellScript discarded;
    ASSERT_TRUE(discarded.Create());
    host = plat::ToHost(discarded.GetPath().GetText());
    // Discard removes the file at once, and Finish on it then fails.
    discarded.Discard();
    EXPECT_FALSE(fs::exists(host));
    EXPECT_FALSE(discarded.Finish());
}

TEST(ZQShellScriptTest, TheScriptRunsInTheTerminalTheEnvironmentFileNames)
{
    ZQTempTree tree({"work/"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    ZQFakeProgram terminal("zqy-terminal", false);
    tree.Add("EnvVar.txt", "TERMINAL=" + terminal.Folder() + "/zqy-terminal\n");
    const ZQPath oldEnvFile = ZQOptions::EnvFileName.Get();
    ZQOptions::EnvFileName.Set(ZQPath("T:\\EnvVar.txt"));
    // TERMINAL from the environment file names the fake terminal, which gets -e sh and the
    // script's host path and starts in the given working directory.
    ASSERT_TRUE(RunScriptInTerminal("T:\\QVX1.sh", "T:\\work"));
    ZQOptions::EnvFileName.Set(oldEnvFile);
    std::optional<std::vector<std::string>> got = terminal.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<std::string>{"-e", "sh", tree.Host("QVX1.sh")}));
    EXPECT_EQ(terminal.WorkingDirectory(), fs::canonical(tree.Host("work")).string());
}

}  // namespace
