/*
 * Exercises ZQMappedFile on a temporary folder mapped to drive T. The view holds exactly the
 * file's bytes, and Close resets the view and size and can be repeated. Empty, missing and
 * directory paths give no view. An open view keeps its bytes after the file is truncated or
 * deleted.
 */
#include "common/ZQMappedFile.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ZQMappedFileTest, OpensWholeFilesOnly)
{
    ZQTempTree tree({"empty.txt", "dir/"});
    tree.Add("text.txt", "line 1\r\nline 2\r\n");
    ZQScopedDrives drives({{'T', tree.Root()}});
    ZQMappedFile file;
    const char* view = file.Open("T:\\text.txt");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, file.GetSize()), "line 1\r\nline 2\r\n");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetView(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_TRUE(file.Close());

    for (const char* path : {"T:\\empty.txt", "T:\\missing.txt", "T:\\dir"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(file.Open(path), nullptr);
        EXPECT_EQ(file.GetSize(), 0u);
    }
}

TEST(ZQMappedFileTest, ViewOutlivesTheFileBeingCutShortOrRemoved)
{
    const std::string contents(100000, 'z');
    ZQTempTree tree({});
    tree.Add("big.txt", contents);
    ZQScopedDrives drives({{'T', tree.Root()}});
    ZQMappedFile file;
    const char* view = file.Open("T:\\big.txt");
    ASSERT_NE(view, nullptr);
    // Truncating to 10 bytes does not shrink what the mapping reports: GetSize still gives 100000
    // and every byte still reads as z.
    fs::resize_file(tree.Host("big.txt"), 10);
    EXPECT_EQ(std::string(view, file.GetSize()), contents);
    fs::remove(tree.Host("big.txt"));
    EXPECT_EQ(view[contents.size() - 1], 'z');
}

}  // namespace
