// Archives from the File menu and the keys, in a real window: the marked
// files are compressed into a new LZH archive through the archive dialog,
// and the archive is extracted into the other pane's folder with Shift+U;
// the thread-information bar follows the compression while it runs and
// shows the extraction.

#include "tests/archivers/ArchiverTestData.h"
#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZqyArchiveCommandsTest : public ZQE2ETest {
protected:
    /// The thread-information bar: the top of the window's lower band.
    static ZQE2EImage ThreadBar(const ZQE2EImage& window) { return window.Crop(0, window.height - 60, 1000, 30); }

    /// Waits until the thread bar shows something else than `before` and
    /// answers whether the command's work was `finished` already then: a
    /// bar that follows the command changes while the work goes on.
    static std::optional<bool> BarChangedWhile(ZQE2ESession& s, const ZQE2EImage& before,
                                               const std::function<bool()>& finished, const std::string& what)
    {
        std::optional<bool> finishedThen;
        const bool changed = s.WaitFor(
            [&] {
                const bool done = finished();
                if (ThreadBar(s.Shot()) == before)
                    return false;
                finishedThen = done;
                return true;
            },
            what);
        return changed ? finishedThen : std::nullopt;
    }
};

TEST_F(ZqyArchiveCommandsTest, MarkedFilesGoIntoANewLzhThatExtractsInTheOtherPane)
{
    ZQE2ESession s({"left/sub/", "left/sub/inner.txt", "left/a.txt", "left/b.txt", "right/"});
    std::ofstream(s.Host("left/sub/big.txt"), std::ios::binary) << zqarctest::TextLike(1 << 20);
    ASSERT_TRUE(StartOnLeftAndRight(s));

    // "..", "sub", "a.txt", "b.txt": mark sub and a.txt.
    const ZQE2EImage unmarked = s.Shot();
    s.Key("Down");
    s.Key("space");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != unmarked; }, "marks shown"));

    // File menu, "書庫作成": the dialog proposes sub.lzh beside the files.
    const ZQE2EImage idle = ThreadBar(s.Shot());
    s.Key("alt+f");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("p");
    const std::string dialog = "書庫名の指定";
    ASSERT_TRUE(s.WaitForWindow(dialog));
    s.Key("Return");
    const auto archived = [&] { return s.Exists("left/sub.lzh"); };
    EXPECT_EQ(BarChangedWhile(s, idle, archived, "the compression on the thread bar"), false);
    ASSERT_TRUE(s.WaitFor(archived, "the archive made"));
    ASSERT_TRUE(s.WaitForNoWindow(dialog));
    s.Save(ThreadBar(s.Shot()), "thread-bar-after-compress");

    // Shift+U on the archive extracts it into the other pane's folder. The
    // files are shown by extension: "..", "sub", "sub.lzh", "a.txt", "b.txt".
    s.Key("F5");
    s.Key("Home");
    s.Key("Down");
    s.Key("Down");
    const ZQE2EImage beforeExtraction = ThreadBar(s.Shot());
    s.Key("shift+u");
    const std::string big = s.Host("right/sub/big.txt");
    const auto extracted = [&] {
        return s.Exists("right/sub/big.txt") && fs::file_size(big) == fs::file_size(s.Host("left/sub/big.txt"));
    };
    // Extracting is quick: the bar may catch up only once the files are there.
    EXPECT_TRUE(BarChangedWhile(s, beforeExtraction, extracted, "the extraction on the thread bar"));
    ASSERT_TRUE(s.WaitFor(extracted, "the archive extracted"));
    s.Save(ThreadBar(s.Shot()), "thread-bar-after-extract");
    EXPECT_EQ(s.ReadFile(s.Host("right/a.txt")), s.ReadFile(s.Host("left/a.txt")));
    EXPECT_EQ(s.ReadFile(s.Host("right/sub/inner.txt")), s.ReadFile(s.Host("left/sub/inner.txt")));
    EXPECT_EQ(s.ReadFile(big), s.ReadFile(s.Host("left/sub/big.txt")));
    EXPECT_FALSE(s.Exists("right/b.txt"));
}

}  // namespace
