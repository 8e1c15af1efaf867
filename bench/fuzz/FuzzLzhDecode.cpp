// libFuzzer target: the LZH decoders as our reader drives them. The first
// byte picks a method, the next two give the size the data claim to decode
// to, and the rest is the compressed data.

#include "archivers/lzh/LzhArchive.h"
#include "bench/fuzz/FuzzInput.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace {

constexpr const char* kMethods[] = {"-lh0-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-", "-lh6-", "-lh7-",
                                    "-lhx-", "-lz4-", "-lz5-", "-lzs-", "-pm0-", "-pm1-", "-pm2-", "-lhd-"};
constexpr std::size_t kPrefix = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kPrefix)
        return 0;
    const std::string path = zqfuzz::WriteInput(data, size, "data.lzh");
    if (path.empty())
        return 0;
    zqarc::LzhEntry entry;
    entry.header.method = kMethods[data[0] % std::size(kMethods)];
    entry.header.originalSize = data[1] | std::uint64_t{data[2]} << 8;
    entry.header.packedSize = size - kPrefix;
    entry.dataOffset = kPrefix;
    zqarc::LzhArchive archive(path);
    zqfuzz::DiscardingSink sink;
    archive.Decode(entry, sink);
    return 0;
}
