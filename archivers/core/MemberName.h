#pragma once
// Member paths as archives store them, made into what the program lists
// and what extraction may write.

#include "archivers/core/Member.h"

#include <string>

namespace zqarc {

/// Fills member.name and member.hostPath from a stored path in UTF-8 (see
/// DecodeArchiveText), where '/' and '\' both separate levels. "." levels
/// and doubled separators are dropped, and so is one trailing separator.
/// An absolute path ("/x", "\x"), a drive ("C:x") or a ".." level leaves
/// hostPath empty: the member is listed but never written.
///   "a\b/c.txt" => name "a/b/c.txt", hostPath {"a","b","c.txt"}
///   "dir/x:y"   => name "dir/x<U+F03A>y", hostPath {"dir","x:y"}
///   "../x"      => name "../x", hostPath {}
void SetMemberPath(Member& member, const std::string& utf8Path);

/// The program form of host components joined with '/'.
std::string ProgramName(const plat::NameComponents& components);

/// Splits a program-form relative path ('/' or '\' between levels) into
/// host components; false for an absolute path, a drive, "..", or nothing.
bool SplitProgramPath(const std::string& path, plat::NameComponents* components);

}  // namespace zqarc
