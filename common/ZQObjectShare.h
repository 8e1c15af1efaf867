#pragma once
// A map from a key text to a shared object, for objects that several
// holders use and that are costly to make (the views' wallpaper pictures):
// a holder that finds its key shares the stored object instead of making
// another. The map holds its own reference, so an object stays while any
// holder or the map has it; Purge lets go of those only the map still
// holds. One thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

template <class Object>
class ZQObjectShare {
public:
    /// The object stored under `key`; empty when there is none.
    std::shared_ptr<const Object> Find(const std::string& key) const
    {
        const auto found = m_entries.find(key);
        return found == m_entries.end() ? nullptr : found->second;
    }

    /// Stores `object` under `key`, replacing an entry there.
    void Insert(const std::string& key, std::shared_ptr<const Object> object)
    {
        m_entries[key] = std::move(object);
    }

    /// Drops every entry that nothing but the map holds.
    void Purge()
    {
        std::erase_if(m_entries, [](const auto& entry) { return entry.second.use_count() == 1; });
    }

    std::size_t GetCount() const { return m_entries.size(); }

private:
    std::map<std::string, std::shared_ptr<const Object>> m_entries;
};
