/*
 * Runs real programs through RunProcess and checks what lands in the out-parameters: the combined
 * stdout and stderr, cut to the byte limit, and the exit code. A missing program and an empty
 * argument vector must both fail and set the matching last error.
 */
#include "platform/ProcessRun.h"

#include "platform/LastError.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(ProcessRunTest, WaitsForTheProgramAndKeepsItsOutputAndExitCode)
{
    struct Case {
        std::vector<std::string> argv;
        std::size_t limit;
        std::string output;
        DWORD exitCode;
    };
    // The third case prints 100000 bytes but the limit of 10 keeps only the first ten. The last
    // case kills its own shell with signal 9, which is reported as 128 + 9 with no output.
    const Case cases[] = {
        {{"sh", "-c", "echo out; echo err >&2; exit 3"}, 100, "out\nerr\n", 3},
        {{"printf", "%s", "a b; $(x)"}, 100, "a b; $(x)", 0},  // arguments reach it as they are
        {{"sh", "-c", "head -c 100000 /dev/zero | tr '\\0' x"}, 10, "xxxxxxxxxx", 0},
        {{"sh", "-c", "kill -9 $$"}, 100, "", 128 + 9},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.argv.back());
        // Both outputs start with values no case expects, so a call that left them untouched would
        // show up.
        std::string output = "stale";
        DWORD exitCode = 99;
        ASSERT_TRUE(RunProcess(test.argv, test.limit, &output, &exitCode));
        EXPECT_EQ(output, test.output);
        EXPECT_EQ(exitCode, test.exitCode);
    }
    std::string output;
    DWORD exitCode = 0;
    EXPECT_FALSE(RunProcess({"zqy-no-such-program"}, 10, &output, &exitCode));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(RunProcess({}, 10, &output, &exitCode));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
