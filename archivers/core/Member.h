#pragma once
// One member of an archive as every format reports it.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

namespace zqarc {

enum class MemberKind {
    kFile,
    kDirectory,
    kLink,      ///< a symbolic link
    kHardLink,  ///< another name of a file stored before it (linkTarget)
    kDevice,
    kPipe,
    kOther,
};

struct Member {
    /// The path the program lists and names in command lines: host names
    /// in program form, '/' between levels. For a member refused as unsafe,
    /// its stored path as text.
    std::string name;
    /// False when the member's path is unsafe (absolute, "..", a drive):
    /// it is listed, never written (HostPathOf).
    bool safe = false;
    MemberKind kind = MemberKind::kFile;
    /// A hard link's target: the name (as `name` gives names) of the member
    /// whose data it shares.
    std::string linkTarget;
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    plat::DWORD attributes = 0;  ///< FILE_ATTRIBUTE bits
    plat::FILETIME creation;     ///< zero: unknown
    plat::FILETIME access;       ///< zero: unknown
    plat::FILETIME write;        ///< zero: unknown
    unsigned permissions = 0;    ///< rwx bits the archive stores; 0: none
    std::uint32_t crc = 0;
    std::string method;

    // Where the format finds the member again (the format's own use).
    std::uint64_t headerOffset = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t index = 0;

    bool IsDirectory() const { return kind == MemberKind::kDirectory; }
    /// The name "." (stored as "./" or "."): the folder extracted into itself.
    bool IsDestination() const { return name == "."; }
    bool IsSafe() const { return safe; }
};

}  // namespace zqarc
