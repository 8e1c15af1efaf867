#pragma once
// What the fuzz targets share: the input written to a file of this process
// in /dev/shm (the readers take files), and a sink that takes member data
// and throws it away.

#include "archivers/core/Extractor.h"
#include "platform/VolumeApi.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace zqfuzz {

/// Writes the input to this process's file named `name`; its program path,
/// empty when it could not be written.
inline std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    const std::string host = "/dev/shm/zqy-fuzz-" + std::to_string(::getpid()) + "-" + name;
    std::FILE* file = std::fopen(host.c_str(), "wb");
    if (file == nullptr)
        return {};
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    return written ? plat::FromHost(host) : std::string();
}

/// Takes whatever a reader delivers, up to a limit, so that a member
/// claiming to be huge cannot make one input run for ever.
class DiscardingSink final : public zqarc::DataSink {
public:
    bool Write(const void*, std::size_t size) override { return Take(size); }
    bool Skip(std::uint64_t size) override { return Take(size); }

private:
    bool Take(std::uint64_t size)
    {
        m_taken += size;
        return m_taken < (std::uint64_t{64} << 20);
    }

    std::uint64_t m_taken = 0;
};

}  // namespace zqfuzz
