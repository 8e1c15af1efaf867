#pragma once
// Reading an LZH archive: where its first header is (at the start, or
// after the program of a self-extracting file), its members, and their
// data (decoded by liblhasa, stored methods copied).

#include "archivers/core/Extractor.h"
#include "archivers/core/InputFile.h"
#include "archivers/core/Member.h"
#include "archivers/lzh/LzhHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zqarc {

struct LzhEntry {
    LzhHeader header;
    std::string raw;  ///< the header's bytes as stored
    std::uint64_t headerOffset = 0;
    std::uint64_t dataOffset = 0;
};

class LzhArchive {
public:
    /// `path` in program grammar.
    explicit LzhArchive(const std::string& path);

    /// True when the file holds an LZH archive, at its start or after a stub.
    bool IsArchive();
    /// Reads every member header from the start. Answers 0, or an error
    /// (kArchiverErrorRead for a damaged or cut-off archive) with the
    /// entries read before the damage kept.
    int ReadEntries(std::vector<LzhEntry>* entries);
    /// Offset of the first header (valid after IsArchive or ReadEntries).
    std::uint64_t Start() const { return m_start; }

    /// Delivers the decoded data of `entry` to `sink`; checks the CRC.
    int Decode(const LzhEntry& entry, DataSink& sink);
    /// Copies `size` bytes at `offset` as they are.
    bool CopyRaw(std::uint64_t offset, std::uint64_t size, const std::function<bool(const char*, std::size_t)>& out);

    InputFile& File() { return m_file; }

private:
    /// 1 for a header at `offset`, 0 for the end of the archive, -1 when damaged.
    int ReadHeader(std::uint64_t offset, LzhEntry* entry);
    bool FindStart();

    InputFile m_file;
    bool m_startKnown = false;
    bool m_hasStart = false;
    std::uint64_t m_start = 0;
};

/// The member as the listing reports it.
Member MemberOf(const LzhEntry& entry);

}  // namespace zqarc
