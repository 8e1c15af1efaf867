#pragma once
// One zero-filled, read-write memory block owned by this object (the text
// viewer's display buffer), freed when the object goes.

#include <cstddef>
#include <memory>

class ZQVirtualAlloc {
public:
    ZQVirtualAlloc() = default;
    virtual ~ZQVirtualAlloc() = default;
    ZQVirtualAlloc(const ZQVirtualAlloc&) = delete;
    ZQVirtualAlloc& operator=(const ZQVirtualAlloc&) = delete;

    /// A new block of `size` bytes, all zero; a block held before is freed
    /// first. Null when the memory cannot be had or `size` is 0.
    void* Alloc(std::size_t size);
    /// Frees the block; false when there was none.
    bool Free();

    void* GetBase() const { return m_base.get(); }
    std::size_t GetSize() const { return m_size; }

private:
    std::unique_ptr<char[]> m_base;
    std::size_t m_size = 0;
};
