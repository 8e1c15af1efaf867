#pragma once
// Static Huffman codes as the -lh5- family stores them: lengths limited to
// a maximum, always forming a complete code (the decoders refuse anything
// else), and canonical codes assigned by length, then by symbol.

#include <cstdint>
#include <vector>

namespace zqarc {

struct HuffmanCode {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint32_t> codes;
    /// Used symbols; with fewer than two, every length is 0 and `single`
    /// is the one used symbol (0 when none is).
    int used = 0;
    int single = 0;
};

/// Builds the code for `frequencies`, no length above `maxLength`.
HuffmanCode BuildHuffmanCode(const std::vector<std::uint32_t>& frequencies, int maxLength);

}  // namespace zqarc
