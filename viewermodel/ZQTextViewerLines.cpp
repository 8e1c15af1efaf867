#include "viewermodel/ZQTextViewerLines.h"

#include <algorithm>
#include <cstring>
#include <new>

void ZQTextViewerLines::Clear()
{
    m_blocks.resize(std::min<std::size_t>(m_blocks.size(), 1));
    m_used.assign(m_blocks.size(), 0);
    m_startBlocks.resize(std::min<std::size_t>(m_startBlocks.size(), 1));
    m_count = 0;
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
        m_blocks.push_back(NewBlock());
        m_used.push_back(0);
    }
    m_write = static_cast<std::uint64_t>(block) * kBlockSize + offset;
    AddStart(m_write);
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
    AddStart(m_write);
}

ZQTextViewerLines::Block ZQTextViewerLines::NewBlock()
{
    // Written before it is read.
    auto* memory = static_cast<char*>(plat::AllocateLargePages(kBlockSize));
    if (memory == nullptr)
        throw std::bad_alloc();
    return Block(memory);
}

void ZQTextViewerLines::AddStart(std::uint64_t position)
{
    if (m_count == m_startBlocks.size() * kStartsPerBlock)
        m_startBlocks.push_back(NewBlock());
    StartsOf(m_count / kStartsPerBlock)[m_count % kStartsPerBlock] = position;
    ++m_count;
}

std::string_view ZQTextViewerLines::Line(std::size_t index) const
{
    const std::uint64_t start = Start(index);
    const std::size_t block = BlockOf(start);
    if (block >= m_blocks.size())
        return {};
    std::uint64_t end = index + 1 < m_count ? Start(index + 1) : m_write;
    // A line that ends its block is followed by one in the next.
    if (BlockOf(end) != block)
        end = static_cast<std::uint64_t>(block) * kBlockSize + m_used[block];
    const auto offset = static_cast<std::size_t>(start % kBlockSize);
    return {m_blocks[block].get() + offset, static_cast<std::size_t>(end - start)};
}
