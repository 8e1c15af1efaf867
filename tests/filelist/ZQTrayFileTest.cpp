#include "filelist/virtual/ZQTrayFile.h"

#include "common/text/ZQCodec.h"
#include "platform/FileApi.h"
#include "platform/FileLockApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/WinTypes.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<ZQTrayLine>;

TEST(ZQTrayFile, ParsesPathsCommentsBlanksAndTheEnd)
{
    const std::string japanese = "T:\\資料\\日本語.txt";
    struct Row {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    const Row rows[] = {
        {"path and comment", "T:\\a.txt //note\r\nT:\\b.txt\r\n", {{"T:\\a.txt", "note"}, {"T:\\b.txt", ""}}},
        {"blanks around both parts", "  T:\\a.txt\t //  my note \r\n", {{"T:\\a.txt", "my note"}}},
        {"ideographic blanks", "\xE3\x80\x80T:\\a.txt\xE3\x80\x80\n", {{"T:\\a.txt", ""}}},
        {"the first // splits", "T:\\a.txt // x // y\n", {{"T:\\a.txt", "x // y"}}},
        {"LF only, no final line end", "T:\\a\nT:\\b", {{"T:\\a", ""}, {"T:\\b", ""}}},
        {"an empty line ends the list", "T:\\a\r\n\r\nT:\\b\r\n", {{"T:\\a", ""}}},
        {"a blank line ends it too", "T:\\a\n \t\nT:\\b\n", {{"T:\\a", ""}}},
        {"empty file", "", {}},
        {"Shift_JIS from older programs", ZQCodec::Encode(ZQCodec::Encoding::ShiftJis, japanese + " //メモ\r\n"),
         {{japanese, "メモ"}}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + japanese + "\r\n", {{japanese, ""}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ZQTrayFile::Parse(row.bytes), row.lines);
    }
}

TEST(ZQTrayFile, WritesCrlfLinesThatReadBackAndLeavesOutWhatCannotBeWritten)
{
    const Lines lines = {{"T:\\a.txt", "note"}, {"T:\\日本.txt", ""}, {"D:", "a drive"}};
    const std::string text = ZQTrayFile::Format(lines);
    EXPECT_EQ(text, "T:\\a.txt //note\r\nT:\\日本.txt\r\nD: //a drive\r\n");
    EXPECT_EQ(ZQTrayFile::Parse(text), lines);

    // A line break in a name would end the list or split the entry; a
    // comment is cut at its first line break.
    const Lines hostile = {{"T:\\a\nb", ""},    {"T:\\c\rd", ""}, {"", "x"},
                           {"T:\\e.txt", "one\r\ntwo"}, {"T:\\f//g", ""}, {" T:\\h", ""}};
    EXPECT_EQ(ZQTrayFile::Format(hostile), "T:\\e.txt //one\r\n");
}

TEST(ZQTrayFile, CanHoldOnlyNamesThatReadBackAsThemselves)
{
    const struct {
        const char* path;
        bool held;
    } rows[] = {
        {"T:\\a.txt", true},     {"\\\\srv\\share\\x", true}, {"T:\\a b.txt", true}, {"", false},
        {"T:\\a\nb", false},     {"T:\\a\rb", false},         {"T:\\a//b", false},  {" T:\\a", false},
        {"T:\\a ", false},       {"T:\\a\xE3\x80\x80", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ZQTrayFile::CanHold(row.path), row.held);
    }
}

/// Lines of a tray file, each "path" ending in CRLF.
ZQTrayFile::Lines FileLines(std::initializer_list<const char*> texts)
{
    ZQTrayFile::Lines lines;
    for (const char* text : texts)
        lines.push_back({text});
    return lines;
}

TEST(ZQTrayFile, AMergeKeepsOurChangeAndWhatOthersDidMeanwhile)
{
    const char *a = "T:\\a", *b = "T:\\b", *c = "T:\\c", *d = "T:\\d", *noted = "T:\\a //note", *blank = "",
               *hidden = "T:\\hidden";
    struct Row {
        const char* what;
        ZQTrayFile::Lines base, theirs, ours, merged;
    };
    const Row rows[] = {
        {"we removed a, they added c", FileLines({a, b}), FileLines({a, b, c}), FileLines({b}), FileLines({b, c})},
        {"we added d, they added c", FileLines({a}), FileLines({a, c}), FileLines({a, d}), FileLines({a, d, c})},
        {"we reordered, they removed a", FileLines({a, b, c}), FileLines({b, c}), FileLines({c, b, a}),
         FileLines({c, b})},
        {"nobody else wrote", FileLines({a, b}), FileLines({a, b}), FileLines({b}), FileLines({b})},
        {"one of two equal lines removed", FileLines({a, a}), FileLines({a, a, c}), FileLines({a}), FileLines({a, c})},
        {"they wrote a again", FileLines({a}), FileLines({a, a}), FileLines({a}), FileLines({a, a})},
        {"a comment makes another line", FileLines({a}), FileLines({a, noted}), FileLines({}), FileLines({noted})},
        {"we never read it", FileLines({}), FileLines({a, b}), FileLines({c}), FileLines({c, a, b})},
        // Lines added by others are listed: they go before the empty line
        // that ends the list, not after what it hides.
        {"their lines go where the list ends", FileLines({a, blank, hidden}), FileLines({a, blank, hidden, c}),
         FileLines({blank, hidden}), FileLines({c, blank, hidden})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ZQTrayFile::Merge(row.base, row.theirs, row.ours), row.merged);
    }
}

// Every line keeps its bytes through a read and a write: its own line
// end, its encoding, a last line without a line end, even a NUL.
TEST(ZQTrayFile, LinesKeepTheirBytesFromReadToWrite)
{
    const std::string cp932 = ZQCodec::Encode(ZQCodec::Encoding::ShiftJis, "T:\\表\\資料.txt //メモ");
    const std::string bytes = "T:\\a.txt\r\n" + cp932 + "\r\nT:\\b\n\r\n\xEF\xBB\xBFx\r\nT:\\n" + std::string(1, '\0') +
                              "ul\r\nlast";
    const ZQTrayFile::Lines lines = ZQTrayFile::Split(bytes);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].text, cp932);
    EXPECT_EQ(lines[2].end, ZQTrayFileLine::End::kLf);
    EXPECT_EQ(lines[6].end, ZQTrayFileLine::End::kNone);
    EXPECT_EQ(ZQTrayFile::Join(lines), bytes);
    // A line that had no line end gets one when another follows it.
    ZQTrayFile::Lines more = lines;
    more.push_back({"T:\\c"});
    EXPECT_EQ(ZQTrayFile::Join(more), bytes + "\r\nT:\\c\r\n");
    // Each line is read in its own encoding: a CP932 line among UTF-8 ones.
    EXPECT_EQ(ZQTrayFile::ParseLine(lines[1].text), (ZQTrayLine{"T:\\表\\資料.txt", "メモ"}));
    EXPECT_EQ(ZQTrayFile::ParseLine(lines[0].text), (ZQTrayLine{"T:\\a.txt", ""}));
    EXPECT_EQ(ZQTrayFile::ListEnd(lines), 3u);
}

// A line is read as the path it names, "." and ".." applied: it never
// makes an entry named "." or "..", and one that climbs out of its drive
// names nothing.
TEST(ZQTrayFile, ALineNamesThePathWithItsDotsApplied)
{
    const struct {
        const char* line;
        const char* entry;  // null: names nothing
    } rows[] = {
        {"C:\\data\\t\\dtest\\.", "C:\\data\\t\\dtest"},
        {"C:\\data\\t\\dtest\\..", "C:\\data\\t"},
        {"C:\\x\\..\\y", "C:\\y"},
        {"C:\\x\\.\\y\\", "C:\\x\\y"},
        {"C:/data/t/dtest/.", "C:\\data\\t\\dtest"},
        {"C:\\x\\..\\..", nullptr},
        {"C:\\..", nullptr},
        {"C:\\x\\..", "C:\\"},
        {"d:", "D:"},
        {"\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
        {"\\\\srv\\share\\..", nullptr},
        {"a.txt", nullptr},
        {"..\\a.txt", nullptr},
        {"C:a.txt", nullptr},
        {"C:\\*.txt", nullptr},
        {"C:\\a?.txt", nullptr},
        {"C:\\a\\...", "C:\\a\\..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const std::optional<std::string> entry = ZQTrayFile::EntryName(row.line);
        EXPECT_EQ(entry.value_or("(nothing)"), row.entry ? row.entry : "(nothing)");
    }
    EXPECT_FALSE(ZQTrayFile::EntryName(std::string("C:\\a\0\\..", 8)).has_value());
}

// What a file holds tells whether it is a tray, not its name.
TEST(ZQTrayFile, ATrayIsAFileOfPaths)
{
    const struct {
        std::string bytes;
        bool tray;
    } rows[] = {
        {"", true},
        {"T:\\a.txt //note\r\nT:\\b\r\n\r\nT:\\c\r\n", true},
        {ZQCodec::Encode(ZQCodec::Encoding::ShiftJis, "T:\\資料\r\n"), true},
        {"important notes\n", false},
        {"T:\\a.txt\r\n\r\nnotes after an empty line\r\n", false},
        {std::string("T:\\a\0b\r\n", 8), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(ZQTrayFile::HoldsTray(ZQTrayFile::Split(row.bytes)), row.tray);
    }
}

class ZQTrayFileDiskTest : public ::testing::Test {
protected:
    ~ZQTrayFileDiskTest() override { plat::ClearFaults(); }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQTrayFileDiskTest, SavesUtf8LoadsAndAppendsWhereTheListEnds)
{
    const ZQPath tray("T:\\t.ftr");
    ASSERT_TRUE(ZQTrayFile::Save(tray, {{"T:\\a", "x"}}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a //x\r\n");

    Lines read;
    ASSERT_TRUE(ZQTrayFile::Load(tray, read));
    EXPECT_EQ(read, (Lines{{"T:\\a", "x"}}));

    // What an empty line hides is the user's too: it stays, and what is
    // added goes before it, so that it is listed.
    m_tree.Add("t.ftr", "T:\\a\r\n\r\nT:\\hidden\r\n");
    ASSERT_TRUE(ZQTrayFile::Append(tray, {{"T:\\b", ""}}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a\r\nT:\\b\r\n\r\nT:\\hidden\r\n");

    // A tray that does not exist yet is made.
    ASSERT_TRUE(ZQTrayFile::Append("T:\\new.ftr", {{"T:\\c", ""}}));
    EXPECT_EQ(m_tree.Read("new.ftr"), "T:\\c\r\n");
}

TEST_F(ZQTrayFileDiskTest, ReadingRetriesABusyFileAndAFailedSaveKeepsTheOldOne)
{
    m_tree.Add("t.ftr", "T:\\a\r\n");
    const ZQPath tray("T:\\t.ftr");
    Lines read;
    plat::InjectFault("CreateFile", plat::ERROR_SHARING_VIOLATION, "t.ftr", 9);
    ASSERT_TRUE(ZQTrayFile::Load(tray, read));
    EXPECT_EQ(read.size(), 1u);

    plat::InjectFault("CreateFile", plat::ERROR_SHARING_VIOLATION, "t.ftr", 10);
    read.clear();
    EXPECT_FALSE(ZQTrayFile::Load(tray, read));
    EXPECT_TRUE(read.empty());

    plat::InjectFault("ReplaceFileContents", plat::ERROR_DISK_FULL, "t.ftr");
    EXPECT_FALSE(ZQTrayFile::Save(tray, {{"T:\\b", ""}}));
    EXPECT_FALSE(ZQTrayFile::Append(tray, {{"T:\\b", ""}}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a\r\n");
}

// Writers in several threads (as in several programs) each add their
// lines one at a time while another takes lines out: every change is made
// to the file as it is then, so no writer's lines are lost.
TEST_F(ZQTrayFileDiskTest, WritersAtTheSameTimeLoseNoneOfEachOthersLines)
{
    constexpr int kWriters = 4;
    constexpr int kLinesEach = 40;
    const ZQPath tray("T:\\t.ftr");
    ASSERT_TRUE(ZQTrayFile::Save(tray, {{"T:\\gone1", ""}, {"T:\\gone2", ""}, {"T:\\stays", ""}}));

    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            for (int line = 0; line < kLinesEach; ++line) {
                const std::string path = "T:\\w" + std::to_string(writer) + "-" + std::to_string(line);
                if (!ZQTrayFile::Append(tray, {{path, ""}}))
                    ++failures;
            }
        });
    }
    writers.emplace_back([&] {
        for (const char* gone : {"T:\\gone1", "T:\\gone2"}) {
            const bool changed = ZQTrayFile::Change(tray, [&](ZQTrayFile::Lines& lines) {
                std::erase_if(lines, [&](const ZQTrayFileLine& line) { return line.text == gone; });
            });
            if (!changed)
                ++failures;
        }
    });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);

    Lines lines;
    ASSERT_TRUE(ZQTrayFile::Load(tray, lines));
    std::set<std::string> paths;
    for (const ZQTrayLine& line : lines)
        paths.insert(line.path);
    EXPECT_EQ(lines.size(), std::size_t{kWriters * kLinesEach + 1});
    EXPECT_EQ(paths.size(), lines.size());
    EXPECT_EQ(paths.count("T:\\stays"), 1u);
    EXPECT_EQ(paths.count("T:\\gone1") + paths.count("T:\\gone2"), 0u);
}

// A writer that holds the tray's lock for good (a program stopped in the
// middle of its write) makes the others give up, not wait for ever.
TEST_F(ZQTrayFileDiskTest, AWriteGivesUpOnALockThatIsNeverLetGo)
{
    m_tree.Add("t.ftr", "T:\\a\r\n");
    const plat::HANDLE held = plat::LockFileForChange("T:\\t.ftr", 0);
    ASSERT_NE(held, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ZQTrayFile::Append(ZQPath("T:\\t.ftr"), {{"T:\\b", ""}}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ZQTrayFile::kLockWaitMs + 2000));
    plat::CloseHandle(held);
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a\r\n");
    EXPECT_TRUE(ZQTrayFile::Append(ZQPath("T:\\t.ftr"), {{"T:\\b", ""}}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a\r\nT:\\b\r\n");
}

// Only a regular file is read as a tray, and none larger than asked: a
// pipe nobody writes is refused at once instead of being waited on, and a
// tray too large to list is not read into memory.
TEST_F(ZQTrayFileDiskTest, OnlyARegularFileOfAnAcceptedSizeIsRead)
{
    ASSERT_EQ(::mkfifo(m_tree.Host("fifo.ftr").c_str(), 0600), 0);
    m_tree.Add("folder.ftr/");
    {
        std::ofstream huge(m_tree.Host("huge.ftr"));
    }
    std::filesystem::resize_file(m_tree.Host("huge.ftr"), std::uint64_t{1} << 30);
    m_tree.Add("t.ftr", "T:\\a\r\n");
    struct Row {
        const char* name;
        std::uint64_t maxBytes;
        plat::DWORD error;
    };
    const Row rows[] = {
        {"fifo.ftr", ZQTrayFile::kMaxListedBytes, plat::ERROR_ACCESS_DENIED},
        {"folder.ftr", ZQTrayFile::kMaxListedBytes, plat::ERROR_ACCESS_DENIED},
        {"huge.ftr", ZQTrayFile::kMaxListedBytes, plat::ERROR_FILE_TOO_LARGE},
        {"t.ftr", 3, plat::ERROR_FILE_TOO_LARGE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQTrayFile::Lines lines;
        EXPECT_FALSE(ZQTrayFile::ReadLines(ZQPath("T:\\") + row.name, lines, row.maxBytes));
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
    EXPECT_EQ(ZQTrayFile::ExplainUnlistable(ZQPath("T:\\fifo.ftr"), plat::ERROR_ACCESS_DENIED),
              "ファイルトレイ「T:\\fifo.ftr」は通常のファイルではないため、開けません");
    EXPECT_EQ(ZQTrayFile::ExplainUnlistable(ZQPath("T:\\huge.ftr"), plat::ERROR_FILE_TOO_LARGE),
              "ファイルトレイ「T:\\huge.ftr」は1,073,741,824バイトあり、表示できる大きさ(67,108,864バイト)を超えています");
    EXPECT_EQ(ZQTrayFile::ExplainUnlistable(ZQPath("T:\\t.ftr"), plat::ERROR_SUCCESS), "");
    // A search writing into a pipe would replace it with a file: refused.
    EXPECT_FALSE(ZQTrayFile::Append(ZQPath("T:\\fifo.ftr"), {{"T:\\b", ""}}));
    EXPECT_EQ(std::filesystem::status(m_tree.Host("fifo.ftr")).type(), std::filesystem::file_type::fifo);
}

// A folder the user may write but not list (0300) still holds the tray:
// writers take turns on the file itself, and each keeps the other's lines.
TEST_F(ZQTrayFileDiskTest, ATrayInAFolderThatCannotBeListedIsWrittenAndRead)
{
    m_tree.Add("locked/");
    const ZQPath tray("T:\\locked\\t.ftr");
    std::filesystem::permissions(m_tree.Host("locked"), std::filesystem::perms::owner_write |
                                                            std::filesystem::perms::owner_exec);
    EXPECT_TRUE(ZQTrayFile::Save(tray, {}));
    EXPECT_TRUE(ZQTrayFile::Append(tray, {{"T:\\a", ""}}));
    EXPECT_TRUE(ZQTrayFile::Append(tray, {{"T:\\b", "note"}}));
    EXPECT_TRUE(ZQTrayFile::Exists(tray));
    Lines lines;
    EXPECT_TRUE(ZQTrayFile::Load(tray, lines));
    std::filesystem::permissions(m_tree.Host("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(lines, (Lines{{"T:\\a", ""}, {"T:\\b", "note"}}));
    EXPECT_EQ(m_tree.Names("locked"), std::vector<std::string>{"t.ftr"});
}

}  // namespace
