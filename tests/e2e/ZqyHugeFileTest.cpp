// The built-in viewer on a large file: a search for a word the file does
// not hold runs for a while. Its caption says that it runs, the window
// goes on painting (the line count of the file still being read grows),
// and Escape stops the search and leaves the viewer open.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kRunning = "検索中… (Escで中止)";

class ZqyHugeFileTest : public ZQE2ETest {};

TEST_F(ZqyHugeFileTest, ASearchInALargeFileAnswersEscape)
{
    ZQE2ESession s({"docs/"});
    {
        std::ofstream out(s.Host("docs/huge.txt"), std::ios::binary);
        for (int line = 1; line <= 3000000; ++line)
            out << "line " << line << " of a large log that holds no such word\n";
    }
    s.UseTheStandardViewerFor("txt");
    ASSERT_TRUE(s.StartInBothPanes("docs"));

    s.Key("End");
    s.Key("v");
    ASSERT_FALSE(s.WaitForViewer("huge.txt").empty());
    s.Key("f");
    ASSERT_TRUE(s.WaitForWindow("文字列検索（下へ）"));
    s.Type("absent");
    s.Key("Return");

    std::string title;
    const auto searching = [&] {
        title = s.TitleStartingWith("huge.txt - ");
        return title.ends_with(kRunning);
    };
    ASSERT_TRUE(s.WaitFor(searching, "the search shown running"));
    const std::string first = title;
    // The window still answers: the count of lines read goes on.
    ASSERT_TRUE(s.WaitFor([&] { return searching() && title != first; }, "the caption of a running search changing"));
    s.Save(s.ShotOf(title), "viewer-while-searching");

    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor([&] { return !(title = s.TitleStartingWith("huge.txt - ")).empty() &&
                                       !title.ends_with(kRunning); },
                          "the search stopped, the viewer open"));
    EXPECT_TRUE(s.WaitForNoWindow("文字列の検索(前方/下へ)")) << "no question about searching from the top";

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForViewerClosed("huge.txt"));
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));
}

}  // namespace
