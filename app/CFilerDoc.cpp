/*
 * Builds the document's accelerator table from the key file named in the options: the file is read
 * whole, cut into fixed-size records after a header, two Alt+digit entries are appended, and the
 * result replaces the table; closing the document frees it.
 */
#include "app/CFilerDoc.h"

#include "options/ZQOptions.h"
#include "platform/FileApi.h"

#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kRecordSize = 6;

// Records are flags, one unused byte, the 16-bit key and the 16-bit
// command, little-endian; read byte by byte so the host's byte order and
// alignment do not matter.
std::vector<ZQAccel> ParseKeyRecords(const std::string& bytes)
{
    std::vector<ZQAccel> records;
    // Too short for the header: no records, so the table holds only the two appended entries.
    if (bytes.size() < kHeaderSize)
        return records;
    auto byte = [&](std::size_t at) { return static_cast<plat::WORD>(static_cast<unsigned char>(bytes[at])); };
    // Only whole records after the header are read: for 20 bytes, records sit at 6 and 12, and the
    // 2 bytes left from 18 are ignored.
    for (std::size_t at = kHeaderSize; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        ZQAccel record;
        record.fVirt = static_cast<plat::BYTE>(byte(at));
        record.key = static_cast<plat::WORD>(byte(at + 2) | byte(at + 3) << 8);
        record.cmd = static_cast<plat::WORD>(byte(at + 4) | byte(at + 5) << 8);
        records.push_back(record);
    }
    return records;
}

}  // namespace

bool CFilerDoc::OnNewDocument()
{
    LoadKeyFile();
    return true;
}

void CFilerDoc::OnCloseDocument()
{
    FreeKeyTable();
}

bool CFilerDoc::LoadKeyFile()
{
    return LoadKeyFile(ZQOptions::KeyFileName.Get());
}

bool CFilerDoc::LoadKeyFile(const std::string& path)
{
    std::string bytes;
    // A file that cannot be read leaves the current table as it was.
    if (!plat::ReadFileContents(path, &bytes))
        return false;
    std::vector<ZQAccel> records = ParseKeyRecords(bytes);
    records.push_back({FVIRTKEY | FALT, '1', kAltOneCommand});
    records.push_back({FVIRTKEY | FALT, '2', kAltTwoCommand});
    m_table = std::make_unique<ZQAccelTable>(std::move(records));
    return true;
}

void CFilerDoc::FreeKeyTable()
{
    m_table.reset();
}
