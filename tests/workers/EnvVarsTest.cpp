/*
 * Tests for EnvVars, which starts from the process environment, applies a file of NAME=value
 * lines, expands %NAME% references and exposes the result as a block of NAME=value entries. SetUp
 * fixes a few ZQY_ variables so the expected values do not depend on the caller's environment.
 * Apply builds a fresh EnvVars for each row: it loads the process environment first and the file
 * second, so a file line can build on an inherited value. The rows are tables, and SCOPED_TRACE
 * names the row that failed.
 */
#include "workers/EnvVars.h"

#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class EnvVarsTest : public testing::Test {
protected:
    // ZQY_NEW and ZQY_UNKNOWN are cleared so that rows expecting "" or an unexpanded %ZQY_UNKNOWN%
    // hold whatever the shell exported.
    void SetUp() override
    {
        ::setenv("ZQY_X", "A", 1);
        ::setenv("ZQY_GONE", "still here", 1);
        ::unsetenv("ZQY_NEW");
        ::unsetenv("ZQY_UNKNOWN");
    }
    void TearDown() override
    {
        ::unsetenv("ZQY_X");
        ::unsetenv("ZQY_GONE");
    }

    /// The process environment with a file of `lines` applied.
    EnvVars Apply(const std::string& lines)
    {
        // The process environment is loaded before the file, so %ZQY_X% in a line resolves to the
        // inherited "A".
        m_tree.Add("EnvVar.txt", lines);
        EnvVars variables;
        variables.LoadProcessEnvironment();
        variables.LoadFile(plat::FromHost(m_tree.Host("EnvVar.txt")));
        return variables;
    }

    ZQTempTree m_tree;
};

TEST_F(EnvVarsTest, FileLinesApplyInOrderAndBuildOnEachOther)
{
    struct Row {
        const char* what;
        std::string file;
        std::string name;
        std::string value;
    };
    // Worked row: with ZQY_X=A inherited, the line ZQY_X=%ZQY_X%;C:\Tools gives "A;C:\Tools".
    const Row rows[] = {
        {"extends the process's value", "ZQY_X=%ZQY_X%;C:\\Tools\n", "ZQY_X", "A;C:\\Tools"},
        {"builds on an earlier line", "ZQY_NEW=one\nZQY_NEW=%ZQY_NEW%:two\n", "ZQY_NEW", "one:two"},
        {"an empty value removes", "ZQY_GONE=\n", "ZQY_GONE", ""},
        {"blanks around name and value go", "  ZQY_NEW  =  v w  \r\n", "ZQY_NEW", "v w"},
        {"comments, empty lines and lines without =", "#ZQY_NEW=no\n\nZQY_NEW no\n", "ZQY_NEW", ""},
        {"a doubled percent sign is one", "ZQY_NEW=100%%\n", "ZQY_NEW", "100%"},
        {"an unknown variable stays", "ZQY_NEW=%ZQY_UNKNOWN%x\n", "ZQY_NEW", "%ZQY_UNKNOWN%x"},
        {"names ignore case", "zqy_x=lower\n", "ZQY_X", "lower"},
        {"the first = splits", "ZQY_NEW=a=b\n", "ZQY_NEW", "a=b"},
        {"a line without line end", "ZQY_NEW=last", "ZQY_NEW", "last"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A name that was removed or never set is expected to read back as "".
        EXPECT_EQ(Apply(row.file).Get(row.name), row.value);
    }
}

// When a file line names an existing variable in another case, the existing spelling is kept. A
// single entry is updated, not a second one added, and Set follows the same rule.
TEST_F(EnvVarsTest, ANameKeepsItsSpellingAndTheBlockListsEachVariableOnce)
{
    EnvVars variables = Apply("zqy_x=B\nZQY_NEW=%zqy_x%\n");
    const std::vector<std::string>& block = variables.GetBlock();
    EXPECT_EQ(std::count(block.begin(), block.end(), "ZQY_X=B"), 1);
    EXPECT_EQ(std::count(block.begin(), block.end(), "ZQY_NEW=B"), 1);
    EXPECT_EQ(std::count_if(block.begin(), block.end(), [](const std::string& e) { return e.starts_with("zqy_x="); }),
              0);
    variables.Set("Zqy_New", "C");
    EXPECT_EQ(std::count(variables.GetBlock().begin(), variables.GetBlock().end(), "ZQY_NEW=C"), 1);
}

// Inherited names that differ only in case are kept as two variables. A line spelled exactly like
// one of them touches only that one, and any other spelling touches both.
TEST_F(EnvVarsTest, InheritedNamesThatDifferInCaseStayApart)
{
    ::setenv("zqy_proxy", "A", 1);
    ::setenv("ZQY_PROXY", "B", 1);
    struct Row {
        const char* what;
        std::string file;
        // Each row lists the entries in the order the block is expected to hold them.
        std::vector<std::string> entries;  // the block's entries for the two names, in its order
    };
    const Row rows[] = {
        {"both are inherited as they are", "", {"ZQY_PROXY=B", "zqy_proxy=A"}},
        {"a line of exactly one name changes that one", "zqy_proxy=C\n", {"ZQY_PROXY=B", "zqy_proxy=C"}},
        {"a line of another spelling changes both", "Zqy_Proxy=D\n", {"ZQY_PROXY=D", "zqy_proxy=D"}},
        {"an exact empty line removes that one", "ZQY_PROXY=\n", {"zqy_proxy=A"}},
        {"an empty line of another spelling removes both", "Zqy_Proxy=\n", {}},
        {"a value refers to the one of its exact name", "ZQY_PROXY=%zqy_proxy%%ZQY_PROXY%\n", {"ZQY_PROXY=AB", "zqy_proxy=A"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EnvVars variables = Apply(row.file);
        std::vector<std::string> entries;
        for (const std::string& entry : variables.GetBlock()) {
            // Only the three spellings used by the rows are kept, so the other inherited variables
            // do not affect the comparison.
            if (entry.starts_with("ZQY_PROXY=") || entry.starts_with("zqy_proxy=") || entry.starts_with("Zqy_Proxy="))
                entries.push_back(entry);
        }
        EXPECT_EQ(entries, row.entries);
    }
    ::unsetenv("zqy_proxy");
    ::unsetenv("ZQY_PROXY");
}

// A missing file and an empty path must both leave the block equal to the snapshot taken right
// after loading the process environment.
TEST_F(EnvVarsTest, AMissingOrUnreadableFileChangesNothing)
{
    EnvVars variables;
    variables.LoadProcessEnvironment();
    const std::vector<std::string> before = variables.GetBlock();
    variables.LoadFile(plat::FromHost(m_tree.Host("missing.txt")));
    variables.LoadFile("");
    EXPECT_EQ(variables.GetBlock(), before);
}

TEST_F(EnvVarsTest, AShiftJisFileIsRead)
{
    // "ZQY_NEW=日本" in Shift_JIS.
    EXPECT_EQ(Apply("ZQY_NEW=\x93\xfa\x96\x7b\n").Get("ZQY_NEW"), "日本");
}

// Expand matches names regardless of case, replaces every reference, does not rescan inserted
// text, turns %% into % and leaves an unmatched % alone.
TEST_F(EnvVarsTest, ExpandReplacesEveryOccurrenceAndLeavesTheUnknown)
{
    EnvVars variables;
    variables.Set("A", "x");
    variables.Set("B", "%A%");
    // The rows expect a variable set to "" to count as unknown, so %EMPTY% is left in the text.
    variables.Set("EMPTY", "");
    struct Row {
        std::string text;
        std::string expanded;
    };
    const Row rows[] = {
        {"%A%-%a%-%A%", "x-x-x"},
        {"%B%", "%A%"},  // an inserted value is not scanned again
        {"%EMPTY%%A%", "%EMPTY%x"},
        {"%NOPE% %A%", "%NOPE% x"},
        {"50%% of %A%", "50% of x"},
        {"%", "%"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(variables.Expand(row.text), row.expanded);
    }
}

}  // namespace
