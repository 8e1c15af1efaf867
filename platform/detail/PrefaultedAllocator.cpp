#include "platform/detail/PrefaultedAllocator.h"

#include <cstdlib>
#include <sys/mman.h>

namespace plat::detail {
namespace {

constexpr std::size_t kPrefaultedBytes = 64 * 1024;

}  // namespace

void* AllocatePrefaulted(std::size_t bytes)
{
    if (bytes < kPrefaultedBytes) {
        if (void* block = std::malloc(bytes == 0 ? 1 : bytes))
            return block;
        throw std::bad_alloc();
    }
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void FreePrefaulted(void* block, std::size_t bytes) noexcept
{
    if (bytes < kPrefaultedBytes)
        std::free(block);
    else
        ::munmap(block, bytes);
}

}  // namespace plat::detail
