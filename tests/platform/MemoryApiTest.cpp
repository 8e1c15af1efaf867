#include "platform/MemoryApi.h"

#include "platform/LastError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace plat;

// Sizes that are not whole large pages are rounded up and given back whole.
TEST(MemoryApiTest, GivesAlignedZeroFilledMemoryOfTheAskedSize)
{
    for (const std::size_t size : {std::size_t{1}, kLargePageSize - 1, kLargePageSize, 3 * kLargePageSize + 5}) {
        SCOPED_TRACE(size);
        auto* memory = static_cast<unsigned char*>(AllocateLargePages(size));
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kLargePageSize, 0U);
        EXPECT_EQ(memory[0], 0);
        EXPECT_EQ(memory[size - 1], 0);
        std::memset(memory, 0x5A, size);
        EXPECT_EQ(memory[size - 1], 0x5A);
        FreeLargePages(memory, size);
    }
    FreeLargePages(nullptr, kLargePageSize);
}

TEST(MemoryApiTest, NothingIsNoMemory)
{
    SetLastError(0);
    EXPECT_EQ(AllocateLargePages(0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(AllocateLargePages(~std::size_t{0}), nullptr) << "too large to round";
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}
