#include "viewermodel/ZQTextViewerLines.h"

#include <algorithm>
#include <cstring>

namespace {

// Lines are counted in the hundreds of thousands for a large file.
constexpr std::size_t kInitialLines = 1024;

}  // namespace

void ZQTextViewerLines::Clear()
{
    m_blocks.resize(std::min<std::size_t>(m_blocks.size(), 1));
    m_used.assign(m_blocks.size(), 0);
    m_starts.clear();
    m_starts.shrink_to_fit();
    m_starts.reserve(kInitialLines);
    m_write = 0;
}

void ZQTextViewerLines::StartLine(std::size_t room)
{
    room = std::min(room, kBlockSize);
    std::size_t block = BlockOf(m_write);
    std::size_t offset = static_cast<std::size_t>(m_write % kBlockSize);
    if (block < m_blocks.size() && kBlockSize - offset < room) {
        ++block;
        offset = 0;
    }
    if (block == m_blocks.size()) {
        // Written before it is read: no need to clear it first.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        m_used.push_back(0);
    }
    m_write = static_cast<std::uint64_t>(block) * kBlockSize + offset;
    m_starts.push_back(m_write);
}

void ZQTextViewerLines::Append(std::string_view bytes)
{
    const std::size_t block = BlockOf(m_write);
    if (block >= m_blocks.size())
        return;
    const auto offset = static_cast<std::size_t>(m_write % kBlockSize);
    const std::size_t count = std::min(bytes.size(), kBlockSize - offset);
    std::memcpy(m_blocks[block].get() + offset, bytes.data(), count);
    m_write += count;
    m_used[block] = offset + count;
}

void ZQTextViewerLines::CloseLast()
{
    m_starts.push_back(m_write);
}

std::string_view ZQTextViewerLines::Line(std::size_t index) const
{
    const std::uint64_t start = m_starts[index];
    const std::size_t block = BlockOf(start);
    if (block >= m_blocks.size())
        return {};
    std::uint64_t end = index + 1 < m_starts.size() ? m_starts[index + 1] : m_write;
    // A line that ends its block is followed by one in the next.
    if (BlockOf(end) != block)
        end = static_cast<std::uint64_t>(block) * kBlockSize + m_used[block];
    const auto offset = static_cast<std::size_t>(start % kBlockSize);
    return {m_blocks[block].get() + offset, static_cast<std::size_t>(end - start)};
}
