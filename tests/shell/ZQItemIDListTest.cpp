#include "shell/ZQItemIDList.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A list built from the raw bytes of its items, each given as its content.
std::vector<std::uint8_t> Bytes(const std::vector<std::string>& items)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& item : items) {
        // The size word counts its own two bytes, so "abc" gets size 5 and is stored as 05 00 'a'
        // 'b' 'c'.
        const std::size_t size = item.size() + 2;
        bytes.push_back(static_cast<std::uint8_t>(size & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(size >> 8));
        bytes.insert(bytes.end(), item.begin(), item.end());
    }
    // Two zero bytes end the list; an empty list is only these, 2 bytes long.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::vector<std::string> Items(const std::uint8_t* list)
{
    std::vector<std::string> items;
    // Stops at a null list or a zero size word and steps by the size word read little-endian, so
    // it relies on well-formed input.
    for (const std::uint8_t* item = list; item && (item[0] | item[1] << 8) != 0; item += item[0] | item[1] << 8)
        items.push_back(ZQItemIDList::ItemText(item));
    return items;
}

TEST(ZQItemIDListTest, SizesAndCountsFollowTheLayout)
{
    const std::vector<std::uint8_t> terminator = Bytes({});
    const std::vector<std::uint8_t> one = Bytes({"abc"});
    const std::vector<std::uint8_t> two = Bytes({"C:\\", "dir"});
    EXPECT_EQ(ZQItemIDList::GetSize(nullptr), 0u);
    EXPECT_EQ(ZQItemIDList::GetSize(terminator.data()), 2u);
    // One 5-byte item plus the 2-byte terminator.
    EXPECT_EQ(ZQItemIDList::GetSize(one.data()), 5u + 2u);
    EXPECT_EQ(ZQItemIDList::GetSize(two.data()), two.size());
    EXPECT_EQ(ZQItemIDList::GetCount(nullptr), 0);
    EXPECT_EQ(ZQItemIDList::GetCount(terminator.data()), 0);
    EXPECT_EQ(ZQItemIDList::GetCount(two.data()), 2);
    // An empty list has no last item to return.
    EXPECT_EQ(ZQItemIDList::FindLast(terminator.data()), nullptr);
    EXPECT_EQ(ZQItemIDList::ItemText(ZQItemIDList::FindLast(two.data())), "dir");
}

TEST(ZQItemIDListTest, RemoveLastCutsOneItemAtATime)
{
    const std::vector<std::uint8_t> two = Bytes({"C:\\", "dir"});
    // The list owns a copy, so RemoveLast can shorten it without touching the const vector.
    ZQItemIDList list(ZQItemIDList::Copy(two.data()));
    ASSERT_TRUE(list.RemoveLast());
    EXPECT_EQ(Items(list.Get()), std::vector<std::string>{"C:\\"});
    ASSERT_TRUE(list.RemoveLast());
    // Once both items are cut only the terminator remains; a third RemoveLast fails, and so does
    // one on a default list.
    EXPECT_EQ(ZQItemIDList::GetSize(list.Get()), 2u);
    EXPECT_FALSE(list.RemoveLast());
    EXPECT_FALSE(ZQItemIDList().RemoveLast());
}

TEST(ZQItemIDListTest, CopyFirstConcatAppendAndAssign)
{
    const std::vector<std::uint8_t> head = Bytes({"C:\\", "a"});
    const std::vector<std::uint8_t> tail = Bytes({"b", "c.txt"});
    ZQItemIDList first(ZQItemIDList::CopyFirst(head.data()));
    EXPECT_EQ(Items(first.Get()), std::vector<std::string>{"C:\\"});
    ZQItemIDList joined(ZQItemIDList::Concat(head.data(), tail.data()));
    EXPECT_EQ(Items(joined.Get()), (std::vector<std::string>{"C:\\", "a", "b", "c.txt"}));
    // Concat keeps only the tail's terminator, so the size is both sizes minus one 2-byte
    // terminator.
    EXPECT_EQ(ZQItemIDList::GetSize(joined.Get()), head.size() + tail.size() - 2);
    ASSERT_TRUE(first.Append(tail.data()));
    // Append adds after the items already held: first had only "C:\\", so three items result.
    EXPECT_EQ(Items(first.Get()), (std::vector<std::string>{"C:\\", "b", "c.txt"}));
    ZQItemIDList copy;
    copy.Assign(joined);
    EXPECT_EQ(std::memcmp(copy.Get(), joined.Get(), ZQItemIDList::GetSize(joined.Get())), 0);
    EXPECT_EQ(ZQItemIDList::Copy(nullptr), nullptr);
    ZQItemIDList none;
    EXPECT_FALSE(none.Append(nullptr));
}

TEST(ZQItemIDListTest, ADamagedSizeWordEndsTheList)
{
    // An item whose size word is 1 could not even hold itself: a walk that
    // trusted it would step one byte at a time into what follows.
    std::vector<std::uint8_t> bytes = Bytes({"C:\\", "dir"});
    // Offset 5 is the second item's size word, since "C:\\" fills bytes 0 to 4 with its size of 5.
    bytes[5] = 1;
    bytes[6] = 0;
    EXPECT_EQ(ZQItemIDList::GetCount(bytes.data()), 1);
    // The walk stops at the damaged word, so the size counts the first item and a 2-byte
    // terminator as if the list ended there.
    EXPECT_EQ(ZQItemIDList::GetSize(bytes.data()), 5u + 2u);
}

class ZQItemIDListParseTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so m_tree exists before m_drives maps T to its root.
    ZQItemIDListParseTest() : m_tree({"d/", "d/f.txt"}), m_drives({{'T', m_tree.Root()}}) {}

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQItemIDListParseTest, APathParsesIntoOneItemPerComponent)
{
    ZQItemIDList list;
    ASSERT_TRUE(list.Parse("T:\\d\\f.txt"));
    EXPECT_EQ(Items(list.Get()), (std::vector<std::string>{"T:\\", "d", "f.txt"}));
    EXPECT_EQ(GetItemDisplayName({}, list.Get(), ZQItemIDList::kForParsing), "T:\\d\\f.txt");
    EXPECT_EQ(GetItemDisplayName({}, list.Get(), ZQItemIDList::kInFolder), "f.txt");
    // A failed parse leaves the list empty, as the next check shows.
    EXPECT_FALSE(list.Parse("T:\\d\\missing.txt"));
    EXPECT_EQ(list.Get(), nullptr);
    // A path with no drive root is refused.
    EXPECT_FALSE(list.Parse("relative\\name"));
}

TEST_F(ZQItemIDListParseTest, ParseWithFolderBindsToTheParentOfTheLastItem)
{
    ZQItemIDList list;
    ZQPath folder = "unchanged";
    // On failure the output folder is left as it was.
    EXPECT_FALSE(list.ParseWithFolder("T:\\nothing", folder));
    EXPECT_EQ(folder.GetText(), "unchanged");
    ASSERT_TRUE(list.ParseWithFolder("T:\\d\\f.txt", folder));
    EXPECT_EQ(folder.GetText(), "T:\\d");
    // The list holds only the last item, relative to folder, so display names need that folder to
    // rebuild the full path.
    EXPECT_EQ(ZQItemIDList::GetCount(list.Get()), 1);
    EXPECT_EQ(list.GetDisplayName(folder), "f.txt");
    EXPECT_EQ(GetItemDisplayName(folder, list.Get(), ZQItemIDList::kForParsing), "T:\\d\\f.txt");
}

}  // namespace
