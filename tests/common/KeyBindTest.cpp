/*
 * Tests for the key binding table and its binary key file. A file is a 6-byte header followed by
 * 6-byte records: flags, a padding byte, then a little-endian 16-bit key and a 16-bit command. The
 * fixture writes files into a temporary tree and records message boxes through a scripted UI
 * service, so each test can check both the table and what the user was told. The table is built by
 * Init, filled by Load or Read, and written back by Save, FormatFile or WriteKeyList.
 */
#include "common/KeyBind.h"

#include "common/ZQWinConstants.h"
#include "common/text/ZQTextWidth.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// The explicit length keeps the trailing NUL byte, which a plain string literal constructor would
// drop.
const std::string kHeader("zq000\0", 6);

// `key >> 8` and `command >> 8` are narrowed to char, so only values up to 0xFFFF survive whole.
// For example, key 0x0170 becomes the bytes 0x70, 0x01.
std::string Record(unsigned char flags, unsigned int key, unsigned int command, unsigned char padding = 0)
{
    const char bytes[] = {static_cast<char>(flags), static_cast<char>(padding),
                          static_cast<char>(key & 0xFF), static_cast<char>(key >> 8),
                          static_cast<char>(command & 0xFF), static_cast<char>(command >> 8)};
    return std::string(bytes, sizeof bytes);
}

class KeyBindTest : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& bytes)
    {
        m_tree.Add(name, bytes);
        return Path(name);
    }
    // Test paths are host paths in the temporary tree converted to the program's path form,
    // matching what Load and Save take.
    std::string Path(const std::string& name) const { return plat::FromHost(m_tree.Host(name)); }
    plat::WORD CommandOf(plat::BYTE flags, plat::WORD key) const
    {
        const KeyBindEntry* entry = keys.Find(flags, key);
        // Returns 0 when no entry exists for that flags and key pair, which a caller can tell
        // apart from kUnassigned only if the two values differ.
        return entry ? entry->command : 0;
    }

    ZQScriptedUiService ui;
    ZQTempTree m_tree;
    KeyBind keys;
};

TEST_F(KeyBindTest, InitBuildsEveryBindableCombinationUnassigned)
{
    keys.Init();
    // 334 entries of 6 bytes plus the 6-byte header gives the 2010-byte file size checked by the
    // save tests.
    ASSERT_EQ(keys.GetEntries().size(), 334u);
    ASSERT_EQ(KeyBind::BaseKeys().size(), 89u);
    std::set<std::pair<plat::BYTE, plat::WORD>> seen;
    for (const KeyBindEntry& entry : keys.GetEntries()) {
        EXPECT_EQ(entry.command, KeyBind::kUnassigned);
        EXPECT_TRUE(entry.flags & KeyBind::kVirtKey);
        // Each flags and key pair appears once, so Find can never have two candidates.
        EXPECT_TRUE(seen.insert({entry.flags, entry.key}).second) << entry.keyName;
    }
    // The first key comes in its four forms, in this order.
    const KeyBindEntry* first = keys.GetEntries().data();
    EXPECT_EQ(first[0].keyName, "BackSpace");
    EXPECT_EQ(first[1].flags, 0x09);
    EXPECT_EQ(first[2].flags, 0x05);
    EXPECT_EQ(first[3].flags, 0x0D);
    // The numeric pad plain and with Ctrl only; Alt with six keys only.
    EXPECT_NE(keys.Find(0x09, 0x65), nullptr);
    EXPECT_EQ(keys.Find(0x05, 0x65), nullptr);
    EXPECT_EQ(keys.Find(0x11, 'A'), nullptr);
    ASSERT_NE(keys.Find(0x11, 0x0D), nullptr);
    EXPECT_EQ(keys.Find(0x11, 0x0D)->keyName, "RETURN");
    EXPECT_EQ(keys.GetEntries().back().keyName, "↓");
    EXPECT_EQ(KeyBind::KeyOfName("@ `"), 0xC0);
    EXPECT_EQ(KeyBind::KeyOfName("PAGE UP"), 0x21);
    // Name lookup is case-sensitive: "PAGE UP" matches, "page up" gives 0.
    EXPECT_EQ(KeyBind::KeyOfName("page up"), 0);
}

TEST_F(KeyBindTest, LoadSetsTheNamedEntriesAndKeepsTheRest)
{
    keys.Init();
    KeyBindEntry* ctrlA = keys.Find(0x09, 'A');
    ASSERT_NE(ctrlA, nullptr);
    // Set before the load so the check below proves that entries the file does not name keep their
    // value.
    ctrlA->command = 32808;
    const std::string records = Record(0x01, 0x26, 32959, 0xAA)   // ↑, any padding
                                + Record(0x05, 'C', 32785)         // Shift+C
                                + Record(0x05, 'C', 32972)         // the same key again: it wins
                                + Record(0x01, 0x0D, 32786)        // plain RETURN
                                + Record(0x0D, 0x0D, 32946)        // Ctrl+Shift+RETURN
                                + Record(0x11, 0x0D, 32917)        // Alt+RETURN keeps its command
                                + Record(0x11, 'A', 32775);        // no such entry
    // Trace of the records: the last record for Shift+C wins with 32972. Both non-Alt RETURN
    // records end up as kEnterCommand whatever the file says. Alt+RETURN takes 32917. The Alt+'A'
    // record matches no entry and is skipped without failing the load.
    ASSERT_TRUE(keys.Load(File("a.key", kHeader + records)));
    EXPECT_EQ(CommandOf(0x01, 0x26), 32959);
    EXPECT_EQ(CommandOf(0x05, 'C'), 32972);
    EXPECT_EQ(CommandOf(0x01, 0x0D), KeyBind::kEnterCommand);
    EXPECT_EQ(CommandOf(0x0D, 0x0D), KeyBind::kEnterCommand);
    EXPECT_EQ(CommandOf(0x11, 0x0D), 32917);
    EXPECT_EQ(CommandOf(0x01, 'A'), KeyBind::kUnassigned);
    EXPECT_EQ(CommandOf(0x09, 'B'), KeyBind::kUnassigned);
    EXPECT_EQ(CommandOf(0x09, 'A'), 32808) << "a load merges into the table";
    EXPECT_EQ(keys.GetEntries().size(), 334u);
    // A good file produces no message box.
    EXPECT_TRUE(ui.Boxes().empty());
}

// A file both programs call broken is told and changes nothing here
// either; the configuration program then shows the keys as they were.
TEST_F(KeyBindTest, ABrokenFileIsToldAndChangesNothingAndAMissingFileIsQuiet)
{
    const std::string version = "バージョンが異なるため正確に読み込めません";
    const std::string damaged = "キー定義ファイルが壊れているため読めませんでした。";
    const std::string good = Record(0x01, 0x26, 32959);
    struct Row {
        const char* what;
        std::string bytes;
        // A reference rather than a copy, so the loop can tell which message a row expects by
        // comparing addresses.
        const std::string& told;
    };
    const Row rows[] = {
        {"another version", std::string("zq001\0", 6) + good, version},
        {"cut in the header", "zq00", version},
        {"empty", "", version},
        {"the header alone", kHeader, damaged},
        {"cut inside a record", kHeader + good + good.substr(0, 3), damaged},
        {"records of 0xFF", kHeader + std::string(12, '\xFF'), damaged},
        {"a record naming no command", kHeader + good + Record(0x01, 0x28, 0xFFFF), damaged},
    };
    keys.Init();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t boxes = ui.Boxes().size();
        const std::string path = File("bad.key", row.bytes);
        EXPECT_FALSE(keys.Load(path));
        // Loading is all or nothing: rows that carry a good ↑ record still leave it unassigned.
        EXPECT_EQ(CommandOf(0x01, 0x26), KeyBind::kUnassigned);
        ASSERT_EQ(ui.Boxes().size(), boxes + 1);
        EXPECT_TRUE(ui.Boxes().back().text.starts_with(row.told)) << ui.Boxes().back().text;
        // Only the damaged-file message is expected to contain the file's path.
        if (&row.told == &damaged) {
            EXPECT_NE(ui.Boxes().back().text.find(path), std::string::npos) << ui.Boxes().back().text;
        }
        EXPECT_EQ(ui.Boxes().back().caption, "キー定義ファイル");
        EXPECT_EQ(ui.Boxes().back().type, MB_ICONINFORMATION);
    }

    const std::size_t boxes = ui.Boxes().size();
    // A missing file fails without any message box.
    EXPECT_FALSE(keys.Load(Path("none.key")));
    EXPECT_EQ(ui.Boxes().size(), boxes);
}

// The configuration program never writes over a broken key file without
// keeping it: the user's bindings in it can still be looked at.
TEST_F(KeyBindTest, SavingOverABrokenFileKeepsItFirst)
{
    keys.Init();
    const std::string broken = kHeader + std::string(12, '\xFF');
    // Twelve 0xFF bytes form two records naming no known key or command, the same "records of
    // 0xFF" case judged broken above.
    const std::string path = File("k.key", broken);
    ASSERT_TRUE(keys.Save(path));
    // The broken bytes are kept under the ".bak" name before the save replaces the file.
    EXPECT_EQ(m_tree.Read("k.key.bak"), broken);
    std::vector<ZQAccel> records;
    EXPECT_EQ(KeyBind::ReadRecords(path, &records), KeyBind::FileState::kRead);

    // A good file is simply replaced.
    ASSERT_TRUE(keys.Save(path));
    // k.key.bak is already taken, so this check shows no further copy is made when the file being
    // replaced reads well.
    EXPECT_FALSE(m_tree.Exists("k.key.bak2"));

    // No copy, no save.
    File("k.key", broken);
    // Makes keeping the copy of k.key fail, so Save must return false and leave the broken bytes
    // where they were.
    plat::InjectFault("KeepCopy", 112, "k.key");
    EXPECT_FALSE(keys.Save(path));
    // Cleared at once so later saves in this and other tests run without the fault.
    plat::ClearFaults();
    EXPECT_EQ(m_tree.Read("k.key"), broken);
    EXPECT_FALSE(m_tree.Exists("k.key.bak2"));
}

TEST_F(KeyBindTest, SaveWritesEveryEntryInTableOrderAndLoadsBackTheSame)
{
    keys.Init();
    keys.Find(0x01, 0x20)->command = 32969;
    keys.Find(0x11, 0x0D)->command = 32917;
    for (plat::BYTE flags : {0x01, 0x05, 0x09, 0x0D})
        keys.Find(flags, 0x0D)->command = KeyBind::kEnterCommand;
    const std::string path = Path("out.key");
    ASSERT_TRUE(keys.Save(path));
    std::string bytes;
    ASSERT_TRUE(plat::ReadFileContents(path, &bytes));
    // 6 + 334 × 6 = 2010, so every entry is written, including unassigned ones.
    ASSERT_EQ(bytes.size(), 2010u);
    EXPECT_EQ(bytes.substr(0, 6), kHeader);
    // The first table entry, plain BackSpace (key 0x08), comes first, with zero padding.
    EXPECT_EQ(bytes.substr(6, 6), Record(0x01, 0x08, KeyBind::kUnassigned));
    const std::vector<ZQAccel> records = KeyBind::ParseRecords(bytes);
    ASSERT_EQ(records.size(), 334u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const KeyBindEntry& entry = keys.GetEntries()[i];
        EXPECT_EQ(records[i], (ZQAccel{entry.flags, entry.key, entry.command}));
    }

    KeyBind again;
    again.Init();
    ASSERT_TRUE(again.Load(path));
    const std::string copy = Path("copy.key");
    ASSERT_TRUE(again.Save(copy));
    std::string copied;
    ASSERT_TRUE(plat::ReadFileContents(copy, &copied));
    // A fresh table loading the file and saving it again must give the same bytes, so load and
    // save are exact inverses for a full file.
    EXPECT_TRUE(copied == bytes) << "a load and a save change the file";

    // A folder that does not exist makes Save fail rather than create it.
    EXPECT_FALSE(keys.Save(Path("missing/out.key")));
}

TEST_F(KeyBindTest, RecordsAreTheWholeOnesAfterTheHeader)
{
    const std::string two = Record(0x09, 0x0170, 0x80F2) + Record(0x01, 0x0D, 33004);
    struct Row {
        std::string bytes;
        std::size_t count;
    };
    // ParseRecords only slices and does not judge. Input shorter than the header gives none; 11
    // bytes after the header give one record and 5 stray bytes; a trailing byte after two records
    // is ignored.
    const Row rows[] = {{"", 0}, {"zq0", 0}, {kHeader, 0}, {kHeader + two.substr(0, 11), 1},
                        {kHeader + two, 2}, {kHeader + two + "\x01", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes.size());
        EXPECT_EQ(KeyBind::ParseRecords(row.bytes).size(), row.count);
    }
    const std::vector<ZQAccel> parsed = KeyBind::ParseRecords(kHeader + two);
    EXPECT_EQ(parsed[0], (ZQAccel{0x09, 0x0170, 0x80F2}));
    EXPECT_EQ(KeyBind::FormatFile(parsed), kHeader + two);
    // HeaderText stops at the NUL, giving the five visible characters.
    EXPECT_EQ(KeyBind::HeaderText(kHeader), "zq000");
}

/// The bytes of a key file as the programs write it: every entry of the
/// table, Ctrl+Q bound to 57665 and the rest unassigned.
std::string WrittenFile()
{
    KeyBind keys;
    keys.Init();
    // Of the keys UnboundEssentialKeys names, only Ctrl+Q is bound here; the rest stay unassigned.
    keys.Find(0x09, 'Q')->command = 57665;
    std::vector<ZQAccel> records;
    for (const KeyBindEntry& entry : keys.GetEntries())
        records.push_back({entry.flags, entry.key, entry.command});
    return KeyBind::FormatFile(records);
}

// What both programs take from a key file: nothing from one they cannot
// trust, and from any other all its records. A record naming no key and
// command is damage: the records around it may be damaged too.
TEST_F(KeyBindTest, AFileReadsAsMissingBrokenOrItsRecords)
{
    const std::string one = Record(0x09, 'Q', 57665);
    const std::string written = WrittenFile();
    std::string middleFF = written;
    // Offset 606 is record 101 (6 + 6 × 100), and 234 records of 6 bytes run to byte 2010, the end
    // of the file.
    middleFF.replace(6 + 6 * 100, 6 * 234, 6 * 234, '\xFF');
    std::string middleZeroed = written;
    // Byte 600 is where record 100 starts (6 + 6 × 99), so every record from there to the end
    // becomes all zeros.
    middleZeroed.replace(600, 2010 - 600, 2010 - 600, '\0');
    using State = KeyBind::FileState;
    struct Row {
        const char* what;
        std::string bytes;
        State state;
        std::size_t count;
    };
    const Row rows[] = {
        {"empty", "", State::kBroken, 0},
        {"cut in the header", "zq0", State::kBroken, 0},
        {"garbage", "\x7f" "ELF\x02\x01\x01" + one, State::kBroken, 0},
        {"another version", std::string("zq999\0", 6) + one, State::kBroken, 0},
        {"the header alone", kHeader, State::kBroken, 0},
        {"cut inside a record", written.substr(0, 1000), State::kBroken, 0},
        {"a record and a bit", kHeader + one + "\x01", State::kBroken, 0},
        {"cut on a record boundary", written.substr(0, 1200), State::kBroken, 0},
        {"records of 0xFF", kHeader + std::string(written.size() - 6, '\xFF'), State::kBroken, 0},
        {"records 101 to 334 of 0xFF", middleFF, State::kBroken, 0},
        {"bytes 600 to 2010 zeroed", middleZeroed, State::kBroken, 0},
        {"only unknown keys", kHeader + Record(0x11, 0x5D, 57665) + Record(0x41, 'Q', 57665), State::kBroken, 0},
        {"a key nobody has", kHeader + Record(0x01, 0xFFFF, 32959) + one, State::kBroken, 0},
        {"a command nobody has", kHeader + one + Record(0x01, 0x26, 0xFFFF), State::kBroken, 0},
        {"a flag nobody has", kHeader + one + Record(0x03, 0x26, 32959), State::kBroken, 0},
        {"a written file", written, State::kRead, 334},
        {"a record", kHeader + one, State::kRead, 1},
        {"the first entries in another order", kHeader + Record(0x09, 0x08, 57665) + Record(0x01, 0x08, 32959),
         State::kRead, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Seeded with one element, so a size of 0 for broken rows proves the call cleared the
        // vector rather than leaving it untouched.
        std::vector<ZQAccel> records{ZQAccel{}};
        EXPECT_EQ(KeyBind::CheckRecords(row.bytes, &records), row.state);
        EXPECT_EQ(records.size(), row.count);
        // The file manager's reader judges a file alike.
        EXPECT_EQ(KeyBind::ReadRecords(File("k.key", row.bytes), &records), row.state);
        EXPECT_EQ(records.size(), row.count);
    }
    std::vector<ZQAccel> records;
    // A missing file is its own state, distinct from a broken one.
    EXPECT_EQ(KeyBind::ReadRecords(Path("none.key"), &records), KeyBind::FileState::kMissing);
}

// What is no key file the user could have written is not read at all, and
// never waited on: a pipe, a device, a folder, a file far too large.
TEST_F(KeyBindTest, WhatIsNoFileIsUnreadableAndNeverWaitedOn)
{
    m_tree.Add("folder.key/");
    // The header plus kMaxFileSize bytes puts the file 6 bytes over the limit.
    m_tree.Add("huge.key", kHeader + std::string(KeyBind::kMaxFileSize, '\x01'));
    // Opening a FIFO for reading blocks until a writer appears, so the test would hang if the
    // reader opened the pipe.
    ASSERT_EQ(::mkfifo(m_tree.Host("pipe.key").c_str(), 0600), 0);
    // /dev/zero never ends, so only a reader that checks the file kind before reading returns.
    for (const std::string& path : {Path("pipe.key"), Path("folder.key"), Path("huge.key"), plat::FromHost("/dev/zero")}) {
        SCOPED_TRACE(path);
        std::vector<ZQAccel> records;
        EXPECT_EQ(KeyBind::ReadRecords(path, &records), KeyBind::FileState::kUnreadable);
        // Init before each Read so a bad path is met with a fresh table every time.
        keys.Init();
        EXPECT_EQ(keys.Read(path), KeyBind::FileState::kUnreadable);
    }
    EXPECT_TRUE(ui.Boxes().empty()) << "a file that cannot be read is the caller's to tell";
}

// Without Ctrl+Q, the arrows and Enter the file manager could not even be
// left: a table is told which of them it leaves unassigned.
TEST_F(KeyBindTest, TheKeysNoTableMayLeaveUnassignedAreNamed)
{
    keys.Init();
    // The names come in a fixed order: Ctrl+Q, the four arrows, then RETURN.
    EXPECT_EQ(keys.UnboundEssentialKeys(), (std::vector<std::string>{"Ctrl+Q", "↑", "↓", "←", "→", "RETURN"}));
    keys.Find(0x09, 'Q')->command = 57665;
    // Keys 0x25 to 0x28 are the four arrows with plain flags 0x01.
    for (plat::WORD arrow = 0x25; arrow <= 0x28; ++arrow)
        keys.Find(0x01, arrow)->command = 32959;
    // BindEnterKeys covers RETURN alone and with flags 0x05, 0x09 and 0x0D, but not Alt (0x11).
    keys.BindEnterKeys();
    EXPECT_TRUE(keys.UnboundEssentialKeys().empty());
    for (plat::BYTE flags : {0x01, 0x05, 0x09, 0x0D})
        EXPECT_EQ(CommandOf(flags, 0x0D), KeyBind::kEnterCommand);
    EXPECT_EQ(CommandOf(0x11, 0x0D), KeyBind::kUnassigned) << "Alt+Enter is the user's to bind";
    keys.Find(0x01, 0x27)->command = KeyBind::kUnassigned;
    // Unbinding only plain key 0x27 leaves "→" as the one name reported.
    EXPECT_EQ(keys.UnboundEssentialKeys(), (std::vector<std::string>{"→"}));
}

TEST_F(KeyBindTest, TheKeyListLinesUpModifiersAndKeysAndNamesTheCommands)
{
    keys.Init();
    keys.Find(0x0D, 'A')->command = 32808;   // Ctrl+Shift+A
    keys.Find(0x11, 0x25)->command = 32908;  // Alt+←
    keys.Find(0x01, 0x0D)->command = KeyBind::kEnterCommand;
    const std::string text = keys.KeyListText();
    ASSERT_TRUE(text.starts_with("★zq/y 現在のキー設定★\n\n"));

    std::vector<std::string> lines;
    // Lines start after the first blank line. `end` is set before each use, and every line must
    // end in a newline for the loop to stop cleanly.
    for (std::size_t at = text.find("\n\n") + 2, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "every line ends";
        lines.push_back(text.substr(at, end - at));
    }
    // Every entry but the four RETURN entries that always open the cursor item.
    ASSERT_EQ(lines.size(), 330u);
    // The key text is padded to 32 columns before the command: 19 + 11 + 2 here, then 22 + 10 and
    // 16 + 16 in the lines below.
    EXPECT_EQ(lines[0], std::string(19, ' ') + "[BackSpace]  -");
    const std::string ctrlShiftA = "[Ctrl] + [Shift] + [A]";
    EXPECT_NE(std::find(lines.begin(), lines.end(), ctrlShiftA + std::string(10, ' ') + "全選択／全解除"), lines.end());
    // "[ALT] + [←]" is 11 characters but 12 columns, since the arrow is two columns wide; 12 + 20
    // = 32.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[ALT] + [←]" + std::string(20, ' ') + "ヒストリ内を１つ戻る"),
              lines.end())
        << "the arrow takes two columns";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[ALT] + [RETURN]" + std::string(16, ' ') + "-"), lines.end());
    // With the four plain and Ctrl/Shift RETURN entries left out, only the Alt+RETURN line
    // mentions RETURN.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.find("[RETURN]") != std::string::npos; }), 1);
    for (const std::string& line : lines)
        EXPECT_GE(ZQTextWidth::Columns(line), 33) << line;
}

TEST_F(KeyBindTest, TheKeyListIsWrittenWholeIntoTheFolder)
{
    keys.Init();
    // An empty name gives the folder itself; the list file takes the fixed name zqy_key.txt inside
    // it.
    const std::string path = keys.WriteKeyList(Path(""));
    ASSERT_EQ(path, Path("zqy_key.txt"));
    std::string written;
    ASSERT_TRUE(plat::ReadFileContents(path, &written));
    EXPECT_EQ(written, keys.KeyListText());
    // A folder that does not exist yields an empty path instead of a file.
    EXPECT_EQ(keys.WriteKeyList(Path("missing")), "");
}

TEST_F(KeyBindTest, CommandsGoByTheirListTextsAndKeysByShiftCodes)
{
    EXPECT_EQ(KeyBind::GetCommandText(KeyBind::kUnassigned), "(未割り当て)");
    EXPECT_EQ(KeyBind::GetCommandText(32785), "ファイルコピー");
    // kEnterCommand and unknown ids such as 1 have no text, so text lookup returns an empty string
    // for both.
    EXPECT_EQ(KeyBind::GetCommandText(KeyBind::kEnterCommand), "") << "RETURN's own command is in no group";
    EXPECT_EQ(KeyBind::GetCommandText(1), "");
    EXPECT_EQ(KeyBind::GetCommandId("ファイルコピー"), 32785);
    // Lookup by text needs an exact match: a prefix or an empty text gives 0.
    EXPECT_EQ(KeyBind::GetCommandId("ファイルコピ"), 0);
    EXPECT_EQ(KeyBind::GetCommandId(""), 0) << "commands outside the list have no text";

    keys.Init();
    struct Row {
        int shift;
        int key;
        plat::BYTE flags;  // 0: none
    };
    const Row rows[] = {{0, 'C', 0x01}, {1, 'C', 0x05}, {2, 'C', 0x09}, {3, 'C', 0x0D}, {4, 0x0D, 0x11},
                        {4, 'A', 0},    {5, 0x25, 0},   {8, 'C', 0},    {-1, 'C', 0},   {2, 'C' + 0x10000, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.shift << " " << row.key);
        const KeyBindEntry* entry = keys.FindByShiftCode(row.shift, row.key);
        ASSERT_EQ(entry != nullptr, row.flags != 0);
        if (entry) {
            EXPECT_EQ(entry->flags, row.flags);
            // ShiftCode turns the flags back into the code that found the entry.
            EXPECT_EQ(KeyBind::ShiftCode(entry->flags), row.shift);
        }
    }

    EXPECT_EQ(keys.FindLastBoundTo(32785), nullptr);
    keys.Find(0x01, 'C')->command = 32785;
    keys.Find(0x05, 'Z')->command = 32785;
    keys.Find(0x09, 'D')->command = 32785;
    const KeyBindEntry* last = keys.FindLastBoundTo(32785);
    ASSERT_NE(last, nullptr);
    // "Last" means last in table order, not last assigned: Ctrl+D was bound after Shift+Z but lies
    // earlier in the table.
    EXPECT_EQ(last->flags, 0x05) << "Shift+Z comes after Ctrl+D in the table";
    EXPECT_EQ(last->key, 'Z');
}

}  // namespace
