#include "common/ZQTypedPath.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZQTypedPathTest, HostPathsBecomeProgramPathsAndTheRestStaysAsTyped)
{
    ZQPrivateHome home;
    ZQTempTree tree({"a b/", "home/"});
    ZQScopedDrives drives({{'T', tree.Root()}, {'H', home.Home()}});
    struct Row {
        std::string typed;
        std::string expected;
    };
    const Row rows[] = {
        {tree.Root() + "/a b", "T:\\a b"},
        {tree.Root() + "/a b/", "T:\\a b\\"},
        {tree.Root(), "T:\\"},
        {"~", "H:\\"},
        {"~/", "H:\\"},
        {"~/docs/x", "H:\\docs\\x"},
        {"/", "C:\\"},
        // The program's own grammar, servers in either spelling and names
        // that only start with a tilde are left alone.
        {"T:\\a b", "T:\\a b"},
        {"C:/x/y", "C:/x/y"},
        {"//server/share", "//server/share"},
        {"/\\server", "/\\server"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"~x", "~x"},
        {"sub\\dir", "sub\\dir"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(ZQTypedPath::ToProgram(row.typed), row.expected);
    }
    EXPECT_TRUE(ZQTypedPath::IsHostPath("/x"));
    EXPECT_TRUE(ZQTypedPath::IsHostPath("~"));
    EXPECT_FALSE(ZQTypedPath::IsHostPath("~x"));
    EXPECT_FALSE(ZQTypedPath::IsHostPath("//x"));
}

TEST(ZQTypedPathTest, AHostPathNoDriveHoldsGivesNothing)
{
    ZQTempTree tree({"x/"});
    // With C: named elsewhere the host root belongs to no drive.
    ZQScopedDrives drives({{'C', tree.Root() + "/x"}});
    EXPECT_EQ(ZQTypedPath::ToProgram("/usr"), "");
    EXPECT_EQ(ZQTypedPath::ToProgram(tree.Root() + "/x/y"), "C:\\y");
    // Read back from settings, such a folder stays as it was stored.
    EXPECT_EQ(ZQTypedPath::FromStored("/usr"), "/usr");
    EXPECT_EQ(ZQTypedPath::FromStored(tree.Root() + "/x/y"), "C:\\y");
    EXPECT_EQ(ZQTypedPath::FromStored("C:\\y"), "C:\\y");
    EXPECT_EQ(ZQTypedPath::FromStored("C:y"), "C:y");
}

}  // namespace
