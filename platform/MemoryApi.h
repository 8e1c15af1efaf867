#pragma once
// Memory straight from the system, for a large buffer that is filled once
// and kept (the display lines of a viewed file). The system maps a page at
// its first touch, and on a busy machine each small page costs as much as
// copying it many times over; a large page is mapped at once.
//
// And read-only views of open files, so that a large file is read where the
// system already holds it instead of being copied.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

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

/// Views that may be mapped at once; MapViewOfFile refuses more.
constexpr std::size_t kMaxFileViews = 64;

/// The first `size` bytes of `file` (a handle of CreateFile opened for
/// reading), read-only. nullptr with the last error set when it cannot be
/// mapped: `size` 0, a file whose system does not map files, or
/// kMaxFileViews views already mapped (ERROR_NOT_ENOUGH_MEMORY).
///
/// Unlike Windows, the system lets another program cut a mapped file short.
/// The view stays readable then: what lies beyond the new end reads as
/// zero bytes, never as a fault. Bytes that another program rewrites in
/// place read as they are now.
const void* MapViewOfFile(HANDLE file, std::uint64_t size);
/// Unmaps a view of MapViewOfFile; FALSE with ERROR_INVALID_PARAMETER for
/// anything else. No thread may read the view any more.
BOOL UnmapViewOfFile(const void* view);

}  // namespace plat
