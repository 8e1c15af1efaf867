#pragma once
// The CRC-16 of LZH archives (polynomial 0x8005, reflected, starting at 0):
// over member data, and over level 2 headers.

#include <cstddef>
#include <cstdint>

namespace zqarc {

std::uint16_t UpdateLzhCrc16(std::uint16_t crc, const void* data, std::size_t size);

}  // namespace zqarc
