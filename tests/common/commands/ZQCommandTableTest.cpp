/*
 * Checks the fixed command table that the menus and key bindings draw on. Its ids are unique,
 * positive, fit in 16 bits and stay out of the New File and Send To item ranges. The first 189
 * entries form the key-binding list in 16 groups in order, while the rest carry no group and no
 * list text. List texts map back to single ids, sample commands keep known list and menu texts,
 * and the main menu's Tools popup uses each access key once.
 */
#include "common/commands/ZQCommandTable.h"
#include "common/commands/ZQMainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

TEST(ZQCommandTableTest, FixedIdsAreUniqueWordsOutsideTheMenuItemRanges)
{
    std::set<int> ids;
    for (const ZQCommandInfo& info : ZQCommandTable::All()) {
        SCOPED_TRACE(info.id);
        // Insertion fails for a repeated id, so each duplicate is reported.
        EXPECT_TRUE(ids.insert(info.id).second) << "twice";
        EXPECT_GT(info.id, 0);
        EXPECT_LE(info.id, 0xFFFF);
        EXPECT_FALSE(ZQCommandTable::IsNewFileItem(info.id) || ZQCommandTable::IsSendToItem(info.id));
        // Find must return the entry inside All() itself, which the pointer comparison checks.
        EXPECT_EQ(ZQCommandTable::Find(info.id), &info);
    }
    // The exact count pins the table size, so adding or removing a command means changing this
    // number.
    EXPECT_EQ(ids.size(), 207u);
    // The Enter key's own command has no menu and no place in the list.
    ASSERT_NE(ZQCommandTable::Find(33004), nullptr);
    EXPECT_EQ(ZQCommandTable::Find(33004)->group, kNoGroup);
    EXPECT_EQ(ZQCommandTable::Find(0), nullptr);
}

TEST(ZQCommandTableTest, KeyBindingListHas189CommandsIn16ContiguousGroups)
{
    struct Group {
        const char* name;
        std::size_t size;
        int first;
        int last;
    };
    const Group expected[] = {
        {"(なし)", 1, 32970, 32970},       {"カーソル移動", 13, 32959, 32889}, {"マーク", 4, 32969, 32862},
        {"ファイル操作", 28, 32786, 32864}, {"ディレクトリ移動", 23, 32908, 32910}, {"タブ", 8, 33039, 33042},
        {"ドライブ移動", 27, 32805, 33001}, {"編集", 5, 32927, 32929},      {"並び順の編集", 11, 32801, 32802},
        {"実行", 14, 32852, 32861},         {"ツール", 6, 32803, 32789},      {"表示", 16, 32838, 32787},
        {"ポップアップ", 5, 32971, 32917},  {"ウィンドウ制御", 11, 57653, 59393}, {"設定", 11, 32816, 32853},
        {"その他", 6, 33047, 32946},
    };
    ASSERT_EQ(ZQCommandTable::Groups().size(), 16u);
    std::size_t listed = 0;
    for (std::size_t g = 0; g < std::size(expected); ++g) {
        SCOPED_TRACE(expected[g].name);
        // Groups() is indexed by position, so the order of these names is the order of the group
        // numbers.
        EXPECT_EQ(ZQCommandTable::Groups()[g], expected[g].name);
        auto commands = ZQCommandTable::GroupCommands(static_cast<int>(g));
        ASSERT_EQ(commands.size(), expected[g].size);
        // Checking both ends of each group catches a command moved across a group boundary.
        EXPECT_EQ(commands.front().id, expected[g].first);
        EXPECT_EQ(commands.back().id, expected[g].last);
        listed += commands.size();
    }
    EXPECT_EQ(listed, 189u);

    // The list comes first, group by group; the rest has no group.
    std::size_t index = 0;
    for (const ZQCommandInfo& info : ZQCommandTable::All()) {
        SCOPED_TRACE(info.id);
        // Because listed is the sum of the group sizes, this holds only if All() places every
        // grouped entry before every ungrouped one.
        if (index < listed) {
            EXPECT_NE(info.group, kNoGroup);
            EXPECT_FALSE(info.listText.empty());
        } else {
            EXPECT_EQ(info.group, kNoGroup);
            EXPECT_TRUE(info.listText.empty());
        }
        ++index;
    }
    // Both kNoGroup and the index just past the last group give an empty list rather than failing.
    EXPECT_TRUE(ZQCommandTable::GroupCommands(kNoGroup).empty());
    EXPECT_TRUE(ZQCommandTable::GroupCommands(16).empty());
}

TEST(ZQCommandTableTest, ListTextsNameOneCommandEach)
{
    std::map<std::string_view, int> seen;
    for (const ZQCommandInfo& info : ZQCommandTable::All()) {
        if (info.listText.empty())
            continue;
        SCOPED_TRACE(std::string(info.listText));
        // emplace fails on a repeated text, so no list text may name two commands.
        EXPECT_TRUE(seen.emplace(info.listText, info.id).second);
        EXPECT_EQ(ZQCommandTable::FindByListText(info.listText), info.id);
    }
    EXPECT_EQ(ZQCommandTable::FindByListText(""), 0);
    // A trailing space makes the lookup miss, so matching is exact with no trimming; an unknown
    // text gives 0.
    EXPECT_EQ(ZQCommandTable::FindByListText("上へ "), 0);
}

TEST(ZQCommandTableTest, TextsOfSampleCommands)
{
    struct Row {
        int id;
        const char* listText;
        const char* menuText;
    };
    const Row rows[] = {
        {kCmdNothing, "(未割り当て)", "何もしない"},
        {kCmdCursorUp, "上へ", "csr上"},
        {kCmdViewFile, "ファイル閲覧", "ファイル閲覧\tEnter"},
        {kCmdProperties, "プロパティ", "プロパティ(&R)...\tALT+Enter"},
        {kCmdRefresh, "最新の情報に更新", "最新の情報に更新(&R) "},
        {kCmdShowReportLeft, "実行レポート(左)表示", "&1.実行レポート(左)表示"},
        {kCmdMouseSettings, "ドラッグ＆ドロップ設定", ""},
        {kCmdJumpDirectory1 + 4, "よく使うディレクトリ5", "Dir5"},
        {kCmdDriveA + 25, "Z:", "Z:"},
        {kCmdRegisteredApp0 + 9, "登録アプリ9番実行", "app9"},
        {kCmdToggleTabLock, "", "タブのパスを固定(&X)"},
        {kCmdFocusDriveBar1, "", "alt2"},
        {kCmdCommandThreadEnded, "", "命令ｽﾚｯﾄﾞ終了通知"},
        {kCmdHelp, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const ZQCommandInfo* info = ZQCommandTable::Find(row.id);
        ASSERT_NE(info, nullptr);
        // Texts are compared exactly, so trailing spaces and the tab before a key hint are part of
        // what the table must hold.
        EXPECT_EQ(info->listText, row.listText);
        EXPECT_EQ(info->menuText, row.menuText);
    }
    // Fixed distances inside each numbered series let callers reach the n-th command by adding n
    // to the first id.
    EXPECT_EQ(kCmdJumpDirectory9 - kCmdJumpDirectory1, 8);
    EXPECT_EQ(kCmdDriveZ - kCmdDriveA, 25);
    EXPECT_EQ(kCmdRegisteredApp9 - kCmdRegisteredApp0, 9);
}

TEST(ZQCommandTableTest, MenuItemRangesMeetWithoutOverlap)
{
    // The rows sit on both sides of each range edge (4095/4096, 5120/5121, 7168/7169), so the New
    // File range ends exactly where the Send To range begins.
    const struct {
        int id;
        bool newFile;
        bool sendTo;
    } rows[] = {{4095, false, false}, {4096, true, false}, {5120, true, false},
                {5121, false, true},  {7168, false, true}, {7169, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(ZQCommandTable::IsNewFileItem(row.id), row.newFile);
        EXPECT_EQ(ZQCommandTable::IsSendToItem(row.id), row.sendTo);
    }
}

}  // namespace

namespace {

// The access key of a menu text: the letter after "&", upper-cased; 0 for none.
char AccessKey(std::string_view text)
{
    const std::size_t amp = text.find('&');
    // An "&" at the very end, with nothing after it, counts as no key.
    if (amp == std::string_view::npos || amp + 1 >= text.size())
        return 0;
    const char key = text[amp + 1];
    // Only ASCII lower-case letters are folded, so "&s" and "&S" clash while other bytes compare
    // as they are.
    return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

// Walks one popup recursively; each level keeps its own seen map, so a key may repeat between a
// popup and its sub-popups but not among items of the same popup.
void ExpectDistinctAccessKeys(const ZQMenuItem& popup)
{
    std::map<char, std::string> seen;
    for (const ZQMenuItem& item : popup.items) {
        if (item.IsSeparator())
            continue;
        // A popup item's text is its own title; a command item's text comes from the table through
        // its id.
        std::string text = item.popup;
        if (!item.IsPopup()) {
            const ZQCommandInfo* info = ZQCommandTable::Find(item.id);
            // ASSERT_NE returns only from this helper, so the walk of this popup stops while the
            // test goes on.
            ASSERT_NE(info, nullptr) << item.id;
            text = info->menuText;
        }
        const char key = AccessKey(text);
        if (key != 0) {
            const auto [where, added] = seen.emplace(key, text);
            // where points at the earlier text with the same key, so the message names both
            // clashing items.
            EXPECT_TRUE(added) << popup.popup << ": " << where->second << " / " << text;
        }
        if (item.IsPopup())
            ExpectDistinctAccessKeys(item);
    }
}

}  // namespace

TEST(ZQCommandTableTest, NoTwoItemsOfTheToolsMenuShareAnAccessKey)
{
    const std::vector<ZQMenuItem>& bar = ZQMainMenu::Bar();
    // The Tools popup is found by its exact title, access-key marker included.
    const auto tools =
        std::find_if(bar.begin(), bar.end(), [](const ZQMenuItem& item) { return item.popup == "ツール(&S)"; });
    ASSERT_NE(tools, bar.end());
    ExpectDistinctAccessKeys(*tools);
}
