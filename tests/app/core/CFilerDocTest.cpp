#include "app/core/CFilerDoc.h"

#include "common/KeyBind.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

TEST_F(CFilerDocTest, ReadsTheRecordsAfterTheHeaderAndAppendsTheAltBindings)
{
    const ZQAccel first{FVIRTKEY | FCONTROL, 'Q', 57665};
    const ZQAccel second{FVIRTKEY, 0x0D, 33004};
    const std::string bytes = kHeader + Record(first.fVirt, first.key, first.cmd) + Record(second.fVirt, second.key, second.cmd);
    ASSERT_TRUE(m_doc.LoadKeyFile(KeyFile(bytes)));
    ASSERT_NE(m_doc.GetDefaultAccelerator(), nullptr);
    EXPECT_EQ(m_doc.GetDefaultAccelerator()->GetRecords(), (std::vector<ZQAccel>{first, second, kAltOne, kAltTwo}));
    EXPECT_EQ(m_doc.GetNotice(), "");
    EXPECT_EQ(m_tree.Read("zQ_def.key"), bytes);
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
        EXPECT_EQ(fs::status(m_tree.Host(kept.substr(kept.rfind('\\') + 1))).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write)
            << "the copy is the user's alone";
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
    std::string middleFF = users;
    middleFF.replace(6 + 6 * 100, 6 * 234, 6 * 234, '\xFF');
    std::string middleZeroed = users;
    middleZeroed.replace(600, users.size() - 600, users.size() - 600, '\0');
    const std::string rows[] = {
        users.substr(0, 1000),                                 // Ctrl+Q's record cut
        users.substr(0, 1200),                                 // F5 and Alt+↑ gone
        kHeader + std::string(users.size() - 6, '\xFF'),       // no record names anything
        kHeader,                                               // nothing after the header
        middleFF,                                              // records 101 to 334 overwritten
        middleZeroed,                                          // bytes 600 to 2010 zeroed
        kHeader + Record(FVIRTKEY, 0x5D, 32785) + Record(FVIRTKEY | FCONTROL, 'Q', 57665),  // a key nobody has
        kHeader + Record(FVIRTKEY | FCONTROL, 'Q', 57665) + Record(FVIRTKEY, 'C', 1),      // a command nobody has
    };
    int number = 0;
    for (const std::string& damaged : rows) {
        SCOPED_TRACE(damaged.size());
        LoadBroken(damaged, ++number);
        EXPECT_EQ(m_tree.Read("zQ_def.key" + std::string(".bak") + (number == 1 ? "" : std::to_string(number))), damaged);
    }
}

// A broken key file reached through a link, with bits of its own: the
// shipped keys go into the link's target, which keeps its bits.
TEST_F(CFilerDocBrokenTest, ABrokenFileIsRewrittenAsWhatItIs)
{
    m_tree.Add("real/keys.key", "garbage!");
    fs::permissions(m_tree.Host("real/keys.key"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(m_tree.Host("real/keys.key"), m_tree.Host("zQ_def.key"));
    ASSERT_TRUE(m_doc.LoadKeyFile(plat::FromHost(m_tree.Host("zQ_def.key")), m_shipped));
    EXPECT_EQ(fs::read_symlink(m_tree.Host("zQ_def.key")), m_tree.Host("real/keys.key"));
    EXPECT_EQ(m_tree.Read("real/keys.key"), m_tree.Read("shipped.key"));
    EXPECT_EQ(fs::status(m_tree.Host("real/keys.key")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(m_tree.Read("zQ_def.key.bak"), "garbage!");
}

// The shipped keys written over a broken file are what was loaded: the
// watch on the key file sees no change from elsewhere in them, so no
// second load tells of the damage again, in front of what start-up tells.
// A save by another program after that is one.
TEST_F(CFilerDocBrokenTest, TheShippedKeysWrittenOverABrokenFileAreNoChangeFromElsewhere)
{
    const std::string path = KeyFile("garbage!");
    ZQOptions::KeyFileName.Set(path);
    ASSERT_TRUE(m_doc.LoadKeyFile(path, m_shipped));
    EXPECT_FALSE(m_doc.KeyFileChanged());

    KeyFile(WrittenKeyFile(32960, 57665, 32790, 32946));
    EXPECT_TRUE(m_doc.KeyFileChanged());
    ZQOptions::KeyFileName.Set(ZQPath());
}

// A key file that cannot be read at all, or nothing that is a file in its
// place, never holds the start up and never leaves the keys dead: it is
// told once, left as it is, and the shipped keys work.
TEST_F(CFilerDocBrokenTest, AKeyFileThatCannotBeReadLeavesTheShippedKeys)
{
    m_tree.Add("folder.key/");
    m_tree.Add("locked.key", WrittenKeyFile(32960, 32946, 32790, 32899));
    fs::permissions(m_tree.Host("locked.key"), fs::perms::none);
    ASSERT_EQ(::mkfifo(m_tree.Host("pipe.key").c_str(), 0600), 0);
    std::vector<std::string> paths = {m_tree.Host("pipe.key"), "/dev/zero", m_tree.Host("folder.key"),
                                      m_tree.Host("missing/zQ_def.key")};
    if (::geteuid() != 0)
        paths.push_back(m_tree.Host("locked.key"));  // root reads it all the same
    for (const std::string& host : paths) {
        SCOPED_TRACE(host);
        const std::size_t boxesBefore = ui.Boxes().size();
        struct stat before {};
        ::stat(host.c_str(), &before);
        ASSERT_TRUE(m_doc.LoadKeyFile(plat::FromHost(host), m_shipped));
        const ZQAccelTable* table = m_doc.GetDefaultAccelerator();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Translate('Q', FCONTROL), 57665) << "Ctrl+Q quits";
        EXPECT_EQ(table->Translate(0x28, 0), 32960) << "↓ moves";
        m_doc.ShowNotice();
        m_doc.ShowNotice();
        ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1) << "told once";
        EXPECT_NE(ui.Boxes().back().text.find(plat::FromHost(host)), std::string::npos) << ui.Boxes().back().text;
        EXPECT_NE(ui.Boxes().back().text.find("標準のキー定義を使います"), std::string::npos);
        struct stat after {};
        ::stat(host.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it is";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    EXPECT_FALSE(m_tree.Exists("pipe.key.bak"));
    EXPECT_FALSE(m_tree.Exists("missing"));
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
