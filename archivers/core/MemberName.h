#pragma once
// Member paths as archives store them, made into what the program lists
// and what extraction may write.

#include "archivers/core/Member.h"
#include "platform/ConfinedFolder.h"

#include <string>
#include <string_view>

namespace zqarc {

/// Fills member.name and member.safe from a stored path in UTF-8 (see
/// DecodeArchiveText), where '/' and '\' both separate levels. "." levels
/// and doubled separators are dropped, and so is one trailing separator.
/// An absolute path ("/x", "\x"), a drive ("C:x") or a ".." level is not
/// safe: the member is listed but never written.
///   "a\b/c.txt" => name "a/b/c.txt", host path {"a","b","c.txt"}
///   "dir/x:y"   => name "dir/x<U+F03A>y", host path {"dir","x:y"}
///   "../x"      => name "../x", not safe
///   "./"        => name ".", safe: the folder extracted into (Member::IsDestination)
void SetMemberPath(Member& member, std::string_view utf8Path);

/// Whether a member stored under `utf8Path` lists as `listName`, a name
/// extraction writes: what a writer checks before it stores a name.
///   ("a/b.txt", "a/b.txt") => true
///   ("C:x.txt", "C<U+F03A>x.txt"), ("back\slash.txt", "back<U+F05C>slash.txt") => false
bool ListsAs(std::string_view utf8Path, const std::string& listName);

/// Where extraction writes a member, relative to the destination: the host
/// levels of its name; empty when it is not safe.
plat::NameComponents HostPathOf(const Member& member);

/// The program form of host components joined with '/'.
std::string ProgramName(const plat::NameComponents& components);

/// Splits a program-form relative path ('/' or '\' between levels) into
/// host components; false for an absolute path, a drive, "..", or nothing.
bool SplitProgramPath(const std::string& path, plat::NameComponents* components);

}  // namespace zqarc
