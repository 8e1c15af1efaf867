/*
 * Alloc frees any held block before making a new one.
 */
#include "common/ZQVirtualAlloc.h"

#include <new>

void* ZQVirtualAlloc::Alloc(std::size_t size)
{
    Free();
    if (size == 0)
        return nullptr;
    m_base.reset(new (std::nothrow) char[size]());
    // The size stays 0 when allocation fails.
    m_size = m_base ? size : 0;
    return m_base.get();
}

bool ZQVirtualAlloc::Free()
{
    if (!m_base)
        return false;
    m_base.reset();
    m_size = 0;
    return true;
}
