/*
 * Checks, one table row at a time, which pane calls ParseStartupCommandLine makes for a command
 * line, a current pane and the current-directory option. RecordingPanes turns each call into a
 * line of text and tracks the active pane, so the parser reads back what it set. Each row compares
 * those lines in order. Drive T: is mapped onto a temporary tree holding A, B, C and Cur, so every
 * folder given exists.
 */
#include "app/core/ZQStartupFolders.h"

#include "app/core/ZQCommandLine.h"
#include "app/core/ZQStartupPanes.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingPanes final : public ZQStartupPanes {
public:
    explicit RecordingPanes(int current) : m_current(current) {}

    void RestorePane(int pane) override { calls.push_back("restore " + std::to_string(pane)); }
    // Answers the pane last set through SetActivePaneIndex, starting from the row's current pane.
    int GetActivePaneIndex() override { return m_current; }
    void ChangeFolderOfCurrentTab(int pane, const ZQPath& folder) override
    {
        calls.push_back("folder " + std::to_string(pane) + " " + folder.GetText());
    }
    void SetActivePaneIndex(int pane) override
    {
        m_current = pane;
        calls.push_back("active " + std::to_string(pane));
    }
    void NewTabWithFolder(int pane, const ZQPath& folder) override
    {
        calls.push_back("tab " + std::to_string(pane) + " " + folder.GetText());
    }

    std::vector<std::string> calls;

private:
    int m_current;
};

class ZQStartupFoldersTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{"A/", "B/", "C/", "Cur/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQStartupFoldersTest, OpensTheFoldersOfTheCommandLineInOrder)
{
    struct Row {
        const char* why;
        std::vector<std::string> args;
        int currentPane;
        bool useCurrentDir;
        std::vector<std::string> calls;
    };
    // Both panes are restored before any folder, whatever the arguments, so every row's expected
    // calls start with these two.
    const std::vector<std::string> restore = {"restore 0", "restore 1"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = restore;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // /D1= and /D2= name panes 0 and 1, and /D= the current pane. When /D= and /D1= both land on
    // pane 0, only /D= is applied. In these rows pane 0's folder comes before pane 1's whatever
    // the argument order, so pane 1 ends active, and new tabs follow all folder changes.
    const Row rows[] = {
        {"nothing given", {}, 0, false, with({})},
        {"/D= goes to the current pane", {"/D=T:\\A"}, 1, false, with({"folder 1 T:\\A", "active 1"})},
        {"/D= beats /D1= in pane 0", {"/D1=T:\\A", "/D=T:\\B"}, 0, false, with({"folder 0 T:\\B", "active 0"})},
        {"/D= leaves the other pane's switch", {"/D1=T:\\A", "/D=T:\\B"}, 1, false,
         with({"folder 0 T:\\A", "active 0", "folder 1 T:\\B", "active 1"})},
        {"both panes: pane 1 ends current", {"/D2=T:\\B", "/D1=T:\\A"}, 0, false,
         with({"folder 0 T:\\A", "active 0", "folder 1 T:\\B", "active 1"})},
        {"new tabs after the folders", {"/NT2=T:\\C", "/NT=T:\\A", "/D2=T:\\B"}, 0, false,
         with({"folder 1 T:\\B", "active 1", "tab 0 T:\\A", "tab 1 T:\\C"})},
        {"current directory replaces /D=", {"/D=T:\\A"}, 1, true, with({"folder 1 T:\\Cur", "active 1"})},
        {"current directory without /D=", {}, 0, true, with({"folder 0 T:\\Cur", "active 0"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        RecordingPanes panes(row.currentPane);
        // The last argument is the current directory; with useCurrentDir set, it takes the place
        // of /D= in the current pane.
        ParseStartupCommandLine(ZQCommandLine(row.args), panes, row.useCurrentDir, "T:\\Cur");
        EXPECT_EQ(panes.calls, row.calls);
    }
}

}  // namespace
