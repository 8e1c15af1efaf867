#pragma once
// The display lines of the text viewer, stored back to back in blocks of
// memory that are added as the text grows, so that no amount of expanded
// text (tabs, caret pairs, multibyte characters) can outgrow the storage
// and nothing is ever copied to make room. A line never spans two blocks:
// each line is started with the room it may take at most. A block is one
// large page of the system: a 100 MB text fills fifty of them instead of
// faulting in 25,000 small pages one by one.
//
// A value owned by its model; one thread.

#include "platform/MemoryApi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZQTextViewerLines {
public:
    static constexpr std::size_t kBlockSize = plat::kLargePageSize;

    /// Drops every line; the first block is kept for the next text.
    void Clear();

    /// Starts a new line at the write position; `room` bytes (at most
    /// kBlockSize) are kept free for it in one block.
    void StartLine(std::size_t room);
    /// Appends to the last line; bytes beyond the room of a block are dropped.
    void Append(std::string_view bytes);
    /// Adds the entry after the last line that closes it; it reads as an
    /// empty line.
    void CloseLast();

    std::size_t Count() const { return m_count; }
    /// The bytes of line `index` (below Count()); valid until the lines change.
    std::string_view Line(std::size_t index) const;

private:
    struct FreeBlock {
        void operator()(char* block) const { plat::FreeLargePages(block, kBlockSize); }
    };
    using Block = std::unique_ptr<char[], FreeBlock>;

    static constexpr std::size_t kStartsPerBlock = kBlockSize / sizeof(std::uint64_t);

    static Block NewBlock();
    std::size_t BlockOf(std::uint64_t position) const { return static_cast<std::size_t>(position / kBlockSize); }
    std::uint64_t* StartsOf(std::size_t block) const { return reinterpret_cast<std::uint64_t*>(m_startBlocks[block].get()); }
    std::uint64_t Start(std::size_t index) const { return StartsOf(index / kStartsPerBlock)[index % kStartsPerBlock]; }
    void AddStart(std::uint64_t position);

    std::vector<Block> m_blocks;
    /// Bytes used in each block.
    std::vector<std::size_t> m_used;
    /// Where each line starts, as block * kBlockSize + offset, in blocks
    /// of their own (a large file has millions of lines).
    std::vector<Block> m_startBlocks;
    std::size_t m_count = 0;
    std::uint64_t m_write = 0;
};
