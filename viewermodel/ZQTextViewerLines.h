#pragma once
// The display lines of the text viewer, stored back to back in blocks of
// memory that are added as the text grows, so that no amount of expanded
// text (tabs, caret pairs, multibyte characters) can outgrow the storage
// and nothing is ever copied to make room. A line never spans two blocks:
// each line is started with the room it may take at most.
//
// A value owned by its model; one thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZQTextViewerLines {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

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

    std::size_t Count() const { return m_starts.size(); }
    /// The bytes of line `index` (below Count()); valid until the lines change.
    std::string_view Line(std::size_t index) const;

private:
    std::size_t BlockOf(std::uint64_t position) const { return static_cast<std::size_t>(position / kBlockSize); }

    std::vector<std::unique_ptr<char[]>> m_blocks;
    /// Bytes used in each block.
    std::vector<std::size_t> m_used;
    /// Where each line starts, as block * kBlockSize + offset.
    std::vector<std::uint64_t> m_starts;
    std::uint64_t m_write = 0;
};
