#pragma once
// An allocator for the large buffers a listing fills at once: a block of
// 64 KiB or more has its pages mapped in one call when it is handed out,
// instead of taking a page fault at each page the listing first writes. On
// a virtual machine one fault costs many times what mapping the page ahead
// does, and a listing of 100,000 entries writes megabytes just allocated.
// The blocks come from malloc, so that a listing again reuses the memory of
// the last one. Not for use outside platform/.

#include <cstddef>
#include <new>

namespace plat::detail {

/// A block of `bytes` from malloc, its pages mapped; throws std::bad_alloc.
void* AllocatePrefaulted(std::size_t bytes);
/// Gives back a block AllocatePrefaulted gave for the same `bytes`.
void FreePrefaulted(void* block, std::size_t bytes) noexcept;

template <typename T>
class PrefaultedAllocator {
public:
    using value_type = T;

    PrefaultedAllocator() = default;
    template <typename U>
    PrefaultedAllocator(const PrefaultedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocatePrefaulted(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { FreePrefaulted(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PrefaultedAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace plat::detail
