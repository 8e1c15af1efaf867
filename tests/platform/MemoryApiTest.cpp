/*
 * Tests MapViewOfFile and UnmapViewOfFile on a file reached through drive T:, which is mapped onto
 * a temp tree. The fixture writes a file whose byte i is 'a' + i % 26, so any byte read from a
 * view can be checked against its offset. TearDown closes the handle. The tests cover reading and
 * unmapping, bad arguments, a file cut short under a live view, the kMaxFileViews limit and a bus
 * error raised outside any view.
 */
#include "platform/MemoryApi.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

using namespace plat;

class FileViewTest : public ::testing::Test {
protected:
    /// Opens a file of `size` bytes, each its offset's low letter.
    HANDLE OpenFile(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        m_tree.Add("file.txt", bytes);
        m_file = CreateFile("T:\\file.txt", GENERIC_READ, OPEN_EXISTING);
        return m_file;
    }

    void TearDown() override
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

TEST_F(FileViewTest, AViewShowsTheFileUntilItIsUnmapped)
{
    // 3 * 4096 + 17 leaves the last 17 bytes past a 4096-byte boundary.
    constexpr std::size_t kSize = 3 * 4096 + 17;
    ASSERT_NE(OpenFile(kSize), INVALID_HANDLE_VALUE);
    const auto* view = static_cast<const char*>(MapViewOfFile(m_file, kSize));
    ASSERT_NE(view, nullptr);
    for (std::size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(view[i], 'a' + static_cast<int>(i % 26)) << i;
    EXPECT_TRUE(UnmapViewOfFile(view));

    SetLastError(0);
    // A second unmap of the same address fails with ERROR_INVALID_PARAMETER, as does a zero-byte
    // map; an invalid handle gives ERROR_INVALID_HANDLE.
    EXPECT_FALSE(UnmapViewOfFile(view)) << "already unmapped";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(UnmapViewOfFile(nullptr));
    EXPECT_EQ(MapViewOfFile(m_file, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MapViewOfFile(INVALID_HANDLE_VALUE, 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Another program may cut a mapped file short at any moment; reading the
// view must never end the program.
TEST_F(FileViewTest, WhatAFileCutShortNoLongerHasReadsAsZeros)
{
    constexpr std::size_t kSize = 5 * 4096;
    // Cutting to 100 keeps part of the file and cutting to 0 keeps none. Each round writes and
    // opens the file afresh and closes it at the end, leaving TearDown nothing to close.
    for (const std::size_t cut : {std::size_t{100}, std::size_t{0}}) {
        SCOPED_TRACE(cut);
        ASSERT_NE(OpenFile(kSize), INVALID_HANDLE_VALUE);
        const auto* view = static_cast<const char*>(MapViewOfFile(m_file, kSize));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view[kSize - 1], 'a' + static_cast<int>((kSize - 1) % 26));
        std::filesystem::resize_file(m_tree.Host("file.txt"), cut);
        for (std::size_t i = 0; i < kSize; ++i)
            ASSERT_EQ(view[i], i < cut ? 'a' + static_cast<int>(i % 26) : '\0') << i;
        EXPECT_TRUE(UnmapViewOfFile(view));
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
}

TEST_F(FileViewTest, ViewsBeyondTheLimitAreRefused)
{
    ASSERT_NE(OpenFile(10), INVALID_HANDLE_VALUE);
    std::vector<const void*> views;
    // With exactly kMaxFileViews views mapped, the next map fails with ERROR_NOT_ENOUGH_MEMORY;
    // unmapping one frees a slot for a new view.
    for (std::size_t i = 0; i < kMaxFileViews; ++i) {
        views.push_back(MapViewOfFile(m_file, 10));
        ASSERT_NE(views.back(), nullptr) << i;
    }
    SetLastError(0);
    EXPECT_EQ(MapViewOfFile(m_file, 10), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_TRUE(UnmapViewOfFile(views.back()));
    views.back() = MapViewOfFile(m_file, 10);
    EXPECT_NE(views.back(), nullptr);
    for (const void* view : views)
        EXPECT_TRUE(UnmapViewOfFile(view));
}

// The handler that mends views leaves every other bus error as it was.
TEST_F(FileViewTest, ABusErrorElsewhereStillEndsTheProgram)
{
    ASSERT_NE(OpenFile(10), INVALID_HANDLE_VALUE);
    const void* view = MapViewOfFile(m_file, 10);
    ASSERT_NE(view, nullptr);
    // SIGBUS is raised directly while a view is live, so the handler is in place but must let a
    // signal no view caused end the program; EXPECT_DEATH runs this in a child process.
    EXPECT_DEATH(std::raise(SIGBUS), "");
    EXPECT_TRUE(UnmapViewOfFile(view));
}
