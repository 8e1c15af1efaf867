#include "vexfind/core/ZQSearchFolder.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Whatever the folder box holds, the search walks a full program path: a
// relative name or an empty box is taken from the folder the program was
// started in, so every match it writes names its file wherever the tray is
// read.
TEST(ZQSearchFolderTest, TheWalkedFolderIsAlwaysAFullPath)
{
    ZQTempTree tree{{"work/sub/", "work/.hidden/", "other/"}};
    ZQScopedDrives drives{{{'T', tree.Root()}, {'U', tree.Host("other")}}};
    struct Case {
        std::string typed;
        std::string walked;
    };
    const std::vector<Case> cases = {
        {"", "T:\\work"},
        {"sub", "T:\\work\\sub"},
        {"sub\\deeper", "T:\\work\\sub\\deeper"},
        {".\\sub", "T:\\work\\sub"},
        {"..\\other", "T:\\other"},
        {".hidden", "T:\\work\\.hidden"},
        {"\\other", "T:\\other"},
        {"T:\\other", "T:\\other"},
        {"T:", "T:\\work"},
        {"T:sub", "T:\\work\\sub"},
        {"U:", "U:\\"},
        {"U:x", "U:\\x"},
        {tree.Host("work/sub"), "T:\\work\\sub"},
        {"/usr", "C:\\usr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQSearchFolder::FromTyped(c.typed, "T:\\work"), c.walked) << c.typed;
    EXPECT_EQ(ZQSearchFolder::Resolve("", "T:\\work"), "");
}

}  // namespace
