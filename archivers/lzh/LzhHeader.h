#pragma once
// One LZH member header: read from the bytes of levels 0, 1 and 2, and
// written at any of them. Level 0 keeps the whole path in its name field
// with '\' between levels; levels 1 and 2 keep the file name and its
// folder (0xFF between levels) in extended headers. Extended headers read
// and written: header CRC (0x00), name (0x01), folder (0x02), MS-DOS
// attributes (0x40), Windows times (0x41), 64-bit sizes (0x42), UTF-16
// name and folder (0x44, 0x45, 0xFFFF between levels), Unix permissions
// (0x50) and time (0x54); others are skipped. A symbolic link is a "-lhd-"
// entry whose Unix mode says link and whose name is "name|target".

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

namespace zqarc {

struct LzhHeader {
    int level = 2;
    std::string method = "-lh5-";  ///< five characters
    std::uint64_t packedSize = 0;
    std::uint64_t originalSize = 0;
    std::uint16_t crc = 0;  ///< CRC-16 of the original data
    std::uint8_t os = 'w';
    /// The path as stored ('/' between levels, no trailing separator) in
    /// the archive's own bytes, and the same from the UTF-16 headers when
    /// there were any (UTF-8, else empty).
    std::string path;
    std::string unicodePath;
    std::uint8_t attributes = 0x20;  ///< MS-DOS attribute bits
    /// The write time (UTC); creation and access only with the Windows times.
    plat::FILETIME write;
    plat::FILETIME creation;
    plat::FILETIME access;
    bool hasWindowsTimes = false;
    unsigned unixMode = 0;  ///< type and permission bits; 0: none stored
    /// A symbolic link's target text; the member is then a "-lhd-" entry
    /// whose Unix mode says link, its name field holding "name|target".
    std::string linkTarget;

    /// Bytes the header takes in the archive, extended headers included.
    std::size_t headerSize = 0;

    /// A folder, or a link (IsLink): neither has data.
    bool IsDirectory() const { return method == "-lhd-"; }
    bool IsLink() const { return IsDirectory() && (unixMode & 0170000) == 0120000; }
};

/// How many bytes to read first: enough to tell the level and the size of
/// the fixed part.
constexpr std::size_t kLzhHeaderProbe = 22;

/// The size of the whole header from its first kLzhHeaderProbe bytes, for
/// levels 0 and 2; for level 1 the size of the fixed part, after which the
/// extended headers follow (each announced by the two bytes before it).
/// 0 when the bytes cannot start a header.
std::size_t LzhFixedHeaderSize(const unsigned char* probe);

/// Reads a complete header (for level 1: fixed part and every extended
/// header). False when it is damaged: a bad checksum or CRC, fields that
/// do not fit, a method that is no LZH method name.
bool ParseLzhHeader(const std::string& bytes, LzhHeader* header);

/// The bytes of `header` at its level, sizes and CRC as given. The name
/// is stored in CP932 where it can be, else as UTF-8; at levels 1 and 2 a
/// name that is not plain ASCII also goes into the UTF-16 headers. False
/// when the header cannot hold the path at that level.
bool BuildLzhHeader(const LzhHeader& header, std::string* bytes);

}  // namespace zqarc
