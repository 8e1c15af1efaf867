// The built-in viewer shows a large text file's lines where the file lies;
// another program then cuts the file short while it is shown. Moving about
// the vanished lines, preparing the file again and closing the viewer must
// all go on as usual: the program never faults.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class ZqyViewerFileCutShortTest : public ZQE2ETest {};

TEST_F(ZqyViewerFileCutShortTest, TheViewerGoesOnWhenAnotherProgramCutsTheFileShort)
{
    ZQE2ESession s({"docs/"});
    {
        std::ofstream out(s.Host("docs/big.txt"), std::ios::binary);
        for (int line = 1; line <= 50000; ++line)
            out << "line " << line << " of a text that another program cuts short\n";
    }
    s.UseTheStandardViewerFor("txt");
    ASSERT_TRUE(s.StartInBothPanes("docs"));

    s.Key("End");
    s.Key("v");
    std::string title = s.WaitForViewer("big.txt");
    ASSERT_FALSE(title.empty());
    // The title counts the lines read so far; until all are read the end
    // is the last line read.
    ASSERT_TRUE(s.WaitFor([&] { return s.TitleStartingWith("big.txt - ").find("/5000") != std::string::npos; },
                          "the whole file read"));
    s.Key("ctrl+End");
    ASSERT_FALSE((title = s.WaitForTitleStartingWith("big.txt - 5000", "the cursor on the last lines")).empty());
    ASSERT_TRUE(s.WaitUntilStill(title));
    s.Save(s.ShotOf(title), "viewer-before-the-cut");

    fs::resize_file(s.Host("docs/big.txt"), 0);
    // Every page shown now reads lines whose bytes the file no longer has.
    s.Key("ctrl+Home");
    s.Key("Next");
    s.Key("Next");
    ASSERT_FALSE((title = s.WaitForTitleStartingWith("big.txt -    ", "the cursor on a page shown for the first time")).empty());
    ASSERT_TRUE(s.WaitUntilStill(title));
    s.Save(s.ShotOf(title), "viewer-lines-the-file-no-longer-has");
    s.Key("ctrl+End");
    ASSERT_FALSE((title = s.WaitForTitleStartingWith("big.txt - 5000", "the cursor back on the last lines")).empty());
    ASSERT_TRUE(s.WaitUntilStill(title));
    s.Save(s.ShotOf(title), "viewer-after-the-cut");

    // Another decoding prepares the file again: it is empty now.
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return !(title = s.TitleStartingWith("big.txt - ")).empty() &&
                                       title.ends_with("decode as SJIS"); },
                          "the file prepared again"));
    EXPECT_NE(title.find(" -     1/    0 "), std::string::npos) << "the cursor back within the text: " << title;

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForViewerClosed("big.txt"));
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));
}

}  // namespace
