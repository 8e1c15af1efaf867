#include "workers/ZQLaunch.h"

#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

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
        ASSERT_EQ(command.size(), 2u);
        EXPECT_NE(command[1].front(), '-');
    }
}

TEST_F(ZQLaunchTest, RunOpensTheTargetDetachedAndReportsNothing)
{
    ZQScriptedUiService ui;
    ZQFakeProgram opener("xdg-open");
    ZQWorkThreadRef launch = (new ZQLaunch)->GetSelfRef();
    EXPECT_EQ(launch->GetName(), "");
    static_cast<ZQLaunch*>(launch.Get())->SetTarget("T:\\it's $(touch x); `y` *.txt");
    ASSERT_TRUE(launch->Start());
    ASSERT_TRUE(launch->StopAndWait());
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
    launch->SetTarget("Q:\\unmapped.txt");
    ZQWorkThreadRef owner = launch->GetSelfRef();
    ASSERT_TRUE(launch->Start());
    EXPECT_TRUE(owner->StopAndWait());
    EXPECT_FALSE(opener.WaitForArguments(200ms).has_value());
    EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
