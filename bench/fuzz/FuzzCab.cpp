// libFuzzer target: the CAB reader over libmspack, on a whole file: every
// cabinet found in it, every member listed and decoded.

#include "archivers/cab/CabReader.h"
#include "bench/fuzz/FuzzInput.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = zqfuzz::WriteInput(data, size, "archive.cab");
    if (path.empty())
        return 0;
    zqarc::CabReader reader(path);
    for (std::size_t index = 0; index < reader.Count(); ++index) {
        reader.MemberAt(index);
        zqfuzz::DiscardingSink sink;
        reader.Extract(index, sink);
    }
    return 0;
}
