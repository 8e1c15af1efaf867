/*
 * Tests the fixed-size text history used for inputs such as masks. Entries sit front to back, and
 * a chosen index marks the current one. Add puts a text first after discarding the entries in
 * front of the chosen one, then resets the index to 0. Remove takes out a match and keeps the size
 * by leaving an empty text at the end. The store tests save a list under a registry key and load
 * it back, checking the value names and types written and how a missing or out-of-range stored
 * index is handled.
 */
#include "filelist/ZQHistoryList.h"

#include "platform/Profile.h"
#include "platform/Registry.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr plat::LONG kOk = plat::ERROR_SUCCESS;

using Texts = std::vector<std::string>;

/// A list of the given size holding `entries` front to back.
ZQHistoryList MakeList(int size, const Texts& entries, int index = 0)
{
    ZQHistoryList list;
    list.Resize(size);
    // Adding from the back makes the first of `entries` end up at position 0, since each Add puts
    // its text in front.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        list.Add(*it);
    // The index is set last because each Add leaves it at 0.
    list.SetIndex(index);
    return list;
}

// GetSize is the capacity, so unused slots show up as empty texts, as the expected rows spell out.
Texts Entries(const ZQHistoryList& list)
{
    Texts entries;
    for (int i = 0; i < list.GetSize(); ++i)
        entries.push_back(list.GetAt(i));
    return entries;
}

TEST(ZQHistoryListTest, AddPutsTheTextFirstAfterDroppingEntriesNewerThanTheChosenOne)
{
    // Each row gives the list size, the entries front to back, the chosen index, the text added
    // and the expected result. For instance, index 2 on a,b,c,d drops a and b, leaving c,d, and x
    // then goes in front: x,c,d and one empty slot. A text is only left out when it equals the
    // front entry, case included; an index out of range acts as 0.
    const struct {
        const char* label;
        int size;
        Texts entries;
        int index;
        const char* text;
        Texts expected;
    } rows[] = {
        {"new text", 4, {"a", "b", "c", "d"}, 0, "x", {"x", "a", "b", "c"}},
        {"same text again", 4, {"a", "b", "c", "d"}, 0, "a", {"a", "b", "c", "d"}},
        {"same text differing in case", 4, {"a", "b", "c", "d"}, 0, "A", {"A", "a", "b", "c"}},
        {"an older text is added again", 4, {"a", "b", "c", "d"}, 0, "c", {"c", "a", "b", "c"}},
        {"after choosing c", 4, {"a", "b", "c", "d"}, 2, "x", {"x", "c", "d", ""}},
        {"the chosen text itself", 4, {"a", "b", "c", "d"}, 2, "c", {"c", "d", "", ""}},
        {"after choosing the last", 4, {"a", "b", "c", "d"}, 3, "x", {"x", "d", "", ""}},
        {"room left", 4, {"a"}, 0, "x", {"x", "a", "", ""}},
        {"index past the end", 4, {"a", "b", "c", "d"}, 4, "x", {"x", "a", "b", "c"}},
        {"huge index", 4, {"a", "b", "c", "d"}, 1000000, "x", {"x", "a", "b", "c"}},
        {"negative index", 4, {"a", "b", "c", "d"}, -2, "x", {"x", "a", "b", "c"}},
        {"no size", 0, {}, 0, "x", {}},
        {"size one", 1, {"a"}, 0, "x", {"x"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ZQHistoryList list = MakeList(row.size, row.entries, row.index);
        list.Add(row.text);
        EXPECT_EQ(Entries(list), row.expected);
        EXPECT_EQ(list.GetIndex(), 0);
    }
}

TEST(ZQHistoryListTest, RemoveTakesOutTheFirstExactMatchAndKeepsTheSize)
{
    // Removal moves later entries forward and leaves an empty text at the end. Matching is
    // case-sensitive, and only the first of two equal texts goes.
    const struct {
        const char* label;
        Texts entries;
        const char* text;
        Texts expected;
    } rows[] = {
        {"middle", {"a", "b", "c", "d"}, "b", {"a", "c", "d", ""}},
        {"first", {"a", "b", "c", "d"}, "a", {"b", "c", "d", ""}},
        {"absent", {"a", "b", "c", "d"}, "x", {"a", "b", "c", "d"}},
        {"other case", {"a", "b", "c", "d"}, "B", {"a", "b", "c", "d"}},
        {"first of two", {"a", "b", "a", "c"}, "a", {"b", "a", "c", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ZQHistoryList list = MakeList(4, row.entries);
        ASSERT_EQ(Entries(list), row.entries);
        list.Remove(row.text);
        EXPECT_EQ(Entries(list), row.expected);
    }
}

TEST(ZQHistoryListTest, RemoveThenAddMovesAnOldTextToTheFront)
{
    // Removing c leaves a,b,d and an empty slot, so the re-added c pushes nothing out: c,a,b,d.
    ZQHistoryList list = MakeList(4, {"a", "b", "c", "d"});
    list.Remove("c");
    list.Add("c");
    EXPECT_EQ(Entries(list), (Texts{"c", "a", "b", "d"}));
}

// The fixture holds a ZQPrivateHome for each test; the registry and profile calls below run while
// it is in place.
class ZQHistoryListStoreTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
};

TEST_F(ZQHistoryListStoreTest, SaveAndLoadKeepTheEntriesAndTheSelectedIndex)
{
    ZQHistoryList saved = MakeList(16, {"*.txt", "*.cpp;*.h", "ﾃｽﾄ*.*"}, 2);
    ASSERT_TRUE(saved.Save("MaskPat"));

    plat::HKEY key = nullptr;
    // Saving writes under the current user's key named after the list. Each entry goes under its
    // index padded to three characters, as "  0", and the chosen index goes as a DWORD value named
    // Index.
    ASSERT_EQ(plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, "Software\\vmr\\zqy\\MaskPat", &key), kOk);
    plat::DWORD type = plat::REG_NONE;
    std::string data;
    EXPECT_EQ(plat::RegQueryValueEx(key, "  0", &type, &data), kOk);
    EXPECT_EQ(type, plat::REG_SZ);
    EXPECT_EQ(data, "*.txt");
    EXPECT_EQ(plat::RegQueryValueEx(key, "Index", &type, &data), kOk);
    EXPECT_EQ(type, plat::REG_DWORD);
    EXPECT_EQ(plat::RegDwordFromBytes(data), 2u);
    plat::RegCloseKey(key);

    ZQHistoryList loaded;
    loaded.Resize(16);
    loaded.Load("MaskPat");
    EXPECT_EQ(Entries(loaded), Entries(saved));
    EXPECT_EQ(loaded.GetIndex(), 2);

    // After loading with index 2, Add drops the two entries in front of it, so the loaded third
    // text follows x.
    loaded.Add("x");
    EXPECT_EQ(Entries(loaded)[0], "x");
    EXPECT_EQ(Entries(loaded)[1], "ﾃｽﾄ*.*");
}

TEST_F(ZQHistoryListStoreTest, AMissingOrBrokenIndexNeverCutsTheList)
{
    ZQHistoryList none;
    none.Resize(4);
    none.SetIndex(3);
    // Loading a name with nothing stored resets the index to 0 instead of keeping the 3 set
    // before.
    none.Load("NoSuchHistory");
    EXPECT_EQ(none.GetIndex(), 0);

    MakeList(4, {"a", "b", "c", "d"}).Save("RenHist");
    // The saved index is overwritten with 77, beyond the size of 4. Add then keeps all entries
    // behind x, as with index 0, instead of discarding them.
    ASSERT_TRUE(plat::WriteProfileInt("RenHist", "Index", 77));
    ZQHistoryList broken;
    broken.Resize(4);
    broken.Load("RenHist");
    broken.Add("x");
    EXPECT_EQ(Entries(broken), (Texts{"x", "a", "b", "c"}));
}

}  // namespace
