/*
 * Reads an ARJ archive's headers with its own parser. FindStart locates the main header, either at
 * the start of the file or after a leading program within the first mebibyte. ReadArjEntries then
 * walks header after header from there, checking each basic header's CRC-32 and collecting the
 * non-main entries. ReadHeader is the one parser both of them use. MemberOf turns an entry into a
 * listed Member, and UpdateArjCrc is the chainable CRC shared with the extraction check.
 */
#include "archivers/arj/ArjArchive.h"

#include "archivers/ArchiverApi.h"
#include "archivers/core/InputFile.h"
#include "archivers/core/MemberName.h"
#include "archivers/core/TextCodec.h"
#include "platform/TimeApi.h"

#include <algorithm>

namespace zqarc {
namespace {

// Basic headers above this size, or below 30 bytes, are taken as damage.
constexpr std::size_t kMaxBasicHeader = 2600;
// Only the first 1 << 20 bytes are searched for the start of the archive.
constexpr std::uint64_t kStubScanLimit = 1 << 20;
constexpr unsigned kMainHeaderType = 2;

std::uint32_t Crc32(const std::string& bytes)
{
    return UpdateArjCrc(0, bytes.data(), bytes.size());
}

// Little-endian value of `count` bytes starting at `at`; e.g. bytes 34 12 give 0x1234.
std::uint32_t Le(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The text from `at` up to its NUL or the end of the buffer; empty when `at` lies past the end.
std::string CString(const std::string& bytes, std::size_t at)
{
    const std::size_t end = bytes.find('\0', at);
    return at >= bytes.size() ? std::string() : bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// One header at `offset`: 1 read (offset moved past it and its data), 0 the
// end of the archive, -1 damaged.
int ReadHeader(InputFile& file, std::uint64_t& offset, ArjEntry* entry, bool* isMain)
{
    // A header opens with two marker bytes and a 2-byte size of the basic header; a size of 0
    // marks the end of the archive.
    std::string head;
    if (!file.ReadExactly(offset, &head, 4) || static_cast<unsigned char>(head[0]) != 0x60 ||
        static_cast<unsigned char>(head[1]) != 0xEA)
        return -1;
    const std::size_t size = Le(head, 2, 2);
    if (size == 0)
        return 0;
    std::string basic;
    std::string crc;
    if (size > kMaxBasicHeader || size < 30 || !file.ReadExactly(offset + 4, &basic, size) ||
        !file.ReadExactly(offset + 4 + size, &crc, 4) || Crc32(basic) != Le(crc, 0, 4))
        return -1;
    // The basic header's first byte is the length of its fixed part, where the name starts, so it
    // must lie within the header.
    const std::size_t first = static_cast<unsigned char>(basic[0]);
    if (first < 30 || first > size)
        return -1;
    entry->flags = static_cast<unsigned char>(basic[4]);
    entry->method = static_cast<unsigned char>(basic[5]);
    entry->fileType = static_cast<unsigned char>(basic[6]);
    // Date in the high 16 bits, time in the low 16; MemberOf splits them.
    entry->dosTime = Le(basic, 8, 4);
    entry->packedSize = Le(basic, 12, 4);
    entry->originalSize = Le(basic, 16, 4);
    entry->crc = Le(basic, 20, 4);
    entry->name = CString(basic, first);
    *isMain = entry->fileType == kMainHeaderType;
    // Moves past the marker and size (4 bytes), the basic header and its 4-byte CRC.
    offset += 4 + size + 4;
    // Extended headers, each with its own CRC.
    for (;;) {
        std::string extended;
        if (!file.ReadExactly(offset, &extended, 2))
            return -1;
        const std::uint32_t length = Le(extended, 0, 2);
        offset += 2;
        if (length == 0)
            break;
        // Each extended header is skipped together with the 4 bytes after it; a zero length ends
        // the list.
        offset += length + 4;
    }
    // The main header carries no data; a member's packed data follow its extended headers.
    if (!*isMain)
        offset += entry->packedSize;
    // A walk past the end of the file, e.g. a packed size larger than what remains, counts as
    // damage.
    return offset <= file.Size() ? 1 : -1;
}

bool FindStart(InputFile& file, std::uint64_t* start)
{
    std::string head;
    // The smaller of the file size and the limit, so a short file is read whole.
    const auto scan = static_cast<std::size_t>(std::min(file.Size(), kStubScanLimit));
    if (!file.ReadExactly(0, &head, scan))
        return false;
    // Every marker position is tried, including those inside a leading program; a position is
    // taken only where a whole main header with a matching CRC reads.
    for (std::size_t at = head.find("\x60\xEA"); at != std::string::npos; at = head.find("\x60\xEA", at + 1)) {
        std::uint64_t offset = at;
        ArjEntry entry;
        bool isMain = false;
        if (ReadHeader(file, offset, &entry, &isMain) == 1 && isMain) {
            *start = at;
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint32_t UpdateArjCrc(std::uint32_t crc, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Inverting on entry and on exit lets a previous result be passed back in to continue the same
    // CRC; a new CRC starts from 0.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

int ReadArjEntries(const std::string& path, std::vector<ArjEntry>* entries)
{
    InputFile file(path);
    std::uint64_t offset = 0;
    if (!file.IsOpen() || !FindStart(file, &offset))
        return kArchiverErrorNotArchive;
    bool first = true;
    for (;;) {
        ArjEntry entry;
        bool isMain = false;
        const int read = ReadHeader(file, offset, &entry, &isMain);
        if (read == 0)
            return kArchiverOk;
        // The first header must be the main one, which FindStart ensures; a later main header is
        // damage. The entries pushed so far stay in `entries`.
        if (read < 0 || (isMain && !first))
            return kArchiverErrorRead;
        // Non-main headers of every file type are kept; callers filter them with IsMember.
        if (!isMain)
            entries->push_back(entry);
        first = false;
    }
}

Member MemberOf(const ArjEntry& entry)
{
    Member member;
    SetMemberPath(member, DecodeArchiveText(entry.name));
    // Type 3 is a folder; every other type, including text (1), is listed as a file.
    member.kind = entry.fileType == 3 ? MemberKind::kDirectory : MemberKind::kFile;
    member.size = entry.originalSize;
    member.packedSize = entry.packedSize;
    plat::FILETIME local;
    // The high word is the date and the low word the time, converted from local time to UTC. When
    // the conversion fails, `write` keeps its default.
    if (plat::DosDateTimeToFileTime(static_cast<plat::WORD>(entry.dosTime >> 16), static_cast<plat::WORD>(entry.dosTime), &local))
        plat::LocalFileTimeToFileTime(&local, &member.write);
    return member;
}

}  // namespace zqarc
