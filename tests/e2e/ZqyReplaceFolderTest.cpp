// Replacing a folder in a real window: C or M onto a folder of the same
// name that is a link to another folder, with "delete the destination
// folder first" chosen in the question, removes the link alone. The folder
// it led to keeps every file, and the folder copied or moved takes the
// link's place.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZqyReplaceFolderTest : public ZQE2ETest {};

TEST_F(ZqyReplaceFolderTest, DeleteFirstRemovesALinkAndLeavesWhatItLedTo)
{
    struct Row {
        const char* key;
        bool move;
    };
    for (const Row& row : {Row{"c", false}, Row{"m", true}}) {
        SCOPED_TRACE(row.key);
        ZQE2ESession s({"left/Y/y.txt", "right/", "important/imp.txt", "important/deep/d.txt"});
        fs::create_directory_symlink("../important", s.Host("right/Y"));
        ASSERT_TRUE(StartOnLeftAndRight(s));

        // "..", then "Y".
        const ZQE2EImage before = s.Shot();
        s.Key("Down");
        ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the cursor on Y"));
        s.Key(row.key);
        const std::string question = "同名のディレクトリが存在します";
        ASSERT_TRUE(s.WaitForWindow(question));
        ASSERT_TRUE(s.WaitUntilStill(question));
        const ZQE2EImage asked = s.ShotOf(question);
        // コピー先ディレクトリを 消してからコピー(&D), or 移動先ﾃﾞｨﾚｸﾄﾘを、消してから移動(&D).
        s.Key("alt+d");
        ASSERT_TRUE(s.WaitFor([&] { return s.ShotOf(question) != asked; }, "delete first chosen"));
        ASSERT_TRUE(s.WaitUntilStill(question));
        s.Key("Return");

        ASSERT_TRUE(s.WaitFor(
            [&] {
                return !fs::is_symlink(s.Host("right/Y")) && s.Exists("right/Y/y.txt") &&
                       s.Exists("left/Y") != row.move;
            },
            "the folder in the link's place"));
        ASSERT_TRUE(s.WaitForNoWindow(question));
        EXPECT_TRUE(s.Exists("important/imp.txt"));
        EXPECT_TRUE(s.Exists("important/deep/d.txt"));
        EXPECT_FALSE(s.Exists("important/y.txt"));
        EXPECT_TRUE(s.Quit());
    }
}

}  // namespace
