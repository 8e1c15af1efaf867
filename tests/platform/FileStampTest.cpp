/*
 * Checks that GetFileStamp gives the same stamp through a link as for its target. A file rewritten
 * in place, with its old length and write time restored, must still get a different stamp, so the
 * comparison takes in more than identity, size and write time. A folder and a missing name are
 * refused, each with its own error.
 */
#include "platform/FileStamp.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(FileStampTest, AFileWrittenOverInPlaceWithItsOldLengthAndDateIsAnotherStamp)
{
    ZQTempTree tree({"d/"});
    tree.Add("d/a.arc", "old!");
    fs::create_symlink("a.arc", tree.Host("d/link.arc"));
    const std::string path = plat::FromHost(tree.Host("d/a.arc"));
    plat::FileStamp before;
    ASSERT_TRUE(plat::GetFileStamp(path, &before));
    EXPECT_EQ(before.size, 4u);
    plat::FileStamp linked;
    ASSERT_TRUE(plat::GetFileStamp(plat::FromHost(tree.Host("d/link.arc")), &linked));
    EXPECT_EQ(linked, before);

    // cp -p of another file of the same length onto it.
    const fs::file_time_type written = fs::last_write_time(tree.Host("d/a.arc"));
    // Lets the clock move on so the overwrite happens later than the original write, even though
    // the write time is set back afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(tree.Host("d/a.arc"), std::ios::binary | std::ios::trunc) << "new!";
    fs::last_write_time(tree.Host("d/a.arc"), written);
    plat::FileStamp after;
    ASSERT_TRUE(plat::GetFileStamp(path, &after));
    EXPECT_EQ(after.identity, before.identity);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.writeTime, before.writeTime);
    EXPECT_NE(after, before);

    EXPECT_FALSE(plat::GetFileStamp(plat::FromHost(tree.Host("d")), &after));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(plat::GetFileStamp(plat::FromHost(tree.Host("d/none")), &after));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
}

}  // namespace
