#pragma once
// Looking up many entries by their paths at once without listing the
// folders that hold them (the entries of a file tray), each reported as
// GetFileAttributesEx reports it. The entries of one folder are looked up
// relative to that folder, which is found once and opened without the
// right to list it, so that a folder the user may pass through but not
// list still answers; what an earlier listing of the folder learnt of its
// entries' attribute stores is used; and a long list is shared among a few
// threads, as a listing of a large folder is. Many entries of few folders
// then cost about as much as listing those folders.
//
// Paths are in program grammar. Each path is answered on its own: one that
// names nothing, or that cannot be looked at, is answered with nothing and
// the others go on; no last error is set.

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

/// One answer per path, in order: its attribute data, or nothing.
std::vector<std::optional<WIN32_FILE_ATTRIBUTE_DATA>> GetFileAttributesOfEach(const std::vector<std::string>& paths);

}  // namespace plat
