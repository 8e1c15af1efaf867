#pragma once
// The headers of an ARJ archive, read by our own code so that the archive
// is checked (and refused when a name is unsafe or a member encrypted)
// before the arj program ever sees it.

#include "archivers/core/Member.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zqarc {

struct ArjEntry {
    std::string name;  ///< as stored
    unsigned flags = 0;
    unsigned method = 0;
    unsigned fileType = 0;  ///< 0 binary, 1 text, 3 folder, others not members
    std::uint32_t dosTime = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t originalSize = 0;
    std::uint32_t crc = 0;  ///< CRC-32 of the original data

    bool IsMember() const { return fileType == 0 || fileType == 1 || fileType == 3; }
    bool IsEncrypted() const { return (flags & 0x01) != 0; }
};

/// Reads the member headers of `path` (program grammar), the archive
/// starting at the file's start or after a self-extracting program.
/// Answers 0, kArchiverErrorNotArchive, or kArchiverErrorRead with the
/// entries before the damage.
int ReadArjEntries(const std::string& path, std::vector<ArjEntry>* entries);

/// The member as it would be listed.
Member MemberOf(const ArjEntry& entry);

std::uint32_t UpdateArjCrc(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace zqarc
