// libFuzzer target: the ARJ header reader, which checks an archive before
// the arj program sees it: every header of a whole file, and each member
// as it would be listed.

#include "archivers/arj/ArjArchive.h"
#include "bench/fuzz/FuzzInput.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = zqfuzz::WriteInput(data, size, "archive.arj");
    if (path.empty())
        return 0;
    std::vector<zqarc::ArjEntry> entries;
    zqarc::ReadArjEntries(path, &entries);
    for (const zqarc::ArjEntry& entry : entries)
        zqarc::MemberOf(entry);
    return 0;
}
