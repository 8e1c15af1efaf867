#pragma once
// The renames this process made itself (MoveFile, MoveFileEx), remembered
// for a while, so that a path known before them can be followed to where
// its file went: a file kept open in a folder object whose file another
// folder object renamed, or whose folder it renamed. Renames by other
// programs are never followed; only the most recent renames are kept.
//
// Paths in program grammar. Any thread.

#include <cstdint>
#include <string>

namespace plat {

/// A mark in the record: renames made after it are the ones followed.
std::uint64_t GetOwnRenameMark();

/// Where `path` is now by the renames this process made after `mark`,
/// one after the other, of the file itself or of a folder on its way;
/// `path` itself when none of them moved it, empty when the record no
/// longer reaches back to `mark`. Whether a file is there, and whether it
/// is the one that was moved, is the caller's to check.
/// ("C:\d\a.lzh", renames "C:\d\a.lzh"→"C:\d\b.lzh", "C:\d"→"C:\e") ⇒ "C:\e\b.lzh".
std::string FollowOwnRenames(const std::string& path, std::uint64_t mark);

}  // namespace plat
