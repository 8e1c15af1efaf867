// A ZIP whose member path is longer than an archiver library's find record
// opens as a folder like any other: Enter shows its members, and the long
// one, copied to the other pane, lands on disk under its own path.

#include "tests/e2e/ZQE2ETest.h"

#include "tests/archivers/DeepPaths.h"
#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZqyArchiveNamesTest : public ZQE2ETest {};

TEST_F(ZqyArchiveNamesTest, AZipWithAMemberPathLongerThanTheFindRecordOpensAndGivesItOut)
{
    ZQE2ESession s({"left/", "right/"});
    const std::string& deep = zqarctest::kPath562;
    ASSERT_TRUE(MakeTestArchive(s.Host("left/long.zip"), "zip", {{"good.txt", "good"}, {deep, "five six two"}}));
    ASSERT_TRUE(OpenArchive(s, "long.zip"));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("left/long.zip")));
    s.Save(s.Shot(), "long-member-listed");

    // "..", "good.txt", the two folders of the long path, then its file.
    s.Key("End");
    s.Key("c");
    const std::string copied = s.Host("right/" + deep);
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(copied) == "five six two"; }, "the long member copied out"));
    ASSERT_TRUE(s.Quit());
}

}  // namespace
