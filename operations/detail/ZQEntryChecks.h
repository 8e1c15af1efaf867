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
/// `source` is `destination` itself, or a link that leads to the very file
/// `destination` is or leads to: what a copy or move of `source` would
/// replace is then what it is to bring ("T:\src\f.txt" linking to
/// "..\dst\f.txt" and "T:\dst\f.txt").
bool IsSameFile(const std::string& source, const std::string& destination);
/// A link of any kind (to a file, to a folder, or to nothing), or a
/// folder where another volume is mounted, which the attributes mark alike.
bool IsLink(plat::DWORD attributes);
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
/// Whether a copy or move passes over an entry of `kind` (a pipe, a
/// socket, a device) that is not a link: a link goes as a link, whatever
/// it leads to, also nowhere.
bool PassesOver(plat::SpecialEntry kind, plat::DWORD attributes);
/// After a copy or move of `source` failed: true, with `*kind` set and the
/// failure's last error kept, when the entry is one it passes over
/// (PassesOver), which is then reported rather than asked about.
bool IsPassedOver(const std::string& source, plat::SpecialEntry* kind);
/// What a report line says of what a move to another volume could not
/// keep (plat::COPY_LOST_* bits): "所有者・グループを保てませんでした".
std::string NotKeptText(plat::DWORD lost);

}  // namespace zqoperations::detail
