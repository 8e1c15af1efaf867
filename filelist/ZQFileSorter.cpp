/*
 * Orders a folder listing's item vector in place. SortByKey picks one of six comparators, Reverse
 * flips the result, and Group pulls chosen kinds of items to the front with stable partitions.
 * Each grouping pass moves the matching items ahead of an insertion point and returns the new
 * point, so later passes inside one function land behind earlier ones. A pass started from begin()
 * goes ahead of everything grouped before it. Every comparator ends ties on the names, compared
 * first with case folded and then by bytes.
 */
#include "filelist/ZQFileSorter.h"

#include "common/text/ZQCaseFold.h"
#include "common/text/ZQWildcard.h"
#include "filelist/ZQSortOption.h"
#include "platform/WinTypes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

using Items = ZQFileSorter::Items;
using ItemPtr = std::unique_ptr<ZQFileItem>;

// Kept at the very start of a root directory, in this order, so that the
// order written back to the disk leaves them where DOS looks for them.
constexpr std::array<const char*, 4> kDosSystemFiles = {"IO.SYS", "MSDOS.SYS", "IBMBIO.COM", "IBMDOS.COM"};

std::uint64_t TimeValue(const ZQFileTime& time)
{
    const plat::FILETIME& raw = time.GetFileTime();
    // Joins the two 32-bit halves into one number so that times compare by plain integer order. A
    // high half of 1 and a low half of 5 give 4294967301.
    return (std::uint64_t{raw.dwHighDateTime} << 32) | raw.dwLowDateTime;
}

std::string_view ExtensionOf(const ZQFileItem& item)
{
    const int dot = item.GetDotIndex();
    if (dot < 0)
        return {};
    // Returns the text after the dot at GetDotIndex. "a.txt", with the dot at 1, gives "txt"; a
    // name without a dot (index below 0) gives an empty extension.
    return std::string_view(item.GetNameText()).substr(static_cast<std::size_t>(dot) + 1);
}

int CompareNames(const ZQFileItem& a, const ZQFileItem& b)
{
    const int folded = ZQCaseFold::Compare(a.GetNameText(), b.GetNameText());
    // Names that are equal once case is folded fall back to byte order. So "A.txt" (0x41) comes
    // before "a.txt" (0x61), and the result never depends on the order the items started in.
    return folded != 0 ? folded : a.GetNameText().compare(b.GetNameText());
}

template <class Value>
bool ByValueThenName(const Value& a, const Value& b, const ZQFileItem& itemA, const ZQFileItem& itemB)
{
    if (a != b)
        return a < b;
    return CompareNames(itemA, itemB) < 0;
}

// Moves the items of [from, end) that `pick` takes to `from`, keeping the
// order within both parts; returns the end of the moved block.
template <class Predicate>
Items::iterator PullForward(Items::iterator from, Items::iterator end, Predicate pick)
{
    return std::stable_partition(from, end, [&pick](const ItemPtr& item) { return pick(*item); });
}

void GroupAttributes(Items& items, std::uint32_t groups)
{
    auto insertion = items.begin();
    for (const std::uint32_t attribute :
         {plat::FILE_ATTRIBUTE_READONLY, plat::FILE_ATTRIBUTE_HIDDEN, plat::FILE_ATTRIBUTE_SYSTEM,
          plat::FILE_ATTRIBUTE_ARCHIVE}) {
        // The read-only, hidden, system and archive groups come in this order. An item with
        // several of the chosen attributes lands in the first matching group, because each later
        // pass starts after the earlier block.
        if ((groups & attribute) != 0)
            insertion = PullForward(insertion, items.end(),
                                    [attribute](const ZQFileItem& item) { return item.HasAttribute(attribute); });
    }
}

// The new items end up first, in the reverse of their order: each was moved
// to the very front in turn.
void GroupNewItems(Items& items)
{
    const auto end = PullForward(items.begin(), items.end(),
                                 [](const ZQFileItem& item) { return item.HasFlag(ZQFileItem::kNew); });
    std::reverse(items.begin(), end);
}

void GroupExtensions(Items& items, const std::string& extensions)
{
    auto insertion = items.begin();
    for (const std::string& extension : ZQWildcard::SplitMask(extensions)) {
        insertion = PullForward(insertion, items.end(), [&extension](const ZQFileItem& item) {
            // Directories never count for an extension. Each extension in the mask list forms its
            // own block, in the order of the mask, compared with case folded.
            return !item.IsDirectory() && ZQCaseFold::Equal(ExtensionOf(item), extension);
        });
    }
}

void MoveFirstParentDirToFront(Items& items)
{
    const auto parent = std::find_if(items.begin(), items.end(), [](const ItemPtr& item) { return item->IsParentDir(); });
    if (parent != items.end())
        std::rotate(items.begin(), parent, parent + 1);
}

void GroupDosSystemFiles(Items& items)
{
    // With ".." in front the DOS files are not pulled. Otherwise they take the very front, ahead
    // of the directories.
    if (items.empty() || items.front()->IsParentDir())
        return;
    auto insertion = items.begin();
    for (const char* name : kDosSystemFiles) {
        insertion = PullForward(insertion, items.end(),
                                [name](const ZQFileItem& item) { return ZQCaseFold::Equal(item.GetNameText(), name); });
    }
}

}  // namespace

bool CompareItemsByName(const ZQFileItem& a, const ZQFileItem& b)
{
    return CompareNames(a, b) < 0;
}

bool CompareItemsByExt(const ZQFileItem& a, const ZQFileItem& b)
{
    const int byExtension = ZQCaseFold::Compare(ExtensionOf(a), ExtensionOf(b));
    return byExtension != 0 ? byExtension < 0 : CompareNames(a, b) < 0;
}

bool CompareItemsByWrite(const ZQFileItem& a, const ZQFileItem& b)
{
    return ByValueThenName(TimeValue(a.GetWriteTime()), TimeValue(b.GetWriteTime()), a, b);
}

bool CompareItemsBySize(const ZQFileItem& a, const ZQFileItem& b)
{
    return ByValueThenName(a.GetSize(), b.GetSize(), a, b);
}

bool CompareItemsByCreation(const ZQFileItem& a, const ZQFileItem& b)
{
    return ByValueThenName(TimeValue(a.GetCreationTime()), TimeValue(b.GetCreationTime()), a, b);
}

bool CompareItemsByAccess(const ZQFileItem& a, const ZQFileItem& b)
{
    return ByValueThenName(TimeValue(a.GetAccessTime()), TimeValue(b.GetAccessTime()), a, b);
}

bool ZQFileSorter::SortByKey(Items& items, int key)
{
    using Compare = bool (*)(const ZQFileItem&, const ZQFileItem&);
    static constexpr std::array<Compare, 6> kComparators = {CompareItemsByName,  CompareItemsByExt,
                                                            CompareItemsByWrite, CompareItemsBySize,
                                                            CompareItemsByCreation, CompareItemsByAccess};
    // A rejected key returns before std::sort, so the vector is left untouched.
    if (key < 0 || key >= static_cast<int>(kComparators.size()))
        return false;
    const Compare compare = kComparators[static_cast<std::size_t>(key)];
    // std::sort is not stable, so the name tiebreak inside every comparator is what gives equal
    // keys a fixed order.
    std::sort(items.begin(), items.end(), [compare](const ItemPtr& a, const ItemPtr& b) { return compare(*a, *b); });
    return true;
}

void ZQFileSorter::Reverse(Items& items)
{
    const bool parentFirst = !items.empty() && items.front()->IsParentDir();
    // [.., a, b] becomes [.., b, a]; without a leading ".." the whole vector flips.
    std::reverse(items.begin() + (parentFirst ? 1 : 0), items.end());
}

void ZQFileSorter::Group(Items& items, const ZQSortOption& option)
{
    // Each later step here goes in front of the earlier ones, so the final order is: DOS system
    // files or "..", then directories, extensions, new items, attribute groups and the rest. The
    // partitions are stable, so each earlier arrangement survives inside the groups placed after
    // it.
    GroupAttributes(items, option.GetAttributeGroups());
    if ((option.GetGroupFlags() & ZQSortOption::kNewFirst) != 0)
        GroupNewItems(items);
    GroupExtensions(items, option.GetPriorityExtensions());
    if ((option.GetAttributeGroups() & ZQSortOption::kGroupDirectories) != 0)
        PullForward(items.begin(), items.end(), [](const ZQFileItem& item) { return item.IsDirectory(); });
    MoveFirstParentDirToFront(items);
    GroupDosSystemFiles(items);
}
