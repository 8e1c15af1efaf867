/*
 * Computes the reflected CRC-16 over 0xA001 (0x8005 reversed) one byte at a time, using a
 * 256-entry table built at compile time. Each step indexes the table with the low byte of crc XOR
 * the data byte and XORs in crc shifted right by 8, so chained calls continue a running CRC.
 */
#include "archivers/lzh/LzhCrc16.h"

#include <array>

namespace zqarc {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable()
{
    std::array<std::uint16_t, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) != 0 ? (value >> 1) ^ 0xA001u : value >> 1;
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t UpdateLzhCrc16(std::uint16_t crc, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>(kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

}  // namespace zqarc
