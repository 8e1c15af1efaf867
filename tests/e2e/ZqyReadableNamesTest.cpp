// Names and destinations as a user types and reads them, in a real window
// with the shipped key file: Shift+C's directory tree takes a typed host
// folder as the copy's destination, and host names holding ":" and "?"
// read as such in the title, the list and the path box and keep them through
// a rename and a typed path.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ZqyReadableNamesTest : public ZQE2ETest {};

TEST_F(ZqyReadableNamesTest, ShiftCTakesAHostFolderTypedIntoTheTreeDialog)
{
    ZQE2ESession s({"src/a.txt", "src/b.txt", "dest/"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("src")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\src - zq/y"));
    // "..", a.txt, b.txt: the cursor to a.txt, then copy it elsewhere.
    s.Key("Down");
    ASSERT_TRUE(s.WaitUntilStill("W:\\src - zq/y"));
    s.Key("shift+c");
    const std::string destination = "コピー先選択";
    ASSERT_TRUE(s.WaitForWindow(destination));
    ASSERT_TRUE(s.WaitUntilStill(destination));
    s.Save(s.ShotOf(destination), "copy-destination-at-start");
    // The tree has the keyboard; what is typed goes into the path box.
    s.Type(s.Host("dest"));
    ASSERT_TRUE(s.WaitUntilStill(destination));
    s.Save(s.ShotOf(destination), "copy-destination-typed");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("dest/a.txt"); }, "a.txt copied to the typed folder"));
    ASSERT_TRUE(s.WaitForNoWindow(destination));
    EXPECT_FALSE(s.Exists("dest/b.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.Host("src")), fs::directory_iterator()), 2);
}

TEST_F(ZqyReadableNamesTest, MappedCharactersReadInTheTitleAndTheListAndSurviveARename)
{
    ZQE2ESession s({"a:b?/x:y.txt"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("a:b?")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\a:b? - zq/y"));
    ASSERT_TRUE(s.WaitUntilStill("W:\\a:b? - zq/y"));

    // Renamed on disk to a name that differs in the mapped character only,
    // the line changes: each mapped character has a glyph of its own rather
    // than one box for all.
    const ZQE2EImage colon = ZQE2ESession::AboveBottom(s.Shot());
    fs::rename(s.Host("a:b?/x:y.txt"), s.Host("a:b?/x?y.txt"));
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::AboveBottom(s.Shot()) != colon; }, "x?y.txt drawn unlike x:y.txt"));
    ASSERT_TRUE(s.WaitUntilStill("W:\\a:b? - zq/y"));

    // The rename box shows the name as it reads; the extension replaced,
    // the rest of the name keeps its host characters.
    s.Key("Down");
    s.Key("F2");
    const std::string rename = "名前変更";
    ASSERT_TRUE(s.WaitForWindow(rename));
    ASSERT_TRUE(s.WaitUntilStill(rename));
    s.Save(s.ShotOf(rename), "rename-mapped-name");
    s.Key("End");
    for (int i = 0; i < 3; ++i)
        s.Key("BackSpace");
    s.Type("md");
    s.Key("Return");
    ASSERT_TRUE(s.WaitFor([&] { return s.Exists("a:b?/x?y.md"); }, "renamed to x?y.md"));
    EXPECT_FALSE(s.Exists("a:b?/x?y.txt"));

    // The path box shows the folder as it reads, and what is left of it is
    // still that folder: a sub-folder typed after it is reached.
    fs::create_directory(s.Host("a:b?/sub"));
    const ZQE2EImage panes = ZQE2ESession::AboveBottom(s.Shot());
    s.Key("alt+1");
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::AboveBottom(s.Shot()) != panes; }, "the path box's focus"));
    s.Key("End");
    s.Type("\\sub");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle("W:\\a:b?\\sub - zq/y"));
}

}  // namespace
