/*
 * Tests an index that finds an item's position in a list of file items by exact name. Rebuild
 * indexes a whole list, Insert adds one position, and ShiftAfterInsert renumbers the positions
 * behind a new item. The list is passed to each call, so the caller must keep the index and the
 * list in step.
 */
#include "filelist/ZQNameIndex.h"

#include "filelist/ZQFileItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The vector owns the items, and each item gets only a name.
ZQNameIndex::Items MakeItems(const std::vector<std::string>& names)
{
    ZQNameIndex::Items items;
    for (const std::string& name : names) {
        items.push_back(std::make_unique<ZQFileItem>());
        items.back()->SetName(name);
    }
    return items;
}

TEST(ZQNameIndex, FindsExactNamesOnly)
{
    // Matching is case-sensitive and ".." is an ordinary name. Of the two items named dup, the
    // first position, 4, is found.
    const ZQNameIndex::Items items = MakeItems({"Readme", "README", "readme.txt", "..", "dup", "dup"});
    ZQNameIndex index;
    index.Rebuild(items);
    const std::pair<const char*, int> rows[] = {
        {"Readme", 0}, {"README", 1}, {"readme.txt", 2}, {"..", 3}, {"dup", 4}, {"readme", -1}, {"", -1},
    };
    for (const auto& [name, position] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(index.Find(items, name), position);
    }
}

TEST(ZQNameIndex, ManySimilarNamesStayFindableWhileGrowing)
{
    // Names that differ in a few digits only, as a camera's files do.
    std::vector<std::string> names;
    // std::to_string(100000 + i).substr(1) drops the leading 1 to give five digits with leading
    // zeros, from IMG_00000.JPG to IMG_04999.JPG.
    for (int i = 0; i < 5000; ++i)
        names.push_back("IMG_" + std::to_string(100000 + i).substr(1) + ".JPG");
    const ZQNameIndex::Items items = MakeItems(names);
    ZQNameIndex index;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        index.Insert(items, i);
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        ASSERT_EQ(index.Find(items, names[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(index.Find(items, "IMG_99999.JPG"), -1);
}

TEST(ZQNameIndex, InsertedItemMovesTheOnesBehindIt)
{
    ZQNameIndex::Items items = MakeItems({"a", "b", "s1", "s2"});
    ZQNameIndex index;
    index.Rebuild(items);
    // The item goes into the list first. The later positions are then shifted up before the new
    // position 2 is inserted, so s1 and s2 are found at 3 and 4.
    items.insert(items.begin() + 2, std::make_unique<ZQFileItem>());
    items[2]->SetName("new");
    index.ShiftAfterInsert(items, 2);
    index.Insert(items, 2);
    const std::pair<const char*, int> rows[] = {{"a", 0}, {"b", 1}, {"new", 2}, {"s1", 3}, {"s2", 4}};
    for (const auto& [name, position] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(index.Find(items, name), position);
    }
}

}  // namespace
