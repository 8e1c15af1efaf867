#include "platform/FileLockApi.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

using namespace plat;

namespace {

/// The file at host path `hostPath` in program grammar.
std::string Program(const std::string& hostPath)
{
    return FromHost(hostPath);
}

}  // namespace

// One holder at a time, whichever name reaches the file: another waits its
// time out and is told so; once the holder lets go the lock is free again,
// also for a file that does not exist yet.
TEST(FileLockApiTest, OneHolderAtATimeForEveryNameOfTheFile)
{
    ZQTempTree tree({"trays/a.ftr", "links/"});
    std::filesystem::create_symlink(tree.Host("trays/a.ftr"), tree.Host("links/a.ftr"));

    HANDLE held = LockFileForChange(Program(tree.Host("trays/a.ftr")), 0);
    ASSERT_NE(held, nullptr);
    for (const char* other : {"trays/a.ftr", "links/a.ftr", "trays/new.ftr"}) {
        SCOPED_TRACE(other);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LockFileForChange(Program(tree.Host(other)), 50), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    }
    // A file elsewhere has a lock of its own.
    HANDLE elsewhere = LockFileForChange(Program(tree.Host("links/b.ftr")), 0);
    EXPECT_NE(elsewhere, nullptr);
    EXPECT_TRUE(CloseHandle(elsewhere));

    EXPECT_TRUE(CloseHandle(held));
    HANDLE again = LockFileForChange(Program(tree.Host("trays/new.ftr")), 0);
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_FALSE(tree.Exists("trays/new.ftr"));

    EXPECT_EQ(LockFileForChange(Program(tree.Host("missing/a.ftr")), 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}
