#pragma once
// The -lh1- method: LZ77 over a 4 KiB window with matches of 3 to 60
// bytes, literals and match lengths in one adaptive Huffman code that both
// sides update after every symbol, and distances as a fixed code for their
// upper six bits followed by the lower six bits as they are.

#include "archivers/lzh/BitWriter.h"
#include "archivers/lzh/LzParser.h"
#include "archivers/lzh/LzhEncoder.h"

#include <array>
#include <cstdint>

namespace zqarc {

class Lh1Encoder final : public LzhEncoder, private LzSink {
public:
    Lh1Encoder();

    void Feed(const std::uint8_t* data, std::size_t size) override;
    void Finish() override;

    static constexpr unsigned kSymbols = 314;  ///< 256 literals and lengths 3 to 60

private:
    static constexpr unsigned kNodes = 2 * kSymbols - 1;
    static constexpr unsigned kRoot = kNodes - 1;

    void Literal(std::uint8_t byte) override;
    void Match(unsigned length, unsigned distance) override;
    void WriteSymbol(unsigned symbol);
    void Update(unsigned symbol);
    void Rebuild();

    LzParser m_parser;
    BitWriter m_bits;
    // The code tree in sibling order: nodes sorted by weight, the root last;
    // children[n] is the first of a node's two children (the second follows
    // it), or kNodes + symbol for a leaf; parent holds the parent of every
    // node and, past kNodes, the leaf node of every symbol.
    std::array<std::uint32_t, kNodes + 1> m_weight {};
    std::array<std::uint32_t, kNodes + kSymbols> m_parent {};
    std::array<std::uint32_t, kNodes> m_children {};
};

}  // namespace zqarc
