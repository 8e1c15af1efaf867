#include "platform/detail/KnownStores.h"

#include "platform/detail/StoreRecords.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace plat::detail {
namespace {

// The change times of a store written just as a listing begins may lag the
// clock by a tick of the kernel's coarse clock: entries changed this close
// to the start are read again next time.
constexpr std::int64_t kMargin = 5;
// Folders remembered at most; beyond, the oldest records go.
constexpr std::size_t kFolders = 256;

// File systems whose every store write moves the change time on this host.
bool IsLocal(long type)
{
    constexpr long kExt = 0xEF53;
    constexpr long kXfs = 0x58465342;
    constexpr long kBtrfs = 0x9123683E;
    constexpr long kTmpfs = 0x01021994;
    constexpr long kF2fs = 0xF2F52010;
    return type == kExt || type == kXfs || type == kBtrfs || type == kTmpfs || type == kF2fs;
}


struct Registry {
    std::mutex lock;
    std::map<FolderKey, std::shared_ptr<const KnownStores>> folders;
    std::map<FolderKey, std::uint64_t> ages;
    std::uint64_t clock = 0;
};

// Never destroyed: detached worker threads may still list folders while the process exits.
Registry& TheRegistry()
{
    static Registry* const registry = new Registry;
    return *registry;
}

// Keeps `record` as what is known of the folder, under the registry's lock.
void Keep(Registry& registry, const FolderKey& key, std::shared_ptr<const KnownStores> record)
{
    if (registry.folders.size() >= kFolders && registry.folders.count(key) == 0) {
        const auto oldest = std::min_element(registry.ages.begin(), registry.ages.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
        registry.folders.erase(oldest->first);
        registry.ages.erase(oldest);
    }
    registry.folders[key] = std::move(record);
    registry.ages[key] = ++registry.clock;
}

}  // namespace

bool FolderKeyOf(int folderFd, FolderKey* key)
{
    struct statfs volume {};
    struct statx st {};
    if (::fstatfs(folderFd, &volume) != 0 || !IsLocal(static_cast<long>(volume.f_type)))
        return false;
    if (::statx(folderFd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0)
        return false;
    const bool born = (st.stx_mask & STATX_BTIME) != 0;
    *key = FolderKey{(std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor, st.stx_ino,
                     born ? st.stx_btime.tv_sec : 0, born ? st.stx_btime.tv_nsec : 0};
    return true;
}

EntryStamp StampOf(const struct statx& st)
{
    const bool born = (st.stx_mask & STATX_BTIME) != 0;
    return EntryStamp{st.stx_ino, st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec, born ? st.stx_btime.tv_sec : 0,
                      born ? st.stx_btime.tv_nsec : 0};
}

bool HasStore(const StoredAttributes& stored)
{
    return stored.bits != 0 || stored.hasCreation;
}

std::int64_t KnownStores::ListingStarts()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::shared_ptr<const KnownStores> KnownStores::Of(int folderFd)
{
    FolderKey key{};
    if (!FolderKeyOf(folderFd, &key))
        return nullptr;
    Registry& registry = TheRegistry();
    {
        const std::lock_guard lock(registry.lock);
        const auto found = registry.folders.find(key);
        if (found != registry.folders.end())
            return found->second;
    }
    // Not listed in this process yet: what an earlier one kept, if anything.
    StoreRecord kept;
    if (!LoadStoreRecord(key, &kept))
        return nullptr;
    std::shared_ptr<const KnownStores> record = Make(kept);
    const std::lock_guard lock(registry.lock);
    // A listing that ended meanwhile knows better.
    if (registry.folders.count(key) == 0)
        Keep(registry, key, record);
    return registry.folders[key];
}

void KnownStores::Remember(int folderFd, std::int64_t listedAt, std::vector<KnownStore> withStore,
                           std::size_t entries)
{
    FolderKey key{};
    if (!FolderKeyOf(folderFd, &key))
        return;
    StoreRecord listing{listedAt, std::move(withStore)};
    if (entries >= kKeptEntries)
        SaveStoreRecord(key, listing);
    std::shared_ptr<const KnownStores> record = Make(listing);
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.lock);
    Keep(registry, key, std::move(record));
}

std::shared_ptr<const KnownStores> KnownStores::Make(const StoreRecord& listing)
{
    auto record = std::make_shared<KnownStores>();
    record->m_knownBefore = listing.listedAt - kMargin;
    for (const KnownStore& entry : listing.withStore)
        record->m_withStore.emplace(entry.stamp.inode, entry);
    return record;
}

bool KnownStores::Find(const struct statx& st, StoredAttributes* stored) const
{
    const auto found = m_withStore.find(st.stx_ino);
    if (found != m_withStore.end()) {
        if (!(found->second.stamp == StampOf(st)))
            return false;
        *stored = found->second.stored;
        return true;
    }
    if ((st.stx_mask & STATX_CTIME) == 0 || st.stx_ctime.tv_sec >= m_knownBefore)
        return false;
    *stored = StoredAttributes{};
    return true;
}

}  // namespace plat::detail
