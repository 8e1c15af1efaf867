#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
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
        {"", {kAltOne, kAltTwo}},
        {kHeader.substr(0, 5), {kAltOne, kAltTwo}},
        {kHeader, {kAltOne, kAltTwo}},
        {kHeader + records.substr(0, 5), {kAltOne, kAltTwo}},
        {kHeader + records, {first, second, kAltOne, kAltTwo}},
        {kHeader + records + std::string("\x01\x00", 2), {first, second, kAltOne, kAltTwo}},
        // The header is not checked.
        {std::string("zq999\0", 6) + records.substr(0, 6), {first, kAltOne, kAltTwo}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes.size());
        ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(row.bytes)));
        ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
        EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), row.expected);
    }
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
