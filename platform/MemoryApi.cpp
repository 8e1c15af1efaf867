#include "platform/MemoryApi.h"

#include "platform/detail/Errors.h"

#include <cstdint>
#include <sys/mman.h>

namespace plat {
namespace {

// Whole large pages, so that the ends of the area are page boundaries; 0
// for 0 or for a size too large to round.
std::size_t Rounded(std::size_t size)
{
    return (size + kLargePageSize - 1) & ~(kLargePageSize - 1);
}

}  // namespace

void* AllocateLargePages(std::size_t size)
{
    size = Rounded(size);
    if (size == 0) {
        detail::Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Mapped with a page's worth to spare, then cut to the alignment that
    // lets the system back it with large pages.
    const std::size_t mapped = size + kLargePageSize;
    void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        detail::Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kLargePageSize - 1) & ~(std::uintptr_t{kLargePageSize} - 1);
    if (aligned > start)
        ::munmap(area, aligned - start);
    if (const std::size_t tail = mapped - (aligned - start) - size; tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* memory = reinterpret_cast<void*>(aligned);
    // Only a hint: without large pages the memory is the same, mapped page
    // by page.
    ::madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void FreeLargePages(void* memory, std::size_t size)
{
    if (memory != nullptr)
        ::munmap(memory, Rounded(size));
}

}  // namespace plat
