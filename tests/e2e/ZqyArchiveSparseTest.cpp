// A sparse member of a TAR, made by GNU tar from a file of 3 MiB that holds
// "MIDDLE" at 1 MiB and "END" at 2 MiB and nothing else, extracted with
// Shift+U into the other pane: the file comes out with its length and
// every byte where the archive puts it.

#include "tests/e2e/ZQE2ETest.h"

#include "tests/archivers/LibarchiveFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1 << 20;

class ZqyArchiveSparseTest : public ZQE2ETest {};

TEST_F(ZqyArchiveSparseTest, ShiftUGivesASparseMemberItsLengthAndItsBytesWhereTheyBelong)
{
    ZQE2ESession s({"left/", "right/"});
    std::string original;
    ASSERT_NO_FATAL_FAILURE(original = zqarctest::WriteSparseTarWithGnuTar(s.Host("make"), s.Host("left/sp.tar"), "gnu"));
    ASSERT_TRUE(StartOnLeftAndRight(s));

    // "..", "sp.tar": Shift+U extracts it into the other pane's folder.
    s.Key("Home");
    s.Key("Down");
    s.Key("shift+u");
    const std::string extracted = s.Host("right/sparse.bin");
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(extracted) == original; }, "the sparse member extracted whole"));
    ASSERT_TRUE(s.WaitUntilStill(s.PaneTitle("left")));
    s.Save(s.Shot(), "sparse-extracted");
    EXPECT_EQ(fs::file_size(extracted), 3 * kMiB);
    ASSERT_TRUE(s.Quit());
}

}  // namespace
