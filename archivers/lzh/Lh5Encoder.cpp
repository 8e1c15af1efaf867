#include "archivers/lzh/Lh5Encoder.h"

#include "archivers/lzh/HuffmanCode.h"

#include <bit>

namespace zqarc {
namespace {

constexpr unsigned kMaxMatch = 256;
constexpr std::size_t kCodeCount = 256 + kMaxMatch - LzParser::kMinMatch + 1;  // 510
constexpr std::size_t kLengthCodeCount = 19;                                   // 16 lengths + 3 run codes
constexpr int kMaxCodeLength = 16;
constexpr int kCodeCountBits = 9;
constexpr int kLengthCodeBits = 5;
constexpr std::size_t kBlockSymbols = 0x8000;
// libarchive (bsdtar) reads a block's symbol count, and the code lengths
// stored in three-bit fields, through a 64-bit cache: when the cache holds
// too few bits and the bytes left cannot fill it whole, it refuses the data
// ("Bad lzh data") although they hold the bits it needs. Its block size is
// not the matter. So the tables of the last block are followed by at least
// 64 bits of symbols: it holds at least this many symbols, none of them
// coded in zero bits.
constexpr std::size_t kLastBlockSymbols = 64;

unsigned BitCount(unsigned value)
{
    return static_cast<unsigned>(std::bit_width(value));
}

// Applies `emit` to the run-length form of the code lengths: a length k
// is symbol k + 2; runs of zeros use symbols 0 to 2 with extra bits.
template <typename Emit>
void ForEachLengthSymbol(const std::vector<std::uint8_t>& lengths, Emit emit)
{
    std::size_t count = lengths.size();
    while (count > 0 && lengths[count - 1] == 0)
        --count;
    std::size_t i = 0;
    while (i < count) {
        const unsigned length = lengths[i++];
        if (length != 0) {
            emit(length + 2, 0, 0);
            continue;
        }
        unsigned zeros = 1;
        while (i < count && lengths[i] == 0) {
            ++i;
            ++zeros;
        }
        if (zeros <= 2) {
            for (unsigned k = 0; k < zeros; ++k)
                emit(0, 0, 0);
        } else if (zeros <= 18) {
            emit(1, 4, zeros - 3);
        } else if (zeros == 19) {
            emit(0, 0, 0);
            emit(1, 4, 15);
        } else {
            emit(2, kCodeCountBits, zeros - 20);
        }
    }
}

// The lengths of a small code: 0 to 6 in three bits, longer ones as 7
// followed by a run of ones and a zero. After the entry at `special`, two
// bits skip up to three zero lengths.
void WriteSmallLengths(BitWriter& bits, const std::vector<std::uint8_t>& lengths, int countBits, std::size_t special)
{
    std::size_t count = lengths.size();
    while (count > 0 && lengths[count - 1] == 0)
        --count;
    bits.Put(countBits, static_cast<std::uint32_t>(count));
    std::size_t i = 0;
    while (i < count) {
        const unsigned length = lengths[i++];
        if (length <= 6)
            bits.Put(3, length);
        else
            bits.Put(static_cast<int>(length) - 3, (1u << (length - 3)) - 2);
        if (i == special) {
            while (i < 6 && i < lengths.size() && lengths[i] == 0)
                ++i;
            bits.Put(2, static_cast<std::uint32_t>((i - 3) & 3));
        }
    }
}

void WriteSymbol(BitWriter& bits, const HuffmanCode& code, std::size_t symbol)
{
    bits.Put(code.lengths[symbol], code.codes[symbol]);
}

// The code of the literals and lengths, preceded by the code of its lengths.
void WriteCodeTables(BitWriter& bits, const HuffmanCode& codes)
{
    if (codes.used < 2) {
        bits.Put(kLengthCodeBits, 0);
        bits.Put(kLengthCodeBits, 0);
        bits.Put(kCodeCountBits, 0);
        bits.Put(kCodeCountBits, static_cast<std::uint32_t>(codes.single));
        return;
    }
    std::vector<std::uint32_t> lengthFrequencies(kLengthCodeCount, 0);
    ForEachLengthSymbol(codes.lengths, [&](unsigned symbol, int, unsigned) { ++lengthFrequencies[symbol]; });
    const HuffmanCode lengthCode = BuildHuffmanCode(lengthFrequencies, kMaxCodeLength);
    if (lengthCode.used >= 2) {
        WriteSmallLengths(bits, lengthCode.lengths, kLengthCodeBits, 3);
    } else {
        bits.Put(kLengthCodeBits, 0);
        bits.Put(kLengthCodeBits, static_cast<std::uint32_t>(lengthCode.single));
    }
    std::size_t count = codes.lengths.size();
    while (count > 0 && codes.lengths[count - 1] == 0)
        --count;
    bits.Put(kCodeCountBits, static_cast<std::uint32_t>(count));
    ForEachLengthSymbol(codes.lengths, [&](unsigned symbol, int extraBits, unsigned extra) {
        WriteSymbol(bits, lengthCode, symbol);
        bits.Put(extraBits, extra);
    });
}

void WriteDistanceTable(BitWriter& bits, const HuffmanCode& distances, int countBits)
{
    if (distances.used >= 2) {
        WriteSmallLengths(bits, distances.lengths, countBits, 0);
    } else {
        bits.Put(countBits, 0);
        bits.Put(countBits, static_cast<std::uint32_t>(distances.single));
    }
}

}  // namespace

Lh5Encoder::Lh5Encoder(unsigned windowBits)
    : m_windowBits(windowBits), m_parser(LzParameters {windowBits, kMaxMatch}), m_bits(m_output)
{
    m_symbols.reserve(kBlockSymbols + kLastBlockSymbols);
}

void Lh5Encoder::Feed(const std::uint8_t* data, std::size_t size)
{
    m_parser.Feed(data, size, *this);
}

void Lh5Encoder::Finish()
{
    m_parser.Finish(*this);
    // Symbols past a full block still held here are too few to make the
    // last block alone: it takes the last kLastBlockSymbols instead.
    const std::size_t count = m_symbols.size();
    const std::size_t last = count > kBlockSymbols ? count - kLastBlockSymbols : 0;
    if (last > 0)
        WriteBlock(0, last, false);
    if (count > 0)
        WriteBlock(last, count, true);
    m_bits.Flush();
}

void Lh5Encoder::Literal(std::uint8_t byte)
{
    Add(byte);
}

void Lh5Encoder::Match(unsigned length, unsigned distance)
{
    Add((256 + length - LzParser::kMinMatch) | (distance - 1) << 9);
}

void Lh5Encoder::Add(std::uint32_t entry)
{
    m_symbols.push_back(entry);
    // A full block waits until enough symbols follow it to make a last
    // block of their own, should the data end there.
    if (m_symbols.size() == kBlockSymbols + kLastBlockSymbols) {
        WriteBlock(0, kBlockSymbols, false);
        m_symbols.erase(m_symbols.begin(), m_symbols.begin() + kBlockSymbols);
    }
}

void Lh5Encoder::WriteBlock(std::size_t begin, std::size_t end, bool last)
{
    std::vector<std::uint32_t> codeFrequencies(kCodeCount, 0);
    std::vector<std::uint32_t> distanceFrequencies(m_windowBits + 1, 0);
    for (std::size_t i = begin; i < end; ++i) {
        const unsigned symbol = m_symbols[i] & 0x1FF;
        ++codeFrequencies[symbol];
        if (symbol >= 256)
            ++distanceFrequencies[BitCount(m_symbols[i] >> 9)];
    }
    HuffmanCode codes = BuildHuffmanCode(codeFrequencies, kMaxCodeLength);
    if (last && codes.used < 2) {
        // A code of one symbol takes no bits; pairing it with an unused
        // neighbour makes every symbol take one.
        ++codeFrequencies[static_cast<std::size_t>(codes.single) ^ 1];
        codes = BuildHuffmanCode(codeFrequencies, kMaxCodeLength);
    }
    m_bits.Put(16, static_cast<std::uint32_t>(end - begin));
    WriteCodeTables(m_bits, codes);
    const HuffmanCode distances = BuildHuffmanCode(distanceFrequencies, kMaxCodeLength);
    WriteDistanceTable(m_bits, distances, m_windowBits == 13 ? 4 : 5);
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint32_t entry = m_symbols[i];
        const unsigned symbol = entry & 0x1FF;
        WriteSymbol(m_bits, codes, symbol);
        if (symbol < 256)
            continue;
        const unsigned offset = entry >> 9;
        const unsigned bitCount = BitCount(offset);
        WriteSymbol(m_bits, distances, bitCount);
        if (bitCount > 1)
            m_bits.Put(static_cast<int>(bitCount) - 1, offset & ((1u << (bitCount - 1)) - 1));
    }
}

}  // namespace zqarc
