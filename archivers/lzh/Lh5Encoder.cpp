#include "archivers/lzh/Lh5Encoder.h"

#include "archivers/lzh/HuffmanCode.h"

namespace zqarc {
namespace {

constexpr unsigned kMaxMatch = 256;
constexpr std::size_t kCodeCount = 256 + kMaxMatch - LzParser::kMinMatch + 1;  // 510
constexpr std::size_t kLengthCodeCount = 19;                                   // 16 lengths + 3 run codes
constexpr int kMaxCodeLength = 16;
constexpr int kCodeCountBits = 9;
constexpr int kLengthCodeBits = 5;
constexpr std::size_t kBlockSymbols = 0x8000;

unsigned BitCount(unsigned value)
{
    unsigned count = 0;
    while (value != 0) {
        ++count;
        value >>= 1;
    }
    return count;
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

}  // namespace

Lh5Encoder::Lh5Encoder(unsigned windowBits)
    : m_windowBits(windowBits),
      m_parser(LzParameters {windowBits, kMaxMatch}),
      m_bits(m_output),
      m_codeFrequencies(kCodeCount, 0),
      m_distanceFrequencies(windowBits + 1, 0)
{
    m_symbols.reserve(kBlockSymbols);
}

void Lh5Encoder::Feed(const std::uint8_t* data, std::size_t size)
{
    m_parser.Feed(data, size, *this);
}

void Lh5Encoder::Finish()
{
    m_parser.Finish(*this);
    if (!m_symbols.empty())
        WriteBlock();
    m_bits.Flush();
}

void Lh5Encoder::Literal(std::uint8_t byte)
{
    m_symbols.push_back(byte);
    ++m_codeFrequencies[byte];
    if (m_symbols.size() == kBlockSymbols)
        WriteBlock();
}

void Lh5Encoder::Match(unsigned length, unsigned distance)
{
    const unsigned symbol = 256 + length - LzParser::kMinMatch;
    const unsigned offset = distance - 1;
    m_symbols.push_back(symbol | offset << 9);
    ++m_codeFrequencies[symbol];
    ++m_distanceFrequencies[BitCount(offset)];
    if (m_symbols.size() == kBlockSymbols)
        WriteBlock();
}

void Lh5Encoder::WriteBlock()
{
    const int distanceCountBits = m_windowBits == 13 ? 4 : 5;
    m_bits.Put(16, static_cast<std::uint32_t>(m_symbols.size()));
    const HuffmanCode codes = BuildHuffmanCode(m_codeFrequencies, kMaxCodeLength);
    if (codes.used >= 2) {
        std::vector<std::uint32_t> lengthFrequencies(kLengthCodeCount, 0);
        ForEachLengthSymbol(codes.lengths, [&](unsigned symbol, int, unsigned) { ++lengthFrequencies[symbol]; });
        const HuffmanCode lengthCode = BuildHuffmanCode(lengthFrequencies, kMaxCodeLength);
        if (lengthCode.used >= 2) {
            WriteSmallLengths(m_bits, lengthCode.lengths, kLengthCodeBits, 3);
        } else {
            m_bits.Put(kLengthCodeBits, 0);
            m_bits.Put(kLengthCodeBits, static_cast<std::uint32_t>(lengthCode.single));
        }
        std::size_t count = codes.lengths.size();
        while (count > 0 && codes.lengths[count - 1] == 0)
            --count;
        m_bits.Put(kCodeCountBits, static_cast<std::uint32_t>(count));
        ForEachLengthSymbol(codes.lengths, [&](unsigned symbol, int extraBits, unsigned extra) {
            WriteSymbol(m_bits, lengthCode, symbol);
            m_bits.Put(extraBits, extra);
        });
    } else {
        m_bits.Put(kLengthCodeBits, 0);
        m_bits.Put(kLengthCodeBits, 0);
        m_bits.Put(kCodeCountBits, 0);
        m_bits.Put(kCodeCountBits, static_cast<std::uint32_t>(codes.single));
    }
    const HuffmanCode distances = BuildHuffmanCode(m_distanceFrequencies, kMaxCodeLength);
    if (distances.used >= 2) {
        WriteSmallLengths(m_bits, distances.lengths, distanceCountBits, 0);
    } else {
        m_bits.Put(distanceCountBits, 0);
        m_bits.Put(distanceCountBits, static_cast<std::uint32_t>(distances.single));
    }
    for (std::uint32_t entry : m_symbols) {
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
    m_symbols.clear();
    std::fill(m_codeFrequencies.begin(), m_codeFrequencies.end(), 0);
    std::fill(m_distanceFrequencies.begin(), m_distanceFrequencies.end(), 0);
}

}  // namespace zqarc
