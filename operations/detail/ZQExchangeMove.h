#pragma once
// Moving a file onto a file that is there already, without ever losing
// either of them.

#include "common/ZQPath.h"
#include "platform/FileApi.h"

namespace zqoperations::detail {

/// Moves `destination` aside to a free name ending in "~" (a short
/// temporary name in its folder when the name cannot grow that much),
/// moves `source` into its place and deletes the old file's name (a
/// read-only file too, without making it writable: another name of it
/// keeps its mode); when the move fails (or is cancelled through
/// `progress`), the old file comes back. An existing "~" file is never
/// replaced. False with the move's error as last error. `*lost` (when
/// given) as plat::MoveFileWithProgress gives it.
bool ExchangeMove(const ZQPath& source, const ZQPath& destination, const plat::CopyProgress& progress,
                  plat::DWORD* lost = nullptr);

}  // namespace zqoperations::detail
