/*
 * Finds an LZH archive in a file, walks its member headers and delivers member data. FindStart
 * tries offset 0, then scans the first 4 MiB for a header after a self-extracting program, and
 * caches its answer for IsArchive and ReadEntries. ReadHeader reads one header, following level-1
 * extended headers. ReadEntries steps from each header past its packed data to the next, until the
 * zero end mark. Decode copies stored methods through CopyRaw or runs a liblhasa decoder fed by
 * ReadCompressed, and checks the length and CRC-16 of every byte it hands to the sink.
 */
#include "archivers/lzh/LzhArchive.h"

#include "archivers/core/MemberName.h"
#include "archivers/core/TextCodec.h"
#include "archivers/lzh/LzhCrc16.h"

#include <algorithm>
#include <lha_decoder.h>

namespace zqarc {
namespace {

// Cap on a level-1 header together with all its extended headers; a larger one counts as damage.
constexpr std::size_t kMaxHeaderSize = 1 << 20;
// How far into the file FindStart looks for an archive placed after a program.
constexpr std::uint64_t kStubScanLimit = 4 << 20;
constexpr std::size_t kChunk = 1 << 16;

bool IsStoredMethod(const std::string& method)
{
    // Methods whose data are the file's bytes as they are; Decode copies these without a decoder.
    return method == "-lh0-" || method == "-lz4-" || method == "-pm0-";
}

bool IsKnownFamily(const std::string& method)
{
    // Compares only the first three characters, so any "-lh", "-lz" or "-pm" name passes the scan,
    // whatever follows.
    return method.compare(0, 3, "-lh") == 0 || method.compare(0, 3, "-lz") == 0 || method.compare(0, 3, "-pm") == 0;
}

unsigned Le16(const std::string& bytes, std::size_t at)
{
    // Little-endian 16-bit value from the bytes at `at` and `at + 1`.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// Feeds liblhasa the member's compressed bytes, no more.
struct CompressedSource {
    InputFile* file;
    std::uint64_t left;
};

std::size_t ReadCompressed(void* buffer, std::size_t size, void* data)
{
    auto* source = static_cast<CompressedSource*>(data);
    // Never asks for more than the member's remaining packed bytes, so the decoder cannot read
    // into the next header. Once `left` reaches 0 it returns 0 without reading. ReadOn continues
    // from the file position that Decode's Seek set.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, source->left));
    const std::size_t got = take == 0 ? 0 : source->file->ReadOn(buffer, take);
    source->left -= got;
    return got;
}

}  // namespace

LzhArchive::LzhArchive(const std::string& path) : m_file(path) {}

int LzhArchive::ReadHeader(std::uint64_t offset, LzhEntry* entry)
{
    std::string raw;
    const std::uint64_t left = offset < m_file.Size() ? m_file.Size() - offset : 0;
    // An offset at or past the end of the file counts as the end of the archive.
    if (left == 0)
        return 0;
    // A zero byte where a header would start is the end mark.
    if (!m_file.ReadExactly(offset, &raw, 1) || raw[0] == '\0')
        return 0;
    // A nonzero first byte followed by fewer than kLzhHeaderProbe bytes means the archive is cut
    // off.
    if (left < kLzhHeaderProbe || !m_file.ReadExactly(offset, &raw, kLzhHeaderProbe))
        return -1;
    std::size_t size = LzhFixedHeaderSize(reinterpret_cast<const unsigned char*>(raw.data()));
    // The size computed from the probe must cover at least the probe and fit in the rest of the
    // file.
    if (size < kLzhHeaderProbe || size > left || !m_file.ReadExactly(offset, &raw, size))
        return -1;
    // Byte 20 holds the header level, the same byte FindStart's scan tests. At level 1, each round
    // takes the next size from the last two bytes read so far and appends that many bytes, until a
    // size of 0.
    if (raw[20] == 1) {
        // Level 1: extended headers follow, each announced by the two bytes before it.
        for (std::size_t next = Le16(raw, raw.size() - 2); next != 0; next = Le16(raw, raw.size() - 2)) {
            std::string more;
            // An extended header under 3 bytes, or a total over kMaxHeaderSize, counts as damage.
            if (next < 3 || raw.size() + next > kMaxHeaderSize || !m_file.ReadExactly(offset + raw.size(), &more, next))
                return -1;
            raw += more;
        }
    }
    if (!ParseLzhHeader(raw, &entry->header))
        return -1;
    // Keeps only the headerSize bytes the parser reports, so CopyEntry later writes exactly the
    // header's bytes.
    entry->raw = raw.substr(0, entry->header.headerSize);
    entry->headerOffset = offset;
    entry->dataOffset = offset + entry->header.headerSize;
    // The packed data must fit in the file, so ReadEntries' step to the next header stays within
    // it.
    if (entry->header.packedSize > m_file.Size() - entry->dataOffset)
        return -1;
    return 1;
}

bool LzhArchive::FindStart()
{
    // The first call decides; later calls return the cached answer.
    if (m_startKnown)
        return m_hasStart;
    m_startKnown = true;
    LzhEntry entry;
    if (!m_file.IsOpen())
        return false;
    // A file holding only the zero end byte counts as an empty archive at offset 0.
    const int first = ReadHeader(0, &entry);
    // An archive with no member is its end mark alone: one zero byte.
    if (first == 1 || (first == 0 && m_file.Size() == 1)) {
        m_hasStart = true;
        return true;
    }
    // A self-extracting file: a program, then the archive.
    std::string head;
    const auto scan = static_cast<std::size_t>(std::min(m_file.Size(), kStubScanLimit));
    if (!m_file.ReadExactly(0, &head, scan))
        return false;
    for (std::size_t at = 0; at + kLzhHeaderProbe <= head.size(); ++at) {
        // Cheap test first: dashes at offsets 2 and 6 around the method name and a level byte of
        // at most 2. Only then is a full header read.
        if (head[at + 2] != '-' || head[at + 6] != '-' || static_cast<unsigned char>(head[at + 20]) > 2)
            continue;
        // The first offset whose header reads completely becomes the start.
        if (IsKnownFamily(head.substr(at + 2, 5)) && ReadHeader(at, &entry) == 1) {
            m_start = at;
            m_hasStart = true;
            return true;
        }
    }
    return false;
}

bool LzhArchive::IsArchive()
{
    return FindStart();
}

int LzhArchive::ReadEntries(std::vector<LzhEntry>* entries)
{
    if (!FindStart())
        return kArchiverErrorNotArchive;
    std::uint64_t offset = m_start;
    for (;;) {
        LzhEntry entry;
        const int read = ReadHeader(offset, &entry);
        // A result of 0 is the end mark. A result below 0 is damage, and the entries read before
        // it stay in `entries`.
        if (read == 0)
            return kArchiverOk;
        if (read < 0)
            return kArchiverErrorRead;
        // The next header follows this member's packed data.
        offset = entry.dataOffset + entry.header.packedSize;
        entries->push_back(std::move(entry));
    }
}

int LzhArchive::Decode(const LzhEntry& entry, DataSink& sink)
{
    const LzhHeader& header = entry.header;
    // A directory has no data, so nothing reaches the sink and the result is success.
    if (header.IsDirectory())
        return kArchiverOk;
    std::uint16_t crc = 0;
    std::uint64_t produced = 0;
    // The CRC and the byte count cover every chunk before the sink sees it.
    auto deliver = [&](const char* data, std::size_t size) {
        crc = UpdateLzhCrc16(crc, data, size);
        produced += size;
        return sink.Write(data, size);
    };
    if (IsStoredMethod(header.method)) {
        // A stored member whose two sizes differ is bad data.
        if (header.packedSize != header.originalSize)
            return kArchiverErrorBadData;
        // `produced` counts chunks handed to deliver, so if it equals originalSize every byte was
        // read and the sink's write failed; otherwise the read failed.
        if (!CopyRaw(entry.dataOffset, header.packedSize, deliver))
            return produced == header.originalSize ? kArchiverErrorWrite : kArchiverErrorRead;
    } else {
        std::string method = header.method;
        LHADecoderType* type = lha_decoder_for_name(method.data());
        if (type == nullptr)
            return kArchiverErrorNotSupported;
        CompressedSource source {&m_file, header.packedSize};
        // ReadCompressed reads from the current file position, so the seek must come before the
        // decoder is made.
        if (!m_file.Seek(entry.dataOffset))
            return kArchiverErrorRead;
        // The decoder is given the expected decoded length along with the callback and its source.
        LHADecoder* decoder = lha_decoder_new(type, ReadCompressed, &source, static_cast<std::size_t>(header.originalSize));
        if (decoder == nullptr)
            return kArchiverErrorRead;
        std::string buffer(kChunk, '\0');
        bool delivered = true;
        while (delivered && produced < header.originalSize) {
            const std::size_t got = lha_decoder_read(decoder, reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
            // If the decoder returns 0 the loop ends; any shortfall shows in the final length
            // check.
            if (got == 0)
                break;
            delivered = deliver(buffer.data(), got);
        }
        // The decoder is freed on every path once it exists, before the sink result is judged.
        lha_decoder_free(decoder);
        if (!delivered)
            return kArchiverErrorWrite;
    }
    // Both the length and the CRC-16 must match, so a short or corrupt stream reports bad data.
    return produced == header.originalSize && crc == header.crc ? kArchiverOk : kArchiverErrorBadData;
}

bool LzhArchive::CopyRaw(std::uint64_t offset, std::uint64_t size,
                         const std::function<bool(const char*, std::size_t)>& out)
{
    std::string buffer(kChunk, '\0');
    while (size > 0) {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
        // A short read or a refusing `out` ends the copy with false.
        if (m_file.Read(offset, buffer.data(), take) != take || !out(buffer.data(), take))
            return false;
        offset += take;
        size -= take;
    }
    return true;
}

Member MemberOf(const LzhEntry& entry)
{
    const LzhHeader& header = entry.header;
    Member member;
    // The header's Unicode path wins; otherwise the stored path is decoded as archive text.
    SetMemberPath(member, header.unicodePath.empty() ? DecodeArchiveText(header.path) : header.unicodePath);
    // A link is tested before a directory, so a header that is both lists as a link.
    member.kind = header.IsLink()        ? MemberKind::kLink
                  : header.IsDirectory() ? MemberKind::kDirectory
                                         : MemberKind::kFile;
    member.size = header.originalSize;
    member.packedSize = header.packedSize;
    // Only four DOS attribute bits come from the header; the directory and reparse-point bits come
    // from the member's kind.
    member.attributes = header.attributes & (plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN |
                                             plat::FILE_ATTRIBUTE_SYSTEM | plat::FILE_ATTRIBUTE_ARCHIVE);
    if (member.IsDirectory())
        member.attributes |= plat::FILE_ATTRIBUTE_DIRECTORY;
    if (member.kind == MemberKind::kLink)
        member.attributes |= plat::FILE_ATTRIBUTE_REPARSE_POINT;
    member.write = header.write;
    // Creation and access times are copied only when the header carries Windows times; otherwise
    // they stay at the Member's defaults.
    if (header.hasWindowsTimes) {
        member.creation = header.creation;
        member.access = header.access;
    }
    // Keeps only the permission bits of the Unix mode, without its type bits.
    member.permissions = header.unixMode & 0777;
    member.crc = header.crc;
    member.method = header.method;
    member.headerOffset = entry.headerOffset;
    member.dataOffset = entry.dataOffset;
    return member;
}

}  // namespace zqarc
