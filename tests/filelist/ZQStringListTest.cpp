/*
 * Checks how a fixed-size list of strings is kept in the registry. Each entry is stored under its
 * index, right-aligned in three columns, within the profile's section. The helpers read the
 * section's value names straight from the registry and copy the entries out, so the tests can
 * compare what was written with what Load gives back for lists of other sizes.
 */
#include "filelist/ZQStringList.h"

#include "filelist/ZQHistoryList.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr plat::LONG kOk = plat::ERROR_SUCCESS;

const char* const kSection = "StringListTest";

/// The value names of the section's key, in the order they were written.
std::vector<std::string> ValueNames(const std::string& section)
{
    std::vector<std::string> names;
    plat::HKEY key = nullptr;
    // A missing key returns no names, which lets a test show that loading creates nothing.
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, plat::GetProfileAppKey() + "\\" + section, &key) !=
        kOk)
        return names;
    std::string name;
    // Values are enumerated by index until the call fails, which gives them in the order they were
    // written.
    for (plat::DWORD i = 0; plat::RegEnumValue(key, i, &name, nullptr, nullptr) == kOk; ++i)
        names.push_back(name);
    plat::RegCloseKey(key);
    return names;
}

std::vector<std::string> Entries(const ZQStringList& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetSize(); ++i)
        entries.push_back(list.GetAt(i));
    return entries;
}

TEST(ZQStringListKeyTest, AnEntryIsStoredUnderItsIndexInThreeColumns)
{
    const struct {
        int index;
        const char* key;
    } rows[] = {{0, "  0"}, {7, "  7"}, {10, " 10"}, {99, " 99"}, {123, "123"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(ZQStringList::KeyOf(row.index), row.key);
    }
}

class ZQStringListTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
};

TEST_F(ZQStringListTest, ResizeTruncatesOrPadsWithEmptyEntries)
{
    ZQHistoryList list;
    list.Resize(3);
    // Adding "c", then "b", then "a" yields "a", "b", "c": each Add puts its string in front.
    for (const char* text : {"c", "b", "a"})
        list.Add(text);
    ASSERT_EQ(Entries(list), (std::vector<std::string>{"a", "b", "c"}));

    list.Resize(5);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "b", "c", "", ""}));
    list.Resize(2);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "b"}));
    // A negative size empties the list, and reading past the end gives an empty string.
    list.Resize(-1);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetAt(0), "");
}

TEST_F(ZQStringListTest, SaveWritesEveryEntryUnderItsKeyAndLoadReadsAsManyAsSized)
{
    ZQHistoryList saved;
    saved.Resize(12);
    // Adding from 11 down to 0 leaves "entry0" at index 0. Index 5 is left empty so that an empty
    // entry is saved too.
    for (int i = 11; i >= 0; --i)
        saved.Add(i == 5 ? "" : "entry" + std::to_string(i));
    // The qualified call runs ZQStringList's Save rather than any version in ZQHistoryList.
    ASSERT_TRUE(saved.ZQStringList::Save(kSection));

    std::vector<std::string> keys;
    for (int i = 0; i < 12; ++i)
        keys.push_back(ZQStringList::KeyOf(i));
    // All twelve keys are written, including the empty one at "  5".
    EXPECT_EQ(ValueNames(kSection), keys);
    EXPECT_EQ(plat::GetProfileString(kSection, " 11", "missing"), "entry11");
    EXPECT_EQ(plat::GetProfileString(kSection, "  5", "missing"), "");

    ZQStringList fewer;
    fewer.Resize(3);
    // Load reads only as many entries as the list is sized for.
    fewer.Load(kSection);
    EXPECT_EQ(Entries(fewer), (std::vector<std::string>{"entry0", "entry1", "entry2"}));

    ZQStringList more;
    more.Resize(14);
    more.Load(kSection);
    EXPECT_EQ(more.GetAt(11), "entry11");
    // Entries past what was saved come back empty.
    EXPECT_EQ(more.GetAt(12), "");
    EXPECT_EQ(more.GetAt(13), "");
}

TEST_F(ZQStringListTest, LoadingAMissingSectionGivesEmptyEntries)
{
    ZQStringList list;
    list.Resize(2);
    list.Load("NoSuchSection");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", ""}));
    // Loading a missing section creates no key.
    EXPECT_TRUE(ValueNames("NoSuchSection").empty());
}

}  // namespace
