/*
 * Checks the extension colour table on its own and the process-wide table that SaveExtColors and
 * LoadExtColors keep under a registry key. Table tests call SetExtColor, GetExtColor,
 * RemoveExtColor and ApplyItemColor on a local table. Store tests install a table with
 * SetExtColorTable, then save or load it. They compare the raw values that StoredValues reads
 * under kKey, or load values that SetStoredValue planted first. The fixture empties the global
 * table as each store test ends, so no test sees colours another left behind.
 */
#include "filelist/ZQExtColorTable.h"

#include "filelist/ZQFileItem.h"
#include "platform/Registry.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr plat::LONG kOk = plat::ERROR_SUCCESS;
const char* const kKey = "Software\\vmr\\zqy\\Options\\Screen\\ExtCol";

// One registry value as enumerated: its name, its registry type and its data turned into a 32-bit
// number, compared field by field.
struct Value {
    std::string name;
    plat::DWORD type;
    std::uint32_t data;
    bool operator==(const Value&) const = default;
};

// A key that cannot be opened gives an empty list, so a missing key and a key with no values look
// the same; enumeration stops at the first index that does not succeed.
std::vector<Value> StoredValues()
{
    std::vector<Value> values;
    plat::HKEY key = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, kKey, &key) != kOk)
        return values;
    std::string name;
    plat::DWORD type = 0;
    std::string data;
    for (plat::DWORD i = 0; plat::RegEnumValue(key, i, &name, &type, &data) == kOk; ++i)
        values.push_back({name, type, plat::RegDwordFromBytes(data)});
    plat::RegCloseKey(key);
    return values;
}

// A failed create stops only this helper, not the calling test, since gtest fatal assertions
// return from the function they are in.
void SetStoredValue(const std::string& name, plat::DWORD type, const std::string& data)
{
    plat::HKEY key = nullptr;
    ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, kKey, &key), kOk);
    EXPECT_EQ(plat::RegSetValueEx(key, name, type, data), kOk);
    plat::RegCloseKey(key);
}

// Attributes go in before the name; the default makes the item an ordinary file, so its name can
// yield an extension.
ZQFileItem MakeItem(const std::string& name, plat::DWORD attributes = plat::FILE_ATTRIBUTE_ARCHIVE)
{
    ZQFileItem item;
    item.SetAttributes(attributes);
    item.SetName(name);
    return item;
}

TEST(ZQExtColorTableTest, ExtensionsMatchIgnoringAsciiCaseOnly)
{
    ZQExtColorTable table;
    EXPECT_TRUE(table.SetExtColor("TXT", 0x0000ff));
    // Full-width letters are stored as given and only ASCII letters are folded, so "ＣＰＰ" below
    // does not find this entry.
    EXPECT_TRUE(table.SetExtColor("ｃｐｐ", 0x00ff00));
    EXPECT_TRUE(table.SetExtColor("Txt", 0xff0000));  // replaces, does not add

    const struct {
        const char* extension;
        bool found;
        std::uint32_t color;
    } rows[] = {
        {"txt", true, 0xff0000}, {"TXT", true, 0xff0000}, {"tXt", true, 0xff0000},
        {"ｔｘｔ", false, 0},      {"tx", false, 0},        {"txt2", false, 0},
        {"ｃｐｐ", true, 0x00ff00}, {"ＣＰＰ", false, 0},   {"", false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extension);
        // The colour starts at a sentinel so each row can show that a failed lookup leaves it
        // untouched.
        std::uint32_t color = 0x123456;
        EXPECT_EQ(table.GetExtColor(row.extension, color), row.found);
        EXPECT_EQ(color, row.found ? row.color : 0x123456u);
    }
    // One entry per extension is kept, in lower case, so "TXT" then "Txt" leave a single "txt"
    // holding the later colour.
    const ZQExtColorTable::Colors expected{{"txt", 0xff0000}, {"ｃｐｐ", 0x00ff00}};
    EXPECT_EQ(table.GetColors(), expected);

    EXPECT_TRUE(table.RemoveExtColor("TxT"));
    // Removal also ignores ASCII case, so "TxT" took the only entry and a second removal reports
    // false.
    EXPECT_FALSE(table.RemoveExtColor("txt"));
    EXPECT_FALSE(table.RemoveExtColor("ＣＰＰ"));
    EXPECT_TRUE(table.RemoveExtColor("ｃｐｐ"));
    EXPECT_TRUE(table.IsEmpty());
}

TEST(ZQExtColorTableTest, ApplyItemColorGivesTheExtensionsColourOrClearsTheFlag)
{
    ZQExtColorTable table;
    table.SetExtColor("txt", 0x0000ff);
    table.SetExtColor("gz", 0x00ff00);
    // The empty extension colours any item with no extension: a name without a dot, a name whose
    // only dot leads, or a directory, whose name never counts as having one.
    table.SetExtColor("", 0x808080);

    const struct {
        const char* name;
        plat::DWORD attributes;
        bool colored;
        std::uint32_t color;
    } rows[] = {
        {"readme.txt", plat::FILE_ATTRIBUTE_ARCHIVE, true, 0x0000ff},
        {"README.TXT", plat::FILE_ATTRIBUTE_ARCHIVE, true, 0x0000ff},
        {"archive.tar.gz", plat::FILE_ATTRIBUTE_ARCHIVE, true, 0x00ff00},
        {"Makefile", plat::FILE_ATTRIBUTE_ARCHIVE, true, 0x808080},
        {"src.txt", plat::FILE_ATTRIBUTE_DIRECTORY, true, 0x808080},
        {".profile", plat::FILE_ATTRIBUTE_HIDDEN, true, 0x808080},
        {"image.png", plat::FILE_ATTRIBUTE_ARCHIVE, false, 0x445566},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZQFileItem item = MakeItem(row.name, row.attributes);
        // Every item starts coloured so the rows can show that a miss clears the kHasColor flag
        // but keeps the stored value.
        item.SetColor(0x445566);
        table.ApplyItemColor(item);
        EXPECT_EQ(item.HasFlag(ZQFileItem::kHasColor), row.colored);
        EXPECT_EQ(item.GetColorValue(), row.color);
    }
}

class ZQExtColorStoreTest : public ::testing::Test {
protected:
    // Clearing the global table here keeps a store test's colours from reaching the tests that run
    // after it.
    ~ZQExtColorStoreTest() override { SetExtColorTable({}); }

    ZQPrivateHome m_home;
};

TEST_F(ZQExtColorStoreTest, SaveWritesLowerCaseDwordsAndLoadReadsThemBack)
{
    ZQExtColorTable table;
    table.SetExtColor("TXT", 0x0000ff);
    table.SetExtColor("Gz", 0x00ff00);
    table.SetExtColor("", 0x808080);
    SetExtColorTable(table);
    ASSERT_TRUE(SaveExtColors(kKey));

    // Names are written in lower case and every colour as REG_DWORD, whatever case the table was
    // given.
    const std::vector<Value> expected{
        {"", plat::REG_DWORD, 0x808080}, {"gz", plat::REG_DWORD, 0x00ff00}, {"txt", plat::REG_DWORD, 0x0000ff}};
    EXPECT_EQ(StoredValues(), expected);

    SetExtColorTable({});
    ASSERT_TRUE(LoadExtColors(kKey));
    // Emptying the table first makes the load the only source of the colours compared here.
    EXPECT_EQ(GetExtColorTable().GetColors(), table.GetColors());

    ZQFileItem item = MakeItem("NOTES.Txt");
    // The free ApplyItemColor uses the loaded global table; the mixed-case "Txt" still finds
    // "txt".
    ApplyItemColor(item);
    std::uint32_t color = 0;
    EXPECT_TRUE(item.GetColor(color));
    EXPECT_EQ(color, 0x0000ffu);
}

TEST_F(ZQExtColorStoreTest, LoadLowerCasesNamesAndTakesFourBytesOfAnyValue)
{
    SetStoredValue("BMP", plat::REG_DWORD, plat::RegDwordBytes(0x00112233));
    // Load takes the first four bytes of any value type, low byte first: "abcdef" gives
    // 'a','b','c','d' as 0x64636261, and the bytes 01 02 under "doc" give 0x0201, the missing
    // bytes counting as zero.
    SetStoredValue("txt", plat::REG_SZ, "abcdef");
    SetStoredValue("doc", plat::REG_BINARY, std::string("\x01\x02", 2));

    ASSERT_TRUE(LoadExtColors(kKey));
    const ZQExtColorTable::Colors expected{{"bmp", 0x00112233}, {"doc", 0x0201}, {"txt", 0x64636261}};
    EXPECT_EQ(GetExtColorTable().GetColors(), expected);
}

TEST_F(ZQExtColorStoreTest, LoadCreatesAMissingKeyAndEmptiesTheTable)
{
    ZQExtColorTable table;
    table.SetExtColor("txt", 1);
    SetExtColorTable(table);

    // The load replaces the table instead of merging, so the earlier "txt" is gone, and the key
    // exists afterwards though nothing was stored.
    ASSERT_TRUE(LoadExtColors(kKey));
    EXPECT_TRUE(GetExtColorTable().IsEmpty());
    plat::HKEY key = nullptr;
    EXPECT_EQ(plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, kKey, &key), kOk);
    plat::RegCloseKey(key);
}

TEST_F(ZQExtColorStoreTest, SavingDropsExtensionsRemovedSinceTheLoad)
{
    SetStoredValue("txt", plat::REG_DWORD, plat::RegDwordBytes(1));
    SetStoredValue("gz", plat::REG_DWORD, plat::RegDwordBytes(2));
    SetStoredValue("old", plat::REG_SZ, "text");
    ASSERT_TRUE(LoadExtColors(kKey));

    // The loaded table is copied, trimmed and installed, so the save has to delete values still
    // present in the registry.
    ZQExtColorTable table = GetExtColorTable();
    ASSERT_TRUE(table.RemoveExtColor("GZ"));
    ASSERT_TRUE(table.RemoveExtColor("old"));
    SetExtColorTable(table);
    ASSERT_TRUE(SaveExtColors(kKey));
    EXPECT_EQ(StoredValues(), (std::vector<Value>{{"txt", plat::REG_DWORD, 1}}));

    // Saving an empty table removes every value under the key.
    SetExtColorTable({});
    ASSERT_TRUE(SaveExtColors(kKey));
    EXPECT_TRUE(StoredValues().empty());
}

TEST_F(ZQExtColorStoreTest, AKeyThatCannotBeCreatedLeavesTheTableEmptyAndIsNotSaved)
{
    ZQExtColorTable table;
    table.SetExtColor("txt", 1);
    SetExtColorTable(table);
    // The doubled separator leaves an empty key name, so the key cannot be created.
    const std::string badKey = "Software\\vmr\\\\ExtCol";

    EXPECT_FALSE(SaveExtColors(badKey));
    // A failed load still empties the table, which is why the item below loses its flag.
    EXPECT_FALSE(LoadExtColors(badKey));
    EXPECT_TRUE(GetExtColorTable().IsEmpty());

    ZQFileItem item = MakeItem("a.txt");
    item.SetColor(7);
    // With no entry for "txt", the item's flag is cleared and its value 7 stays.
    ApplyItemColor(item);
    EXPECT_FALSE(item.HasFlag(ZQFileItem::kHasColor));
    EXPECT_EQ(item.GetColorValue(), 7u);
}

}  // namespace
