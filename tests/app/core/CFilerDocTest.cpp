#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kHeader("zq000\0", 6);

// One record as the key file stores it (the format's own tests are KeyBind's).
std::string Record(plat::BYTE flags, plat::WORD key, plat::WORD command)
{
    const ZQAccel record{flags, key, command};
    return KeyBind::FormatFile({&record, 1}).substr(KeyBind::kHeaderSize);
}

const ZQAccel kAltOne{FVIRTKEY | FALT, '1', CFilerDoc::kAltOneCommand};
const ZQAccel kAltTwo{FVIRTKEY | FALT, '2', CFilerDoc::kAltTwoCommand};

class CFilerDocTest : public ::testing::Test {
protected:
    std::string KeyFile(const std::string& bytes)
    {
        m_tree.Add("zQ_def.key", bytes);
        return plat::FromHost(m_tree.Host("zQ_def.key"));
    }

    ZQTempTree m_tree;
    CFilerDoc m_doc;
};

TEST_F(CFilerDocTest, ReadsTheUsableRecordsAfterTheHeaderAndAppendsTheAltBindings)
{
    const ZQAccel first{FVIRTKEY | FCONTROL, 'Q', 57665};
    const ZQAccel second{FVIRTKEY, 0x0D, 33004};
    const std::string records = Record(first.fVirt, first.key, first.cmd) + Record(second.fVirt, second.key, second.cmd);
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<ZQAccel> expected;
    };
    const Row rows[] = {
        {"two records", kHeader + records, {first, second, kAltOne, kAltTwo}},
        {"one naming no key", kHeader + Record(FVIRTKEY, 0x5D, 32785) + records, {first, second, kAltOne, kAltTwo}},
        {"one naming no command", kHeader + records + Record(FVIRTKEY, 'C', 1), {first, second, kAltOne, kAltTwo}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(row.bytes)));
        ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
        EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), row.expected);
        EXPECT_EQ(m_doc.GetNotice(), "") << "a file with a bad record is still the user's";
        EXPECT_EQ(m_tree.Read("zQ_def.key"), row.bytes);
    }
}

// The bytes of a key file as the programs write it: every bindable key,
// ↓, Ctrl+Q, F5 and Alt+↑ bound to the commands given, the rest unassigned.
std::string WrittenKeyFile(plat::WORD down, plat::WORD ctrlQ, plat::WORD f5, plat::WORD altUp)
{
    KeyBind keys;
    keys.Init();
    keys.Find(FVIRTKEY, 0x28)->command = down;
    keys.Find(FVIRTKEY | FCONTROL, 'Q')->command = ctrlQ;
    keys.Find(FVIRTKEY, 0x74)->command = f5;
    keys.Find(FVIRTKEY | FALT, 0x26)->command = altUp;
    std::vector<ZQAccel> records;
    for (const KeyBindEntry& entry : keys.GetEntries())
        records.push_back({entry.flags, entry.key, entry.command});
    return KeyBind::FormatFile(records);
}

class CFilerDocBrokenTest : public CFilerDocTest {
protected:
    CFilerDocBrokenTest()
    {
        m_tree.Add("shipped.key", WrittenKeyFile(32960, 57665, 32790, 32899));
        m_shipped = plat::FromHost(m_tree.Host("shipped.key"));
    }

    /// Loads the key file holding `bytes`, which must be found broken:
    /// the notice names the copy kept (the `number`th, from 1) and the
    /// shipped keys work. Shows the notice.
    void LoadBroken(const std::string& bytes, int number)
    {
        const std::string path = KeyFile(bytes);
        const std::string kept = path + ".bak" + (number == 1 ? std::string() : std::to_string(number));
        const std::size_t boxesBefore = ui.Boxes().size();
        ASSERT_TRUE(m_doc.LoadKeyFile(path, m_shipped));
        EXPECT_EQ(m_tree.Read("zQ_def.key"), m_tree.Read("shipped.key")) << "the default takes its place";
        m_doc.ShowNotice();
        m_doc.ShowNotice();
        ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1) << "told once";
        EXPECT_EQ(ui.Boxes().back().caption, "キー定義ファイル");
        EXPECT_NE(ui.Boxes().back().text.find(kept + " として残しました"), std::string::npos) << ui.Boxes().back().text;
        const ZQAccelTable* table = m_doc.GetDefaultAccelerator();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Translate(0x28, 0), 32960) << "↓ moves";
        EXPECT_EQ(table->Translate('Q', FCONTROL), 57665) << "Ctrl+Q quits";
        EXPECT_EQ(table->Translate(0x74, 0), 32790) << "F5";
        EXPECT_EQ(table->Translate(0x26, FALT), 32899) << "Alt+↑";
    }

    ZQScriptedUiService ui;
    std::string m_shipped;
};

// However the user's key file was damaged, and however often: each damage
// is kept in a copy of its own, the notice names it, and the shipped keys
// work. The next start reads the default without a word.
TEST_F(CFilerDocBrokenTest, EveryDamageIsKeptInACopyOfItsOwnAndTheShippedKeysWork)
{
    KeyFile(WrittenKeyFile(32960, 32946, 32790, 32899));
    struct Damage {
        const char* what;
        std::string (*make)(const std::string& file);
    };
    const Damage damages[] = {
        {"truncated", [](const std::string& file) { return file.substr(0, 1000); }},
        {"junk", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n junk junk"); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    std::vector<std::pair<std::string, std::string>> copies;  // name, what it must hold
    for (int round = 0; round < 2; ++round) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(testing::Message() << damage.what << ", round " << round + 1);
            const std::string damaged = damage.make(m_tree.Read("zQ_def.key"));
            copies.emplace_back("zQ_def.key.bak" + (copies.empty() ? std::string() : std::to_string(copies.size() + 1)),
                                damaged);
            LoadBroken(damaged, static_cast<int>(copies.size()));
            for (const auto& [copy, holds] : copies)
                EXPECT_EQ(m_tree.Read(copy), holds) << copy;
            ASSERT_TRUE(m_doc.LoadKeyFile(plat::FromHost(m_tree.Host("zQ_def.key")), m_shipped));
            EXPECT_EQ(m_doc.GetNotice(), "");
        }
    }
}

// A good header is not enough: a file cut short, inside a record or on a
// record boundary, or whose records name nothing, would leave keys dead.
TEST_F(CFilerDocBrokenTest, AFileWithAGoodHeaderAndADamagedBodyIsBrokenToo)
{
    const std::string users = WrittenKeyFile(32960, 32946, 32790, 32899);
    const std::string rows[] = {
        users.substr(0, 1000),                                 // Ctrl+Q's record cut
        users.substr(0, 1200),                                 // F5 and Alt+↑ gone
        kHeader + std::string(users.size() - 6, '\xFF'),       // no record names anything
        kHeader,                                               // nothing after the header
    };
    int number = 0;
    for (const std::string& damaged : rows) {
        SCOPED_TRACE(damaged.size());
        LoadBroken(damaged, ++number);
        EXPECT_EQ(m_tree.Read("zQ_def.key" + std::string(".bak") + (number == 1 ? "" : std::to_string(number))), damaged);
    }
}

// Without a default to fall back on, the broken file still goes aside
// and the table stays as it was.
TEST_F(CFilerDocBrokenTest, WithoutADefaultTheTableStaysAsItWas)
{
    ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(kHeader + Record(FVIRTKEY | FCONTROL, 'Q', 57665)), m_shipped));
    const std::vector<ZQAccel> before = m_doc.GetDefaultAccelerator()->GetRecords();
    EXPECT_FALSE(m_doc.LoadKeyFile(KeyFile("garbage!"), plat::FromHost(m_tree.Host("none.key"))));
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), before);
    EXPECT_EQ(m_tree.Read("zQ_def.key.bak"), "garbage!");
    EXPECT_NE(m_doc.GetNotice().find("標準のキー定義も見つかりません"), std::string::npos);
}

TEST_F(CFilerDocTest, AUserBindingBeatsTheAppendedAltBindings)
{
    ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(kHeader + Record(FVIRTKEY | FALT, '1', 32785))));
    const ZQAccelTable& table = *m_doc.GetDefaultAccelerator();
    EXPECT_EQ(table.Translate('1', FALT), 32785);
    EXPECT_EQ(table.Translate('2', FALT), CFilerDoc::kAltTwoCommand);
}

TEST_F(CFilerDocTest, MissingFileKeepsWhatWasLoaded)
{
    EXPECT_FALSE(m_doc.LoadKeyFile(plat::FromHost(m_tree.Host("none.key"))));
    EXPECT_EQ(m_doc.GetDefaultAccelerator(), nullptr);

    ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(kHeader + Record(FVIRTKEY, 'A', 32785))));
    EXPECT_FALSE(m_doc.LoadKeyFile(plat::FromHost(m_tree.Host("none.key"))));
    ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->Translate('A', 0), 32785);
}

TEST_F(CFilerDocTest, DocumentLoadsTheKeyFileOfTheOptionAndFreesItOnClose)
{
    ZQOptions::KeyFileName.Set(KeyFile(kHeader + Record(FVIRTKEY, 'A', 32785)));
    EXPECT_TRUE(m_doc.OnNewDocument());
    ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->Translate('A', 0), 32785);
    m_doc.OnCloseDocument();
    EXPECT_EQ(m_doc.GetDefaultAccelerator(), nullptr);

    ZQOptions::KeyFileName.Set(plat::FromHost(m_tree.Host("none.key")));
    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.GetDefaultAccelerator(), nullptr);
    ZQOptions::KeyFileName.Set(ZQPath());
}

TEST(ZQAccelTableTest, ModifiersMustMatchExactly)
{
    const ZQAccelTable table({{FVIRTKEY | FCONTROL, 'A', 1}, {FVIRTKEY | FCONTROL | FSHIFT, 'A', 2},
                              {FVIRTKEY | FNOINVERT, 'B', 3}, {FALT, 'C', 4}, {FVIRTKEY, 'A', 5}, {FVIRTKEY, 'A', 6}});
    struct Row {
        unsigned int key;
        unsigned char modifiers;
        unsigned int command;
    };
    const Row rows[] = {
        {'A', FCONTROL, 1}, {'A', FCONTROL | FSHIFT, 2}, {'A', FSHIFT, 0}, {'A', FALT, 0},
        {'A', 0, 5},  // the first of two bindings of one key
        {'B', 0, 3},  // FNOINVERT does not take part in matching
        {'C', FALT, 0},  // a character binding never matches a virtual key
        {'Z', 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        SCOPED_TRACE(row.modifiers);
        EXPECT_EQ(table.Translate(static_cast<plat::WORD>(row.key), row.modifiers), row.command);
    }
}

}  // namespace
