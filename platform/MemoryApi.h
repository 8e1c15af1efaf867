#pragma once
// Memory straight from the system, for a large buffer that is filled once
// and kept (the display lines of a viewed file). The system maps a page at
// its first touch, and on a busy machine each small page costs as much as
// copying it many times over; a large page is mapped at once.

#include "platform/WinTypes.h"

#include <cstddef>

namespace plat {

/// The size of a large page, and the alignment AllocateLargePages gives.
constexpr std::size_t kLargePageSize = std::size_t{2} << 20;

/// `size` bytes of zero-filled memory aligned to kLargePageSize, backed by
/// large pages where the system has them to give; nullptr with
/// ERROR_NOT_ENOUGH_MEMORY when there is no memory (or `size` is 0).
void* AllocateLargePages(std::size_t size);
/// Gives back memory of AllocateLargePages, with the size it was asked for;
/// nothing for nullptr.
void FreeLargePages(void* memory, std::size_t size);

}  // namespace plat
