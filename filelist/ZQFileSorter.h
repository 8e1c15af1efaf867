#pragma once
// The two stages that order a listing: sorting the items by one key, and
// grouping chosen kinds of items at the front (ZQSortOption). Works on a
// list's item vector; the list keeps its own counters and index.
//
// Names and extensions compare ignoring ASCII case; names that differ only
// in case then compare by their bytes, so that the order is always the same.

#include "filelist/ZQFileItem.h"

#include <memory>
#include <vector>

class ZQSortOption;

/// Each tells whether `a` comes strictly before `b`; ties end in the name order.
bool CompareItemsByName(const ZQFileItem& a, const ZQFileItem& b);
/// Extensions, then names.
bool CompareItemsByExt(const ZQFileItem& a, const ZQFileItem& b);
/// Last-write times, the older first, then names.
bool CompareItemsByWrite(const ZQFileItem& a, const ZQFileItem& b);
/// Sizes, the smaller first, then names.
bool CompareItemsBySize(const ZQFileItem& a, const ZQFileItem& b);
bool CompareItemsByCreation(const ZQFileItem& a, const ZQFileItem& b);
bool CompareItemsByAccess(const ZQFileItem& a, const ZQFileItem& b);

class ZQFileSorter {
public:
    using Items = std::vector<std::unique_ptr<ZQFileItem>>;

    ZQFileSorter() = delete;

    /// Sorts by key 0 to 5 (ZQSortOption::Key); false, and nothing moved,
    /// for any other key.
    static bool SortByKey(Items& items, int key);
    /// Reverses the order; a leading ".." stays first.
    static void Reverse(Items& items);
    /// Pulls the option's groups to the front, in this final order: ".."
    /// (and in a root the DOS system files before everything), directories,
    /// the priority extensions' files, new items, the attribute groups, the
    /// rest. Each group keeps the order it had.
    static void Group(Items& items, const ZQSortOption& option);
};
