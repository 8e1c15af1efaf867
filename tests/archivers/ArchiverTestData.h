#pragma once
// Inputs for the archiver tests: data of the shapes that matter to a
// compressor, made on the spot and the same on every run.

#include <cstdint>
#include <string>

namespace zqarctest {

/// The CRC-32 that RAR and ARJ keep of their headers and data.
inline std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

/// Appends `value` as `bytes` little-endian bytes.
inline void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

/// Bytes no compressor can shrink.
inline std::string RandomBytes(std::size_t size, std::uint32_t seed = 1)
{
    std::string bytes(size, '\0');
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

/// Text with long and short repeats at every distance a window allows.
inline std::string TextLike(std::size_t size, std::uint32_t seed = 7)
{
    static const char* const kWords[] = {"archive ", "member ", "folder ", "the ", "of ", "書庫 ", "展開 ",
                                         "compress\n", "header ", "level ", "0123456789 ", "zq/y "};
    std::string text;
    std::uint64_t state = seed;
    while (text.size() < size) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        text += kWords[(state >> 33) % (sizeof kWords / sizeof *kWords)];
        if ((state >> 20) % 97 == 0 && text.size() > 70000)
            text += text.substr(text.size() - 65000, 300);  // a repeat near the largest distance
    }
    text.resize(size);
    return text;
}

}  // namespace zqarctest
