#include "archivers/lzh/Lh1Encoder.h"

#include <algorithm>

namespace zqarc {
namespace {

constexpr unsigned kMaxMatch = 60;
constexpr std::uint32_t kRebuildWeight = 0x8000;

// The fixed code of a distance's upper six bits: 1 code of 3 bits, 3 of 4,
// 8 of 5, 12 of 6, 24 of 7 and 16 of 8, assigned in order.
struct DistanceCode {
    std::array<std::uint8_t, 64> lengths {};
    std::array<std::uint8_t, 64> codes {};
};

DistanceCode MakeDistanceCode()
{
    constexpr std::array<unsigned, 6> counts {1, 3, 8, 12, 24, 16};
    DistanceCode table;
    unsigned code = 0;  // left-aligned in eight bits
    unsigned index = 0;
    for (unsigned group = 0; group < counts.size(); ++group) {
        const unsigned length = group + 3;
        for (unsigned k = 0; k < counts[group]; ++k) {
            table.lengths[index] = static_cast<std::uint8_t>(length);
            table.codes[index] = static_cast<std::uint8_t>(code >> (8 - length));
            code += 1u << (8 - length);
            ++index;
        }
    }
    return table;
}

const DistanceCode& Distances()
{
    static const DistanceCode table = MakeDistanceCode();
    return table;
}

}  // namespace

Lh1Encoder::Lh1Encoder() : m_parser(LzParameters {12, kMaxMatch, 128, kMaxMatch, 16}), m_bits(m_output)
{
    for (unsigned i = 0; i < kSymbols; ++i) {
        m_weight[i] = 1;
        m_children[i] = i + kNodes;
        m_parent[i + kNodes] = i;
    }
    for (unsigned i = 0, node = kSymbols; node <= kRoot; i += 2, ++node) {
        m_weight[node] = m_weight[i] + m_weight[i + 1];
        m_children[node] = i;
        m_parent[i] = m_parent[i + 1] = node;
    }
    m_weight[kNodes] = 0xFFFFFFFF;  // a sentinel above every weight
    m_parent[kRoot] = 0;
}

void Lh1Encoder::Feed(const std::uint8_t* data, std::size_t size)
{
    m_parser.Feed(data, size, *this);
}

void Lh1Encoder::Finish()
{
    m_parser.Finish(*this);
    m_bits.Flush();
}

void Lh1Encoder::Literal(std::uint8_t byte)
{
    WriteSymbol(byte);
}

void Lh1Encoder::Match(unsigned length, unsigned distance)
{
    WriteSymbol(256 + length - LzParser::kMinMatch);
    const unsigned offset = distance - 1;
    const DistanceCode& table = Distances();
    m_bits.Put(table.lengths[offset >> 6], table.codes[offset >> 6]);
    m_bits.Put(6, offset & 0x3F);
}

void Lh1Encoder::WriteSymbol(unsigned symbol)
{
    // Walk from the leaf to the root; an odd node is the second child (bit 1).
    std::uint64_t path = 0;
    int length = 0;
    for (unsigned node = m_parent[symbol + kNodes]; node != kRoot; node = m_parent[node]) {
        path |= static_cast<std::uint64_t>(node & 1) << length;
        ++length;
    }
    while (length > 0) {
        const int part = std::min(length, 32);
        length -= part;
        m_bits.Put(part, static_cast<std::uint32_t>(path >> length));
    }
    Update(symbol);
}

void Lh1Encoder::Update(unsigned symbol)
{
    if (m_weight[kRoot] == kRebuildWeight)
        Rebuild();
    unsigned node = m_parent[symbol + kNodes];
    do {
        const std::uint32_t weight = ++m_weight[node];
        if (weight > m_weight[node + 1]) {
            // Swap with the last node of the old weight so the order holds.
            unsigned other = node + 1;
            while (weight > m_weight[other + 1])
                ++other;
            m_weight[node] = m_weight[other];
            m_weight[other] = weight;
            const unsigned mine = m_children[node];
            m_parent[mine] = other;
            if (mine < kNodes)
                m_parent[mine + 1] = other;
            const unsigned theirs = m_children[other];
            m_children[other] = mine;
            m_parent[theirs] = node;
            if (theirs < kNodes)
                m_parent[theirs + 1] = node;
            m_children[node] = theirs;
            node = other;
        }
        node = m_parent[node];
    } while (node != 0);
}

void Lh1Encoder::Rebuild()
{
    // Leaves first, in their order, with halved weights.
    unsigned leaves = 0;
    for (unsigned i = 0; i < kNodes; ++i) {
        if (m_children[i] >= kNodes) {
            m_weight[leaves] = (m_weight[i] + 1) / 2;
            m_children[leaves] = m_children[i];
            ++leaves;
        }
    }
    // Join the two lightest nodes each time, keeping the weight order: a
    // new node goes after every node of equal weight.
    for (unsigned i = 0, node = kSymbols; node < kNodes; i += 2, ++node) {
        const std::uint32_t weight = m_weight[i] + m_weight[i + 1];
        unsigned at = node;
        while (at > 0 && weight < m_weight[at - 1])
            --at;
        std::copy_backward(m_weight.begin() + at, m_weight.begin() + node, m_weight.begin() + node + 1);
        std::copy_backward(m_children.begin() + at, m_children.begin() + node, m_children.begin() + node + 1);
        m_weight[at] = weight;
        m_children[at] = i;
    }
    for (unsigned i = 0; i < kNodes; ++i) {
        const unsigned child = m_children[i];
        m_parent[child] = i;
        if (child < kNodes)
            m_parent[child + 1] = i;
    }
}

}  // namespace zqarc
