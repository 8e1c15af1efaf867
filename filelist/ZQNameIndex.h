#pragma once
// The name index of a file list: finds an item's position by its exact name
// (Linux folders may hold "Readme" beside "README"). An open-addressing
// table of positions into the list's item vector, so that entering a name
// copies no text and allocates nothing per item; lookups compare against
// the items' own names. A slot holds the position alone (4 bytes): a
// folder of 100,000 entries has 262,144 slots, and a stored hash would
// double them for little gain at a table kept half empty. The index refers to the vector it was built from:
// the list rebuilds it whenever items move.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZQFileItem;

class ZQNameIndex {
public:
    using Items = std::vector<std::unique_ptr<ZQFileItem>>;

    void Clear();
    /// Enters every item under its name with its position; the first of
    /// two items with one name wins.
    void Rebuild(const Items& items);
    /// Enters items[index] unless an item of that name is entered already.
    void Insert(const Items& items, int index);
    /// After an item was inserted at `position`, the items behind it have
    /// moved up by one: their entries follow them.
    void ShiftAfterInsert(const Items& items, int position);
    /// The position of the item named `name`; -1 when there is none.
    int Find(const Items& items, std::string_view name) const;

    /// FNV-1a over every byte of the name.
    static std::uint32_t HashName(std::string_view name);

private:
    static constexpr std::int32_t kEmpty = -1;

    void Grow(const Items& items);
    void Place(std::uint32_t hash, int index);

    std::vector<std::int32_t> m_slots;  ///< positions; size 0 or a power of two
    std::size_t m_used = 0;
};
