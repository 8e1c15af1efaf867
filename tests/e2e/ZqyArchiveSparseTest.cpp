// A sparse member of a TAR, made by GNU tar from a file of 3 MiB that holds
// "MIDDLE" at 1 MiB and "END" at 2 MiB and nothing else, extracted with
// Shift+U into the other pane: the file comes out with its length and
// every byte where the archive puts it.

#include "tests/e2e/ZQE2ETest.h"

#include "platform/ProcessRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1 << 20;

class ZqyArchiveSparseTest : public ZQE2ETest {};

TEST_F(ZqyArchiveSparseTest, ShiftUGivesASparseMemberItsLengthAndItsBytesWhereTheyBelong)
{
    ZQE2ESession s({"left/", "right/", "make/"});
    std::string original(3 * kMiB, '\0');
    original.replace(kMiB, 6, "MIDDLE");
    original.replace(2 * kMiB, 3, "END");
    {
        std::ofstream file(s.Host("make/sparse.bin"), std::ios::binary);
        file.seekp(static_cast<std::streamoff>(kMiB));
        file << "MIDDLE";
        file.seekp(static_cast<std::streamoff>(2 * kMiB));
        file << "END";
    }
    fs::resize_file(s.Host("make/sparse.bin"), 3 * kMiB);
    std::string output;
    plat::DWORD exit = 1;
    ASSERT_TRUE(plat::RunProcess({"tar", "-S", "--format=gnu", "-C", s.Host("make"), "-cf", s.Host("left/sp.tar"),
                                  "sparse.bin"},
                                 4096, &output, &exit));
    ASSERT_EQ(exit, 0u) << output;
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
