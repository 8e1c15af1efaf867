#pragma once
// Writes bit fields most significant bit first, as the LZH methods read them.

#include <cstdint>
#include <string>

namespace zqarc {

class BitWriter {
public:
    explicit BitWriter(std::string& out) : m_out(out) {}

    /// Appends the low `count` bits of `value` (count at most 32).
    void Put(int count, std::uint32_t value)
    {
        if (count == 0)
            return;
        m_bits = (m_bits << count) | (value & (count == 32 ? 0xFFFFFFFFu : (1u << count) - 1));
        m_count += count;
        while (m_count >= 8) {
            m_count -= 8;
            m_out += static_cast<char>((m_bits >> m_count) & 0xFF);
        }
    }

    /// Pads the last byte with zero bits.
    void Flush()
    {
        if (m_count > 0)
            m_out += static_cast<char>((m_bits << (8 - m_count)) & 0xFF);
        m_count = 0;
        m_bits = 0;
    }

private:
    std::string& m_out;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

}  // namespace zqarc
