#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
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

TEST_F(CFilerDocTest, ReadsWholeRecordsAfterTheHeaderAndAppendsTheAltBindings)
{
    // Key 0x0170 and command 0x80F2 have both bytes set, so a swapped byte
    // order shows.
    const ZQAccel first{FVIRTKEY | FCONTROL, 0x0170, 0x80F2};
    const ZQAccel second{FVIRTKEY, 0x0D, 33004};
    const std::string records = Record(first.fVirt, first.key, first.cmd) + Record(second.fVirt, second.key, second.cmd);
    struct Row {
        std::string bytes;
        std::vector<ZQAccel> expected;
    };
    const Row rows[] = {
        {kHeader, {kAltOne, kAltTwo}},
        {kHeader + records.substr(0, 5), {kAltOne, kAltTwo}},
        {kHeader + records, {first, second, kAltOne, kAltTwo}},
        {kHeader + records + std::string("\x01\x00", 2), {first, second, kAltOne, kAltTwo}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes.size());
        ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(row.bytes)));
        ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
        EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), row.expected);
    }
}

// A file that is no key file would leave every key dead: it goes aside, the
// shipped default takes its place, and the user reads why, once.
TEST_F(CFilerDocTest, ABrokenKeyFileIsSetAsideForTheDefaultAndTheUserToldOnce)
{
    ZQScriptedUiService ui;
    m_tree.Add("shipped.key", kHeader + Record(FVIRTKEY | FCONTROL, 'Q', 57665));
    const std::string shipped = plat::FromHost(m_tree.Host("shipped.key"));
    const std::vector<ZQAccel> defaults = {{FVIRTKEY | FCONTROL, 'Q', 57665}, kAltOne, kAltTwo};
    const std::string rows[] = {"", "zq0", "\x89PNG\r\n\x1a\n garbage garbage", std::string("zq999\0", 6) + "xxxxxx"};
    for (const std::string& broken : rows) {
        SCOPED_TRACE(broken.size());
        const std::string path = KeyFile(broken);
        const std::size_t boxesBefore = ui.Boxes().size();
        ASSERT_TRUE(m_doc.LoadKeyFile(path, shipped));
        ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
        EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), defaults);
        EXPECT_EQ(m_tree.Read("zQ_def.key.bak"), broken);
        EXPECT_EQ(m_tree.Read("zQ_def.key"), m_tree.Read("shipped.key"));
        EXPECT_NE(m_doc.GetNotice().find(path + ".bak"), std::string::npos) << m_doc.GetNotice();
        m_doc.ShowNotice();
        m_doc.ShowNotice();
        ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(ui.Boxes().back().caption, "キー定義ファイル");
        EXPECT_NE(ui.Boxes().back().text.find(path + ".bak"), std::string::npos) << ui.Boxes().back().text;
        // The next start reads the default without a word.
        ASSERT_TRUE(m_doc.LoadKeyFile(path, shipped));
        EXPECT_EQ(m_doc.GetNotice(), "");
    }
    // Without a default to fall back on, the broken file still goes aside
    // and the table stays as it was.
    const std::string path = KeyFile("garbage!");
    EXPECT_FALSE(m_doc.LoadKeyFile(path, plat::FromHost(m_tree.Host("none.key"))));
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), defaults);
    EXPECT_EQ(m_tree.Read("zQ_def.key.bak"), "garbage!");
    EXPECT_NE(m_doc.GetNotice().find("標準のキー定義も見つかりません"), std::string::npos);
}

TEST_F(CFilerDocTest, AUserBindingBeatsTheAppendedAltBindings)
{
    ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(kHeader + Record(FVIRTKEY | FALT, '1', 40000))));
    const ZQAccelTable& table = *m_doc.GetDefaultAccelerator();
    EXPECT_EQ(table.Translate('1', FALT), 40000);
    EXPECT_EQ(table.Translate('2', FALT), CFilerDoc::kAltTwoCommand);
}

TEST_F(CFilerDocTest, MissingFileKeepsWhatWasLoaded)
{
    EXPECT_FALSE(m_doc.LoadKeyFile(plat::FromHost(m_tree.Host("none.key"))));
    EXPECT_EQ(m_doc.GetDefaultAccelerator(), nullptr);

    ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(kHeader + Record(FVIRTKEY, 'A', 32800))));
    EXPECT_FALSE(m_doc.LoadKeyFile(plat::FromHost(m_tree.Host("none.key"))));
    ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->Translate('A', 0), 32800);
}

TEST_F(CFilerDocTest, DocumentLoadsTheKeyFileOfTheOptionAndFreesItOnClose)
{
    ZQOptions::KeyFileName.Set(KeyFile(kHeader + Record(FVIRTKEY, 'A', 32800)));
    EXPECT_TRUE(m_doc.OnNewDocument());
    ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->Translate('A', 0), 32800);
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
