#pragma once
// Read-only views of open files, so that a large file is read where the
// system already holds it instead of being copied.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace plat {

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
