#pragma once
// The process-wide cache of wallpaper pictures: a key text (made by the
// views from the file's time stamp, size and path) maps to a shared
// picture, so that views showing the same unchanged file share one. An
// entry that only the cache still holds is dropped by Purge (at idle time
// and when a view changes its wallpaper). Destroyed with the main window;
// afterwards GetInstance answers null. User-interface thread only.

#include "ui/views/DIBSection.h"

#include <map>
#include <memory>
#include <string>

class DIBManager {
public:
    /// The cache, made on first use; null after Destroy.
    static DIBManager* GetInstance();
    /// Deletes the cache (its entries let go of their pictures) and keeps
    /// GetInstance from making another; false when there was none.
    static bool Destroy();
    /// Lets GetInstance make a new cache after Destroy. For tests.
    static void AllowNewInstance();

    /// The picture stored under `key`; empty when there is none.
    std::shared_ptr<const DIBSection> Find(const std::string& key) const;
    /// Stores `picture` under `key`, replacing an entry there.
    void Insert(const std::string& key, std::shared_ptr<const DIBSection> picture);
    /// Drops every entry that nothing but the cache holds.
    void Purge();
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    DIBManager() = default;

    std::map<std::string, std::shared_ptr<const DIBSection>> m_entries;
};
