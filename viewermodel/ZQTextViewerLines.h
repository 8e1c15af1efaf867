#pragma once
// The display lines of the text viewer. A line that shows bytes of the
// file as they are points into the file's view (the text); only a line that
// had to be changed (decoded, tabs expanded, caret pairs, characters left
// out) is copied, back to back with the other copies in blocks of memory
// that are added as the text grows, so that no amount of expanded text can
// outgrow the storage and nothing is ever copied again to make room. A
// copied line never spans two blocks: it is started with the room it may
// take at most. A block is one large page of the system, mapped at once
// instead of 512 small pages faulted in one by one; so are the blocks of
// line entries (8 bytes a line). A finished copy that equals the copy
// before it is not kept twice: the line shares the earlier one, so that a
// run of like lines (a file of zero bytes, a ruled table) costs the copy
// of one.
//
// A line may instead be given a recipe when it starts: a number from which
// its model can build it again from the text at any time. A line that has
// one and must be copied keeps only the recipe, so that lines that all
// differ (decoded text, random bytes) cost their entries and no copies;
// the model rebuilds them when they are read.
//
// A value owned by its model; one thread.

#include "platform/MemoryApi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZQTextViewerLines {
public:
    static constexpr std::size_t kBlockSize = plat::kLargePageSize;
    /// The most bytes of one line; what goes beyond is dropped.
    static constexpr std::size_t kMaxLineBytes = (std::size_t{1} << 15) - 2;
    /// The largest recipe; kNoRecipe: the line is copied when it must be.
    static constexpr std::uint64_t kMaxRecipe = (std::uint64_t{1} << 48) - 1;
    static constexpr std::uint64_t kNoRecipe = ~std::uint64_t{0};

    /// Drops every line and the text; the first block is kept for the next.
    void Clear();
    /// The text that lines may point into instead of holding copies (the
    /// file's view); it must stay where it is until Clear. Empty: every line
    /// is copied.
    void SetText(std::string_view text) { m_text = text; }

    /// Starts a new line; `room` bytes (at most kBlockSize) are kept free
    /// for it in one block should it be copied. With a `recipe` (at most
    /// kMaxRecipe) it is never copied: should it have to be, it keeps the
    /// recipe instead and no bytes.
    void StartLine(std::size_t room, std::uint64_t recipe = kNoRecipe)
    {
        SettleLast();
        m_room = std::min(room, kBlockSize);
        m_recipe = recipe <= kMaxRecipe ? kRebuilt | recipe : kNoRecipe;
        AddEntry(Entry(0, 0, 0));
    }
    /// Appends `bytes`, which the text holds at `offset`, to the last line.
    /// While the line shows the text's bytes in a row it points to them;
    /// otherwise they are copied.
    void Keep(std::uint64_t offset, std::string_view bytes);
    /// Appends a copy of `bytes` to the last line; the line becomes a copy.
    /// Bytes beyond the room of a block are dropped.
    void Append(std::string_view bytes);
    /// Adds the entry after the last line that closes it; it reads as an
    /// empty line.
    void CloseLast();

    std::size_t Count() const { return m_count; }
    /// The bytes of line `index` (below Count()); valid until the lines
    /// change. Empty for a line that keeps a recipe.
    std::string_view Line(std::size_t index) const;
    /// The recipe line `index` keeps instead of its bytes; kNoRecipe when
    /// Line holds them.
    std::uint64_t RecipeOf(std::size_t index) const
    {
        const std::uint64_t entry = EntryAt(index);
        return IsRebuilt(entry) ? PositionOf(entry) : kNoRecipe;
    }

private:
    struct FreeBlock {
        void operator()(char* block) const { plat::FreeLargePages(block, kBlockSize); }
    };
    using Block = std::unique_ptr<char[], FreeBlock>;

    /// A line is one 64-bit entry: where it starts (in the text, or in the
    /// copies as block * kBlockSize + offset), its length, and whether it is
    /// a copy.
    static constexpr int kLengthShift = 48;
    static constexpr std::uint64_t kPositionMask = (std::uint64_t{1} << kLengthShift) - 1;
    static constexpr std::uint64_t kCopied = std::uint64_t{1} << 63;
    static_assert(kMaxLineBytes < (kCopied >> kLengthShift) - 1, "the length fits between position and flag");
    static_assert(kMaxRecipe == kPositionMask, "a recipe takes the place of the position");
    /// A line that keeps a recipe: a copy of a length no copy has.
    static constexpr std::uint64_t kRebuilt = ~kPositionMask;
    static bool IsRebuilt(std::uint64_t entry) { return (entry & ~kPositionMask) == kRebuilt; }

    static constexpr std::size_t kEntriesPerBlock = kBlockSize / sizeof(std::uint64_t);

    static Block NewBlock();
    static std::uint64_t Entry(std::uint64_t position, std::size_t length, std::uint64_t copied)
    {
        return copied | static_cast<std::uint64_t>(length) << kLengthShift | position;
    }
    static std::uint64_t PositionOf(std::uint64_t entry) { return entry & kPositionMask; }
    static std::size_t LengthOf(std::uint64_t entry) { return (entry & ~kCopied) >> kLengthShift; }
    std::size_t BlockOf(std::uint64_t position) const { return static_cast<std::size_t>(position / kBlockSize); }
    std::uint64_t* EntriesOf(std::size_t block) const { return reinterpret_cast<std::uint64_t*>(m_entryBlocks[block].get()); }
    std::uint64_t EntryAt(std::size_t index) const { return EntriesOf(index / kEntriesPerBlock)[index % kEntriesPerBlock]; }
    void AddEntry(std::uint64_t entry)
    {
        if (m_count == m_entryBlocks.size() * kEntriesPerBlock)
            m_entryBlocks.push_back(NewBlock());
        m_last = &EntriesOf(m_count / kEntriesPerBlock)[m_count % kEntriesPerBlock];
        *m_last = entry;
        ++m_count;
    }
    /// Copies the last line, which points into the text, into the blocks.
    void CopyLast();
    /// The last line is finished: a copy equal to the copy before it
    /// shares that one, and its own bytes are given back.
    void SettleLast();
    std::string_view Bytes(std::uint64_t entry) const;

    std::string_view m_text;
    /// The copied lines.
    std::vector<Block> m_blocks;
    /// The entries, in blocks of their own (a large file has millions of lines).
    std::vector<Block> m_entryBlocks;
    std::size_t m_count = 0;
    /// The entry of the last line.
    std::uint64_t* m_last = nullptr;
    /// Room kept for the last line should it be copied.
    std::size_t m_room = 0;
    /// Where the next copy goes.
    std::uint64_t m_write = 0;
    /// The entry of the last finished copy; 0 when there is none.
    std::uint64_t m_lastCopy = 0;
    /// The entry the last line takes should it have to be copied.
    std::uint64_t m_recipe = kNoRecipe;
};
