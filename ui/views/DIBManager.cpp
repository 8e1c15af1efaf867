/*
 * Holds the single picture cache in file-level pointers. GetInstance makes the cache lazily unless
 * Destroy has run, and AllowNewInstance lifts that block. Entries are shared pictures under key
 * texts. Purge drops those that nothing outside the map still holds.
 */
#include "ui/views/DIBManager.h"

#include <utility>

namespace {

DIBManager* g_instance = nullptr;
bool g_destroyed = false;

}  // namespace

DIBManager* DIBManager::GetInstance()
{
    // After Destroy this answers null instead of making a new cache.
    if (!g_instance && !g_destroyed)
        g_instance = new DIBManager;
    return g_instance;
}

bool DIBManager::Destroy()
{
    g_destroyed = true;
    const bool existed = g_instance != nullptr;
    // The pointer is cleared before the cache is deleted, so nothing reads a deleted pointer
    // afterwards.
    delete std::exchange(g_instance, nullptr);
    return existed;
}

void DIBManager::AllowNewInstance()
{
    g_destroyed = false;
}

std::shared_ptr<const DIBSection> DIBManager::Find(const std::string& key) const
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : found->second;
}

void DIBManager::Insert(const std::string& key, std::shared_ptr<const DIBSection> picture)
{
    // An entry already under the key is replaced; its old picture lives on only where it is still
    // held.
    m_entries[key] = std::move(picture);
}

void DIBManager::Purge()
{
    // A use count of 1 means only the map holds the picture.
    std::erase_if(m_entries, [](const auto& entry) { return entry.second.use_count() == 1; });
}
