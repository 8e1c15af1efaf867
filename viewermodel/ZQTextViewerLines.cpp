#include "viewermodel/ZQTextViewerLines.h"

#include <algorithm>
#include <cstring>
#include <new>

void ZQTextViewerLines::Clear()
{
    m_blocks.resize(std::min<std::size_t>(m_blocks.size(), 1));
    m_entryBlocks.resize(std::min<std::size_t>(m_entryBlocks.size(), 1));
    m_text = {};
    m_count = 0;
    m_last = nullptr;
    m_room = 0;
    m_write = 0;
    m_lastCopy = 0;
    m_recipe = kNoRecipe;
}

void ZQTextViewerLines::Keep(std::uint64_t offset, std::string_view bytes)
{
    if (m_last == nullptr || bytes.empty())
        return;
    const std::uint64_t entry = *m_last;
    const std::size_t length = LengthOf(entry);
    const bool inText = offset <= m_text.size() && bytes.size() <= m_text.size() - offset && offset < kPositionMask;
    if ((entry & kCopied) == 0 && inText && (length == 0 || PositionOf(entry) + length == offset)) {
        const std::size_t kept = std::min(bytes.size(), kMaxLineBytes - length);
        *m_last = Entry(length == 0 ? offset : PositionOf(entry), length + kept, 0);
        return;
    }
    Append(bytes);
}

void ZQTextViewerLines::Append(std::string_view bytes)
{
    if (m_last == nullptr || bytes.empty() || IsRebuilt(*m_last))
        return;
    if ((*m_last & kCopied) == 0 && m_recipe != kNoRecipe) {
        *m_last = m_recipe;
        return;
    }
    if ((*m_last & kCopied) == 0)
        CopyLast();
    const std::size_t block = BlockOf(m_write);
    const auto offset = static_cast<std::size_t>(m_write % kBlockSize);
    const std::size_t count = std::min({bytes.size(), kBlockSize - offset, kMaxLineBytes - LengthOf(*m_last)});
    std::memcpy(m_blocks[block].get() + offset, bytes.data(), count);
    m_write += count;
    *m_last += static_cast<std::uint64_t>(count) << kLengthShift;
}

void ZQTextViewerLines::CopyLast()
{
    std::size_t block = BlockOf(m_write);
    std::size_t offset = static_cast<std::size_t>(m_write % kBlockSize);
    if (block < m_blocks.size() && kBlockSize - offset < m_room) {
        ++block;
        offset = 0;
    }
    if (block == m_blocks.size())
        m_blocks.push_back(NewBlock());
    const std::string_view shown = Line(m_count - 1);
    const std::size_t length = std::min(shown.size(), kBlockSize - offset);
    if (length > 0)
        std::memcpy(m_blocks[block].get() + offset, shown.data(), length);
    const std::uint64_t position = static_cast<std::uint64_t>(block) * kBlockSize + offset;
    *m_last = Entry(position, length, kCopied);
    m_write = position + length;
}

void ZQTextViewerLines::SettleLast()
{
    if (m_last == nullptr || (*m_last & kCopied) == 0 || IsRebuilt(*m_last))
        return;
    // The last line's copy is the last thing written: giving it back is
    // moving the write position back to its start.
    if (m_lastCopy != 0 && Bytes(m_lastCopy) == Bytes(*m_last)) {
        m_write = PositionOf(*m_last);
        *m_last = m_lastCopy;
        return;
    }
    m_lastCopy = *m_last;
}

void ZQTextViewerLines::CloseLast()
{
    SettleLast();
    AddEntry(Entry(0, 0, 0));
    m_last = nullptr;
}

ZQTextViewerLines::Block ZQTextViewerLines::NewBlock()
{
    // Written before it is read.
    auto* memory = static_cast<char*>(plat::AllocateLargePages(kBlockSize));
    if (memory == nullptr)
        throw std::bad_alloc();
    return Block(memory);
}

std::string_view ZQTextViewerLines::Line(std::size_t index) const
{
    const std::uint64_t entry = EntryAt(index);
    if (IsRebuilt(entry))
        return {};
    return Bytes(entry);
}

std::string_view ZQTextViewerLines::Bytes(std::uint64_t entry) const
{
    const std::uint64_t position = PositionOf(entry);
    const std::size_t length = LengthOf(entry);
    if ((entry & kCopied) == 0)
        return length == 0 ? std::string_view() : std::string_view(m_text.data() + position, length);
    return {m_blocks[BlockOf(position)].get() + position % kBlockSize, length};
}
