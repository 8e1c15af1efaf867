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

#include <atomic>
#include <chrono>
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

TEST(ZQTrayFile, AMergeKeepsOurChangeAndWhatOthersDidMeanwhile)
{
    const ZQTrayLine a{"T:\\a", ""}, b{"T:\\b", ""}, c{"T:\\c", ""}, d{"T:\\d", ""}, noted{"T:\\a", "note"};
    struct Row {
        const char* what;
        Lines base, theirs, ours, merged;
    };
    const Row rows[] = {
        {"we removed a, they added c", {a, b}, {a, b, c}, {b}, {b, c}},
        {"we added d, they added c", {a}, {a, c}, {a, d}, {a, d, c}},
        {"we reordered, they removed a", {a, b, c}, {b, c}, {c, b, a}, {c, b}},
        {"nobody else wrote", {a, b}, {a, b}, {b}, {b}},
        {"one of two equal lines removed", {a, a}, {a, a, c}, {a}, {a, c}},
        {"they wrote a again", {a}, {a, a}, {a}, {a, a}},
        {"a comment makes another line", {a}, {a, noted}, {}, {noted}},
        {"we never read it", {}, {a, b}, {c}, {c, a, b}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ZQTrayFile::Merge(row.base, row.theirs, row.ours), row.merged);
    }
}

class ZQTrayFileDiskTest : public ::testing::Test {
protected:
    ~ZQTrayFileDiskTest() override { plat::ClearFaults(); }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQTrayFileDiskTest, SavesUtf8LoadsAndAppendsDroppingWhatAnEmptyLineHid)
{
    const ZQPath tray("T:\\t.ftr");
    ASSERT_TRUE(ZQTrayFile::Save(tray, {{"T:\\a", "x"}}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a //x\r\n");

    Lines read;
    ASSERT_TRUE(ZQTrayFile::Load(tray, read));
    EXPECT_EQ(read, (Lines{{"T:\\a", "x"}}));

    m_tree.Add("t.ftr", "T:\\a\r\n\r\nT:\\hidden\r\n");
    ASSERT_TRUE(ZQTrayFile::Append(tray, {{"T:\\b", ""}}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a\r\nT:\\b\r\n");

    // A tray that does not exist yet is made.
    ASSERT_TRUE(ZQTrayFile::Append("T:\\new.ftr", {{"T:\\c", ""}}));
    EXPECT_EQ(m_tree.Read("new.ftr"), "T:\\c\r\n");
}

TEST_F(ZQTrayFileDiskTest, ReadingRetriesABusyFileAndAFailedSaveKeepsTheOldOne)
{
    m_tree.Add("t.ftr", "T:\\a\r\n");
    const ZQPath tray("T:\\t.ftr");
    Lines read;
    plat::InjectFault("ReadFileContents", plat::ERROR_SHARING_VIOLATION, "t.ftr", 9);
    ASSERT_TRUE(ZQTrayFile::Load(tray, read));
    EXPECT_EQ(read.size(), 1u);

    plat::InjectFault("ReadFileContents", plat::ERROR_SHARING_VIOLATION, "t.ftr", 10);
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
            const bool changed = ZQTrayFile::Change(tray, [&](Lines& lines) {
                std::erase(lines, ZQTrayLine{gone, ""});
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

}  // namespace
