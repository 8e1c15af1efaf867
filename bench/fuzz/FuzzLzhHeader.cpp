// libFuzzer target: the LZH header reader, on one header's bytes and on a
// whole archive read from a file, with what it reads written back.

#include "archivers/lzh/LzhArchive.h"
#include "archivers/lzh/LzhHeader.h"
#include "platform/VolumeApi.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string ArchivePath()
{
    static const std::string path = "/dev/shm/zqy-fuzz-lzh-" + std::to_string(::getpid()) + ".lzh";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size >= zqarc::kLzhHeaderProbe)
        zqarc::LzhFixedHeaderSize(data);
    zqarc::LzhHeader header;
    if (zqarc::ParseLzhHeader(bytes, &header)) {
        std::string rebuilt;
        zqarc::BuildLzhHeader(header, &rebuilt);
    }
    if (std::FILE* file = std::fopen(ArchivePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        zqarc::LzhArchive archive(plat::FromHost(ArchivePath()));
        std::vector<zqarc::LzhEntry> entries;
        archive.ReadEntries(&entries);
        for (const zqarc::LzhEntry& entry : entries)
            zqarc::MemberOf(entry);
    }
    return 0;
}
