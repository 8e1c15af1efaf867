/*
 * Tests ZQHistoryExec, the command history kept in history_exec.xml under page 1, where items are
 * commands with their working folders, newest first. It covers a round trip with quotes, markup
 * and non-ASCII text, host-path folders read back in drive form, the page's max limit dropping the
 * oldest items, and refusal to add or clear once page 1 is deleted.
 */
#include "filelist/ZQHistoryExec.h"

#include "tests/filelist/ZQSettingsFolderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQHistoryExecTest : public ZQSettingsFolderTest {
protected:
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        std::string command;
        std::string directory;
        // Reads until ReadItem returns false at the first index past the end.
        for (int i = 0; history.ReadItem(i, command, directory); ++i)
            commands.push_back(command);
        return commands;
    }

    ZQHistoryExec history;
};

}  // namespace

TEST_F(ZQHistoryExecTest, NewestFirstWithTheirFolders)
{
    ASSERT_TRUE(history.Load());
    ASSERT_TRUE(history.AddItem("make", "C:\\src"));
    // AddCommand joins program and arguments with one space into a single command.
    ASSERT_TRUE(history.AddCommand("grep", "-r \"a b\" <x>", "C:\\日本"));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"grep -r \"a b\" <x>", "make"}));
    std::string command;
    std::string directory;
    ASSERT_TRUE(history.ReadItem(0, command, directory));
    EXPECT_EQ(directory, "C:\\日本");
    // Index 2 is past the two items, so ReadItem returns false.
    EXPECT_FALSE(history.ReadItem(2, command, directory));

    ASSERT_TRUE(history.Save());
    ZQHistoryExec again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetItemCount(), 2);
    ASSERT_TRUE(again.ReadItem(0, command, directory));
    EXPECT_EQ(command, "grep -r \"a b\" <x>");
}

// A working folder typed as a host path was once kept as typed.
TEST_F(ZQHistoryExecTest, AFolderStoredAsAHostPathIsReadInTheProgramsForm)
{
    Write("history_exec.xml",
          "<history><page no=\"1\"><item cmd=\"make\" dir=\"" + tree.Host("src") + "\"/></page></history>");
    ASSERT_TRUE(history.Load());
    std::string command;
    std::string directory;
    ASSERT_TRUE(history.ReadItem(0, command, directory));
    EXPECT_EQ(directory, "T:\\src");
}

TEST_F(ZQHistoryExecTest, ThePageLimitDropsTheOldest)
{
    struct Row {
        const char* max;
        int limit;
    };
    // Both an empty max and "0" give a limit of 120, while "5" gives 5.
    for (const Row& row : {Row{"", 120}, Row{"5", 5}, Row{"0", 120}}) {
        SCOPED_TRACE(row.max);
        Write("history_exec.xml", std::string("<history><page no=\"1\" max=\"") + row.max + "\"/></history>");
        ASSERT_TRUE(history.Load());
        // Adds limit+1 commands, so exactly one, cmd0, is dropped.
        for (int i = 0; i <= row.limit; ++i)
            ASSERT_TRUE(history.AddItem("cmd" + std::to_string(i), "C:\\"));
        EXPECT_EQ(history.GetItemCount(), row.limit);
        const std::vector<std::string> commands = Commands();
        EXPECT_EQ(commands.front(), "cmd" + std::to_string(row.limit));
        EXPECT_EQ(commands.back(), "cmd1") << "cmd0 was the oldest";
    }
}

TEST_F(ZQHistoryExecTest, WithoutPageOneNothingIsAdded)
{
    ASSERT_TRUE(history.Load());
    ASSERT_TRUE(history.DeletePage(1));
    // Once page 1 is deleted, AddItem and ClearItems both return false.
    EXPECT_FALSE(history.AddItem("x", "C:\\"));
    EXPECT_FALSE(history.ClearItems());
    EXPECT_EQ(history.GetItemCount(), 0);
}
