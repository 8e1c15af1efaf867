#pragma once
// What the last complete listing of a large folder learnt of its entries'
// attribute stores, kept in the user's cache folder, so that the first
// listing of that folder in a new process, too, reads the store only of
// the entries that have one or that changed since (KnownStores holds the
// rules). A record is a cache: any record that is damaged, for another
// folder, or written at a time the clock has not reached again is not
// used, and failing to keep one costs only the calls it would have spared.
// Not for use outside platform/.

#include "platform/detail/KnownStores.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat::detail {

/// A complete listing: when it began, and every entry that had a store.
struct StoreRecord {
    std::int64_t listedAt = 0;
    std::vector<KnownStore> withStore;
};

/// The record in its kept form, and back; Decode is false for a damaged
/// record or one of another folder.
std::string EncodeStoreRecord(const FolderKey& folder, const StoreRecord& record);
bool DecodeStoreRecord(const std::string& kept, const FolderKey& folder, StoreRecord* record);

/// Keeps the record of `folder`, replacing the one kept before; the oldest
/// records go once there are more than a few hundred.
void SaveStoreRecord(const FolderKey& folder, const StoreRecord& record);
/// The record kept of `folder`; false when there is none to trust now.
bool LoadStoreRecord(const FolderKey& folder, StoreRecord* record);

}  // namespace plat::detail
