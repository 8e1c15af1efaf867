#pragma once
// What the last complete listing of a folder learnt of its entries'
// attribute stores, so that listing the folder again reads the store only
// of the few entries that have one or that changed since: a refresh then
// costs no call per entry for a store most entries do not have. Any write
// to a store moves the entry's change time, so an entry whose change time
// lies before the earlier listing began, and which had no store then,
// still has none. That holds on local file systems only, whose change
// times the kernel keeps; a folder elsewhere is never remembered. What a
// listing of a large folder learnt is also kept on disk (StoreRecords),
// for the first listing of that folder in the next process.
//
// A listing takes the record once and reads it without a lock; the
// records themselves are swapped whole under one. Not for use outside
// platform/.

#include "platform/detail/FileInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat::detail {

/// An entry as it was when its store was read: a new store, or a new entry
/// under the same inode number, gives another stamp.
struct EntryStamp {
    std::uint64_t inode = 0;
    std::int64_t changed = 0;
    std::uint32_t changedNanoseconds = 0;
    std::int64_t born = 0;
    std::uint32_t bornNanoseconds = 0;
    bool operator==(const EntryStamp&) const = default;
};

EntryStamp StampOf(const struct statx& st);

struct StoreRecord;

/// A folder, told apart from a later one under the same inode number.
struct FolderKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t born = 0;
    std::uint32_t bornNanoseconds = 0;
    auto operator<=>(const FolderKey&) const = default;
};

/// The key of the folder open as `folderFd`; false when its file system
/// is not one whose change times can be trusted (not local).
bool FolderKeyOf(int folderFd, FolderKey* key);

/// An entry that had a store, with what it held.
struct KnownStore {
    EntryStamp stamp;
    StoredAttributes stored;
};

/// Whether the store read for an entry holds anything.
bool HasStore(const StoredAttributes& stored);

class KnownStores {
public:
    /// The seconds (since 1970) a listing starting now records itself under.
    static std::int64_t ListingStarts();
    /// Listings of at least this many entries are kept on disk too.
    static constexpr std::size_t kKeptEntries = 2048;

    /// What the last complete listing of the folder open as `folderFd` left,
    /// in this process or kept on disk by an earlier one; null when there
    /// was none or the folder's file system is not local.
    static std::shared_ptr<const KnownStores> Of(int folderFd);
    /// Keeps what a complete listing of that folder that started at
    /// `listedAt` found: every entry that had a store, of `entries` listed.
    static void Remember(int folderFd, std::int64_t listedAt, std::vector<KnownStore> withStore,
                         std::size_t entries);

    /// The store of the entry `st` when this record answers for it; false
    /// when it must be read.
    bool Find(const struct statx& st, StoredAttributes* stored) const;

private:
    static std::shared_ptr<const KnownStores> Make(const StoreRecord& listing);

    std::int64_t m_knownBefore = 0;
    std::unordered_map<std::uint64_t, KnownStore> m_withStore;
};

}  // namespace plat::detail
