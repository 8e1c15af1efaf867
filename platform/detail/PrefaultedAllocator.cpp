#include "platform/detail/PrefaultedAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace plat::detail {
namespace {

constexpr std::size_t kPrefaultedBytes = 64 * 1024;

// Maps the whole pages of the block writable at once. Pages mapped already
// (memory malloc hands out again) cost next to nothing; a kernel without
// the call leaves them to be faulted in as they are written.
void Prefault(void* block, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

}  // namespace

void* AllocatePrefaulted(std::size_t bytes)
{
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    if (bytes >= kPrefaultedBytes)
        Prefault(block, bytes);
    return block;
}

void FreePrefaulted(void* block, std::size_t) noexcept
{
    std::free(block);
}

}  // namespace plat::detail
