// The shipped default key file, as the build writes it from its table.

#include "common/KeyBind.h"
#include "platform/FileApi.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQCommandTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// Every test starts from the shipped default key file loaded into a fresh KeyBind; a failed load
// stops that test in SetUp.
class ZQDefaultKeyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_keys.Init();
        ASSERT_TRUE(m_keys.Load(plat::FromHost(ZQY_DEFAULT_KEY_FILE)));
    }

    // Gives 0 for a key with no entry, so callers compare with a command id without a null check.
    plat::WORD CommandOf(plat::BYTE flags, plat::WORD key) const
    {
        const KeyBindEntry* entry = m_keys.Find(flags, key);
        return entry ? entry->command : 0;
    }

    // Its Boxes() is read after the round trip, which expects no message box to have been raised.
    ZQScriptedUiService m_ui;
    KeyBind m_keys;
};

TEST_F(ZQDefaultKeyFileTest, ItRoundTripsThroughTheKeyFileReaderAndWriter)
{
    std::string shipped;
    ASSERT_TRUE(plat::ReadFileContents(plat::FromHost(ZQY_DEFAULT_KEY_FILE), &shipped));
    // The exact byte count fails early if the shipped file differs in size before the byte-by-byte
    // comparison below.
    EXPECT_EQ(shipped.size(), 2010u);
    ZQTempTree tree;
    const std::string copy = plat::FromHost(tree.Host("copy.key"));
    // Saving what was just loaded must reproduce the shipped bytes exactly, so the writer's format
    // and the file agree.
    ASSERT_TRUE(m_keys.Save(copy));
    std::string written;
    ASSERT_TRUE(plat::ReadFileContents(copy, &written));
    EXPECT_TRUE(written == shipped) << "a load and a save change the shipped file";
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQDefaultKeyFileTest, EveryBindingNamesACommandOfTheTable)
{
    int bound = 0;
    for (const KeyBindEntry& entry : m_keys.GetEntries()) {
        // Unassigned entries are skipped; every other entry's command must exist in
        // ZQCommandTable.
        if (entry.command == KeyBind::kUnassigned)
            continue;
        SCOPED_TRACE(entry.keyName + " " + std::to_string(entry.flags));
        EXPECT_NE(ZQCommandTable::Find(entry.command), nullptr);
        ++bound;
    }
    // More than 50 bound keys guards against a file that loads but binds almost nothing.
    EXPECT_GT(bound, 50);
}

TEST_F(ZQDefaultKeyFileTest, TheKeysTheMenusShowAndTheEverydayKeysAreBound)
{
    // Plain, Shift and Ctrl Enter run the Enter key's command, which opens
    // as the three menu items do.
    const std::map<std::string, std::pair<plat::BYTE, plat::WORD>> hints = {
        {"Enter", {0x01, 0x0D}}, {"Shift+Enter", {0x05, 0x0D}}, {"Ctrl+Enter", {0x09, 0x0D}}, {"ALT+Enter", {0x11, 0x0D}}};
    for (const ZQCommandInfo& info : ZQCommandTable::All()) {
        // Only menu texts with a tab carry a key hint, written after the tab.
        const std::size_t tab = info.menuText.find('\t');
        // The clipboard items name where the files go, not a key.
        if (tab == std::string_view::npos || info.menuText.substr(tab + 1).starts_with("(クリップボード"))
            continue;
        const std::string hint(info.menuText.substr(tab + 1));
        SCOPED_TRACE(hint);
        // Every hint must be one of the four in the map; an unknown hint stops the test until it
        // is added there.
        ASSERT_EQ(hints.count(hint), 1u) << "a key hint the test does not know";
        const auto [flags, key] = hints.at(hint);
        const plat::WORD command = CommandOf(flags, key);
        // Flags 0x11 is the ALT+Enter entry and must run the item's own command; the other three
        // hints may run kCmdEnterKey instead.
        EXPECT_TRUE(command == info.id || (flags != 0x11 && command == kCmdEnterKey)) << command;
    }

    struct Row {
        plat::BYTE flags;
        plat::WORD key;
        int command;
    };
    const Row everyday[] = {
        {0x01, 0x26, kCmdCursorUp},      {0x01, 0x28, kCmdCursorDown},    {0x01, 0x25, kCmdCursorLeft},
        {0x01, 0x27, kCmdCursorRight},   {0x01, 0x21, kCmdPageUp},        {0x01, 0x22, kCmdPageDown},
        {0x01, 0x24, kCmdListTop},       {0x01, 0x23, kCmdListEnd},       {0x01, 0x0D, kCmdEnterKey},
        {0x01, 0x08, kCmdParentDirectory}, {0x01, 0x20, kCmdToggleMark},  {0x01, 0x2D, kCmdToggleMark},
        {0x01, 0x09, kCmdNextPane},      {0x01, 'C', kCmdCopyToOther},    {0x01, 'M', kCmdMoveToOther},
        {0x01, 0x2E, kCmdRecycle},       {0x05, 0x2E, kCmdDelete},        {0x01, 0x71, kCmdRename},
        {0x01, 'K', kCmdMakeDirectory},  {0x01, 0x74, kCmdRefresh},       {0x09, 'T', kCmdNewTab},
        {0x09, 'W', kCmdCloseTab},       {0x05, 0x79, kCmdContextMenu},   {0x09, 'Q', kCmdExitWithQuestion},
    };
    for (const Row& row : everyday) {
        SCOPED_TRACE(testing::Message() << row.flags << " " << row.key);
        // Some commands are checked on more than one key, such as both rows for kCmdToggleMark,
        // and Shift with Delete must differ from plain Delete.
        EXPECT_EQ(CommandOf(row.flags, row.key), row.command);
    }
}

}  // namespace
