#pragma once
// The questions the copy, move and delete engine asks about entries on
// disk. Names are compared as the file system compares them, and "the same"
// or "inside" means the same entry (device and inode), never equal text:
// on a case-sensitive volume "C:\data\A" and "C:\data\a" are two entries,
// while a path through another drive letter may name the very same one.

#include "common/ZQPath.h"
#include "platform/TreeApi.h"
#include "platform/WinTypes.h"

#include <string>

namespace zqoperations::detail {

/// The entry's attributes under exactly this name, or INVALID_FILE_ATTRIBUTES.
plat::DWORD AttributesOf(const std::string& path);
bool EntryExists(const std::string& path);
bool IsDirectoryEntry(plat::DWORD attributes);
/// A link (or junction) to a directory: reparse point and directory bits.
bool IsDirectoryLink(plat::DWORD attributes);
/// Both paths name one existing entry.
bool IsSameEntry(const std::string& a, const std::string& b);
/// `path` is the folder `dir` or lies below it, as the kernel resolves both:
/// through links, bind mounts and other drive letters for the same folder
/// ("C:\a\b\c" inside "C:\a"; "T:\src\alias\sub" inside "T:\src\d" when
/// alias links to d). Missing levels of `path` are passed over; a missing
/// `dir` holds nothing.
bool LiesInside(const ZQPath& path, const ZQPath& dir);
/// Clears the attributes that keep an entry from being removed or
/// overwritten (FILE_ATTRIBUTE_NORMAL). A name that is hidden by its
/// leading dot cannot lose that, so it keeps hidden and loses the rest.
void ClearAttributes(const std::string& path);
/// What a copy writes back onto a file's or directory's own attributes.
plat::DWORD SettableAttributes(plat::DWORD attributes);

/// What a report says of an entry that no copy can take as a file:
/// kPipe ⇒ "名前付きパイプのためスキップ"; kDanglingLink ⇒
/// "リンク先が存在しないためスキップ".
std::string PassedOverText(plat::SpecialEntry kind);
/// Whether a copy, or with `move` a move, passes over an entry of `kind`:
/// a copy takes no pipe, socket, device or link to nothing; a move takes a
/// link along as a link, so only the others stop it (on another volume).
bool PassesOver(plat::SpecialEntry kind, bool move);
/// After a copy or move of `source` failed: true, with `*kind` set and the
/// failure's last error kept, when the entry is one it passes over
/// (PassesOver), which is then reported rather than asked about.
bool IsPassedOver(const std::string& source, bool move, plat::SpecialEntry* kind);

}  // namespace zqoperations::detail
