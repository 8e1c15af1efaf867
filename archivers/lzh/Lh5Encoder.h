#pragma once
// The -lh5-, -lh6- and -lh7- methods: LZ77 over an 8, 32 or 64 KiB window,
// then blocks of static Huffman codes. A block starts with its size in
// symbols and three code tables: a small one that codes the lengths of
// the literal and length code, that code itself, and the code of the
// distance bit counts.

#include "archivers/lzh/BitWriter.h"
#include "archivers/lzh/LzParser.h"
#include "archivers/lzh/LzhEncoder.h"

#include <vector>

namespace zqarc {

class Lh5Encoder final : public LzhEncoder, private LzSink {
public:
    /// windowBits: 13 (-lh5-), 15 (-lh6-) or 16 (-lh7-).
    explicit Lh5Encoder(unsigned windowBits);

    void Feed(const std::uint8_t* data, std::size_t size) override;
    void Finish() override;

private:
    void Literal(std::uint8_t byte) override;
    void Match(unsigned length, unsigned distance) override;
    void Add(std::uint32_t entry);
    /// Writes m_symbols[begin, end) as one block; `last` when no block follows.
    void WriteBlock(std::size_t begin, std::size_t end, bool last);

    unsigned m_windowBits;
    LzParser m_parser;
    BitWriter m_bits;
    /// Symbol (low 9 bits) and distance - 1 (above) of each symbol not
    /// yet written.
    std::vector<std::uint32_t> m_symbols;
};

}  // namespace zqarc
