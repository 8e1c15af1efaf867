/*
 * Builds length-limited canonical Huffman codes. TreeDepths finds each used symbol's depth in an
 * unrestricted Huffman tree. BuildHuffmanCode keeps only the number of symbols at each depth,
 * clamps deep ones to the limit and repairs the Kraft sum until the code is exactly complete. It
 * then hands lengths out by falling frequency and numbers codes canonically, by length and then by
 * symbol.
 */
#include "archivers/lzh/HuffmanCode.h"

#include <algorithm>
#include <queue>

namespace zqarc {
namespace {

// Depth of every used symbol in an unlimited Huffman tree.
std::vector<int> TreeDepths(const std::vector<std::uint32_t>& frequencies, const std::vector<int>& symbols)
{
    // An index below symbols.size() is a leaf's position in `symbols`; internal nodes are numbered
    // from symbols.size() upward.
    struct Node {
        std::uint64_t weight;
        int index;
    };
    // The queue's top is the lightest node. Among equal weights the smaller index comes first,
    // which makes the tree depend only on the input.
    auto heavier = [](const Node& a, const Node& b) { return a.weight > b.weight || (a.weight == b.weight && a.index > b.index); };
    std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
    // n leaves make n-1 internal nodes, so 2n slots suffice; the root keeps -1.
    std::vector<int> parent(symbols.size() * 2, -1);
    for (std::size_t i = 0; i < symbols.size(); ++i)
        queue.push({frequencies[static_cast<std::size_t>(symbols[i])], static_cast<int>(i)});
    int next = static_cast<int>(symbols.size());
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        parent[static_cast<std::size_t>(a.index)] = next;
        parent[static_cast<std::size_t>(b.index)] = next;
        queue.push({a.weight + b.weight, next++});
    }
    std::vector<int> depths(symbols.size(), 0);
    // Counts parent steps up to the root. Example: frequencies 1, 1, 2 join the two 1s first, and
    // the leaf of weight 2 then pops before the new node of equal weight, giving depths 2, 2, 1.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        for (int node = static_cast<int>(i); parent[static_cast<std::size_t>(node)] >= 0; node = parent[static_cast<std::size_t>(node)])
            ++depths[i];
    }
    return depths;
}

}  // namespace

HuffmanCode BuildHuffmanCode(const std::vector<std::uint32_t>& frequencies, int maxLength)
{
    HuffmanCode code;
    code.lengths.assign(frequencies.size(), 0);
    code.codes.assign(frequencies.size(), 0);
    std::vector<int> symbols;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        if (frequencies[i] != 0)
            symbols.push_back(static_cast<int>(i));
    }
    code.used = static_cast<int>(symbols.size());
    // With fewer than two used symbols, all lengths stay 0.
    if (symbols.size() < 2) {
        code.single = symbols.empty() ? 0 : symbols.front();
        return code;
    }
    // How many symbols get each length; deeper ones are pulled up to the
    // limit and the lengths then pushed down until the code is complete.
    std::vector<int> count(static_cast<std::size_t>(std::max(maxLength, 1)) + 2, 0);
    for (int depth : TreeDepths(frequencies, symbols))
        ++count[static_cast<std::size_t>(std::min(depth, maxLength))];
    // Kraft sum in units of 2^-maxLength; a complete code sums to exactly `full`.
    std::uint64_t kraft = 0;
    for (int length = 1; length <= maxLength; ++length)
        kraft += static_cast<std::uint64_t>(count[static_cast<std::size_t>(length)]) << (maxLength - length);
    const std::uint64_t full = std::uint64_t{1} << maxLength;
    // Each pass drops one leaf at the limit and splits the deepest shorter leaf into two one level
    // down. The symbol count is kept and the sum falls by exactly 1. Example: limit 2 with one
    // leaf at length 1 and three at 2 sums to 5; one pass leaves four at length 2, summing to 4.
    while (kraft > full) {
        --count[static_cast<std::size_t>(maxLength)];
        for (int length = maxLength - 1; length > 0; --length) {
            if (count[static_cast<std::size_t>(length)] != 0) {
                --count[static_cast<std::size_t>(length)];
                count[static_cast<std::size_t>(length) + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    // The most frequent symbols take the shortest lengths.
    std::stable_sort(symbols.begin(), symbols.end(), [&](int a, int b) {
        return frequencies[static_cast<std::size_t>(a)] > frequencies[static_cast<std::size_t>(b)];
    });
    std::size_t next = 0;
    for (int length = 1; length <= maxLength; ++length) {
        for (int k = 0; k < count[static_cast<std::size_t>(length)]; ++k)
            code.lengths[static_cast<std::size_t>(symbols[next++])] = static_cast<std::uint8_t>(length);
    }
    // start[L] is the first code of length L. Example: one symbol each at lengths 1 and 2 and two
    // at 3 give starts 0, 2 and 6, that is codes 0, 10, 110 and 111.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(maxLength) + 2, 0);
    for (int length = 1; length <= maxLength; ++length)
        start[static_cast<std::size_t>(length) + 1] =
            (start[static_cast<std::size_t>(length)] + static_cast<std::uint32_t>(count[static_cast<std::size_t>(length)])) << 1;
    // Within each length, codes are handed out in symbol order.
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        if (code.lengths[i] != 0)
            code.codes[i] = start[code.lengths[i]]++;
    }
    return code;
}

}  // namespace zqarc
