#include "filelist/ZQNameIndex.h"

#include "filelist/ZQFileItem.h"

namespace {

// Must be a power of two: every probe wraps its slot number with the mask size - 1.
constexpr std::size_t kMinSlots = 16;

std::string_view NameOf(const ZQNameIndex::Items& items, int index)
{
    return items[static_cast<std::size_t>(index)]->GetNameText();
}

}  // namespace

void ZQNameIndex::Clear()
{
    m_slots.clear();
    m_used = 0;
}

void ZQNameIndex::Rebuild(const Items& items)
{
    Clear();
    std::size_t capacity = kMinSlots;
    // Sized to at least twice the item count. For 100,000 items, 16 doubles up to 262,144, the
    // first power of two not below 200,000.
    while (capacity < items.size() * 2)
        capacity *= 2;
    m_slots.assign(capacity, kEmpty);
    for (std::size_t i = 0; i < items.size(); ++i)
        Insert(items, static_cast<int>(i));
}

void ZQNameIndex::Insert(const Items& items, int index)
{
    // Kept at most half full, so that probe runs stay short.
    if ((m_used + 1) * 2 > m_slots.size())
        Grow(items);
    const std::string_view name = NameOf(items, index);
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing: from the hash's home slot, step to the next slot, wrapping at the end, until
    // a free slot or the same name turns up.
    for (std::size_t i = HashName(name) & mask;; i = (i + 1) & mask) {
        std::int32_t& slot = m_slots[i];
        if (slot == kEmpty) {
            slot = index;
            ++m_used;
            return;
        }
        // A name already entered keeps its first position, and m_used stays as it was.
        if (NameOf(items, slot) == name)
            return;
    }
}

// Only rewrites existing entries; the item now at `position` is not entered here.
void ZQNameIndex::ShiftAfterInsert(const Items& items, int position)
{
    if (m_slots.empty())
        return;
    const std::size_t mask = m_slots.size() - 1;
    // From the back, so that no entry already moved is taken for another.
    for (int moved = static_cast<int>(items.size()) - 1; moved > position; --moved) {
        const std::uint32_t hash = HashName(NameOf(items, moved));
        // Each moved item's entry still holds its old position, moved - 1, somewhere on its own
        // probe chain. Going forward, an entry just changed to moved could be mistaken for the
        // next item's old position.
        for (std::size_t i = hash & mask; m_slots[i] != kEmpty; i = (i + 1) & mask) {
            if (m_slots[i] == moved - 1) {
                m_slots[i] = moved;
                break;
            }
        }
    }
}

int ZQNameIndex::Find(const Items& items, std::string_view name) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = HashName(name) & mask;; i = (i + 1) & mask) {
        const std::int32_t slot = m_slots[i];
        if (slot == kEmpty)
            return -1;
        // An entry past the end of the current vector is stepped over rather than read.
        if (static_cast<std::size_t>(slot) < items.size() && NameOf(items, slot) == name)
            return slot;
    }
}

std::uint32_t ZQNameIndex::HashName(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

void ZQNameIndex::Grow(const Items& items)
{
    std::vector<std::int32_t> old = std::move(m_slots);
    // Reinserts through Place without comparing names, because the old entries are already
    // distinct. m_used is unchanged.
    m_slots.assign(old.empty() ? kMinSlots : old.size() * 2, kEmpty);
    for (const std::int32_t slot : old) {
        if (slot != kEmpty)
            Place(HashName(NameOf(items, slot)), slot);
    }
}

void ZQNameIndex::Place(std::uint32_t hash, int index)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i] != kEmpty)
        i = (i + 1) & mask;
    m_slots[i] = index;
}
