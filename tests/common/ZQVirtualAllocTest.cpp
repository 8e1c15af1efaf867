/*
 * Checks one ZQVirtualAlloc block through its life: Free on an empty block fails, Alloc(0) gives
 * null, a real Alloc gives zeroed memory whose base and size the block reports, a second Alloc
 * replaces the first, and Free clears both and fails when repeated.
 */
#include "common/ZQVirtualAlloc.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ZQVirtualAllocTest, AllocGivesZeroedWritableMemoryAndFreeReleasesIt)
{
    ZQVirtualAlloc block;
    EXPECT_FALSE(block.Free());
    EXPECT_EQ(block.Alloc(0), nullptr);

    auto* bytes = static_cast<unsigned char*>(block.Alloc(1 << 20));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(block.GetBase(), bytes);
    EXPECT_EQ(block.GetSize(), 1u << 20);
    EXPECT_TRUE(std::all_of(bytes, bytes + (1 << 20), [](unsigned char b) { return b == 0; }));
    std::fill(bytes, bytes + (1 << 20), 0xAB);

    // A second block replaces the first (the sanitizer sees no leak).
    auto* again = static_cast<unsigned char*>(block.Alloc(16));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[15], 0);
    EXPECT_TRUE(block.Free());
    EXPECT_EQ(block.GetBase(), nullptr);
    EXPECT_EQ(block.GetSize(), 0u);
    EXPECT_FALSE(block.Free());
}

}  // namespace
