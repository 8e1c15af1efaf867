#include "viewermodel/ZQTextViewerModel.h"

#include "common/text/ZQCodec.h"
#include "common/text/ZQTextWidth.h"
#include "platform/MemoryApi.h"
#include "viewermodel/ZQTextViewerCursor.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Model = ZQTextViewerModel;

constexpr const char* kEof = "[EOF]";

// Display lines as the viewer shows them, the end-of-file line as "[EOF]".
std::vector<std::string> AllLines(const Model& model)
{
    std::vector<std::string> lines;
    for (int i = 0; i < model.GetLineCount(); ++i)
        lines.emplace_back(model.IsEndOfFileLine(i) ? std::string(kEof) : std::string(model.GetLine(i)));
    return lines;
}

std::string Sjis(const std::string& utf8)
{
    return ZQCodec::Encode(ZQCodec::Encoding::ShiftJis, utf8);
}

std::string Euc(const std::string& utf8)
{
    return ZQCodec::Encode(ZQCodec::Encoding::EucJp, utf8);
}

class ZQTextViewerModelTest : public ::testing::Test {
protected:
    /// Writes `bytes` to a file and opens the model on it with the settings.
    bool OpenBytes(const std::string& bytes, int width = 80, int tab = 4, int setting = Model::kDecodeAuto)
    {
        m_tree.Add("file.txt", bytes);
        m_model.SetColPerLine(width);
        m_model.SetTabSize(tab);
        m_model.SetDecodeSetting(setting);
        return m_model.Open("T:\\file.txt");
    }

    std::vector<std::string> Prepare(const std::string& bytes, int width = 80, int tab = 4,
                                     int setting = Model::kDecodeAuto)
    {
        OpenBytes(bytes, width, tab, setting);
        m_model.StepToEnd();
        return AllLines(m_model);
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    Model m_model;
};

TEST_F(ZQTextViewerModelTest, BytesBecomeDisplayLines)
{
    const std::string a79(79, 'a');
    const std::string a80(80, 'a');
    const std::string a100(100, 'a');
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows = {
        {"CR LF", "a\r\nb", {"a", "b", kEof}},
        {"LF", "a\nb\n", {"a", "b", kEof}},
        {"LF CR LF", "a\n\r\nb", {"a", "", "b", kEof}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b", kEof}},
        {"lone CR", "a\rb\rc", {"a", "b", "c", kEof}},
        {"empty lines", "\n\n", {"", "", kEof}},
        {"80 columns at width 80", a80 + "\n", {a80, "", kEof}},
        {"100 columns at width 80", a100, {a100.substr(0, 80), std::string(20, 'a'), kEof}},
        {"wide character at the edge", a79 + Sjis("あい"), {a79 + "あ", "い", kEof}},
        {"tab at column 3", "abc\td", {"abc d", kEof}},
        {"tab at column 4", "abcd\te", {"abcd    e", kEof}},
        {"control bytes", std::string("\x01|\x1B|\x1F|\x00|\x7F|", 10), {"^A|^[|^\uFF65|^@||", kEof}},
        {"caret pair at the edge", a79 + "\x01" + "b", {a79 + "^A", "b", kEof}},
        {"Shift_JIS", Sjis("漢字とｶﾅ\r\n"), {"漢字とｶﾅ", kEof}},
        {"UTF-8", "日本語\n", {"日本語", kEof}},
        {"JIS", ZQCodec::Encode(ZQCodec::Encoding::Jis, "日本語と\nｶﾅ\n"), {"日本語と", "ｶﾅ", kEof}},
        // Lines shown partly as the file has them and partly changed.
        {"DEL, C1 control and byte-order mark left out", "\xEF\xBB\xBF" "a\x7F" "b\xC2\x85" "c日\n", {"abc日", kEof}},
        {"tab in the wrapped part", a79 + "xy\tz\n", {a79 + "x", "y   z", kEof}},
        // Lines that decide nothing read as Shift_JIS until one decides.
        {"undecided lines, then one that decides", "\x1B[1mbold\n\xFF\nplain\n" + Euc("漢字") + "\n" + Euc("かな"),
         {"^[[1mbold", "\uFFFD", "plain", "漢字", "かな", kEof}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Prepare(row.bytes), row.lines);
        EXPECT_TRUE(m_model.IsDone());
    }
}

TEST_F(ZQTextViewerModelTest, EmptyMissingAndUnreadableFilesHaveNoLines)
{
    EXPECT_FALSE(OpenBytes(""));
    EXPECT_TRUE(m_model.IsDone());
    EXPECT_EQ(m_model.GetLineCount(), 0);
    m_model.Step();
    EXPECT_EQ(m_model.GetLineCount(), 0);

    m_tree.Add("folder/");
    for (const char* path : {"T:\\missing.txt", "T:\\folder"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m_model.Open(path));
        EXPECT_TRUE(m_model.IsDone());
        EXPECT_EQ(m_model.GetLineCount(), 0);
        EXPECT_EQ(m_model.GetLine(0), "");
    }
}

TEST_F(ZQTextViewerModelTest, LinesOutsideTheListAndTheEndOfFileLineAreEmpty)
{
    Prepare(std::string(100, 'x') + "\nend");
    ASSERT_EQ(m_model.GetLineCount(), 4);
    EXPECT_EQ(m_model.GetLine(-1), "");
    EXPECT_EQ(m_model.GetLine(3), "");
    EXPECT_EQ(m_model.GetLine(4), "");
    EXPECT_TRUE(m_model.IsEndOfFileLine(3));
    // Only a line narrower than the width ends its source line.
    EXPECT_FALSE(m_model.EndsSourceLine(0));
    EXPECT_TRUE(m_model.EndsSourceLine(1));
    EXPECT_TRUE(m_model.EndsSourceLine(2));
    EXPECT_FALSE(m_model.EndsSourceLine(3));
}

TEST_F(ZQTextViewerModelTest, AutomaticDecodingIsDecidedByTheFirstLineThatTells)
{
    // Plain ASCII lines leave it open; the first EUC-JP line decides, and
    // the lines before it are not read again.
    OpenBytes("plain\nascii\n" + Euc("日本語です\n") + Euc("ｶﾅ\n"));
    m_model.StepToEnd();
    EXPECT_EQ(m_model.GetDecoding(), Model::kDecodeEucJp);
    EXPECT_EQ(AllLines(m_model), (std::vector<std::string>{"plain", "ascii", "日本語です", "ｶﾅ", kEof}));

    // A line whose bytes are as wrong in both readings decides nothing and
    // shows as Shift_JIS.
    EXPECT_EQ(Prepare("\xFF\n" + Sjis("あ") + "\n"),
              (std::vector<std::string>{"\uFFFD", "あ", kEof}));
    EXPECT_EQ(m_model.GetDecoding(), Model::kDecodeShiftJis);
    Prepare("ab\xFF\n");
    EXPECT_EQ(m_model.GetDecoding(), Model::kDecodeAuto);
}

TEST_F(ZQTextViewerModelTest, GuessTellsTheEncodingsApart)
{
    struct Row {
        std::string line;
        int decoding;
    };
    const Row rows[] = {
        {"plain ascii\r\n", Model::kDecodeAuto},
        {"\x1B[1mbold\x1B[0m", Model::kDecodeAuto},
        {"日本語", Model::kDecodeUtf8},
        {Sjis("日本語とｶﾅ"), Model::kDecodeShiftJis},
        {Euc("日本語とｶﾅ"), Model::kDecodeEucJp},
        {ZQCodec::Encode(ZQCodec::Encoding::Jis, "日本語"), Model::kDecodeJis},
        {"\xFF\xFF", Model::kDecodeAuto},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Model::GuessDecoding(row.line), row.decoding);
    }
}

TEST_F(ZQTextViewerModelTest, ASettingOverridesTheGuessAndBadBytesShowAsSubstitutes)
{
    const std::string sjis = Sjis("あい\n");
    EXPECT_EQ(Prepare(sjis, 80, 4, Model::kDecodeShiftJis), (std::vector<std::string>{"あい", kEof}));
    EXPECT_EQ(m_model.GetDecoding(), Model::kDecodeShiftJis);
    // Read as UTF-8 the line does not vanish: each bad byte shows.
    EXPECT_EQ(Prepare("ok\x82\xA0!\n", 80, 4, Model::kDecodeUtf8),
              (std::vector<std::string>{"ok\uFFFD\uFFFD!", kEof}));
    EXPECT_EQ(Prepare(Euc("あ") + "\n", 80, 4, Model::kDecodeEucJp), (std::vector<std::string>{"あ", kEof}));

    // Switching the setting takes effect at Reset.
    OpenBytes(Euc("漢字") + "\n", 80, 4, Model::kDecodeShiftJis);
    m_model.StepToEnd();
    EXPECT_NE(m_model.GetLine(0), "漢字");
    m_model.SetDecodeSetting(Model::kDecodeEucJp);
    m_model.Reset();
    EXPECT_FALSE(m_model.IsDone());
    m_model.StepToEnd();
    EXPECT_EQ(m_model.GetLine(0), "漢字");
    m_model.SetDecodeSetting(Model::kDecodeAuto);
    m_model.Reset();
    m_model.StepToEnd();
    EXPECT_EQ(m_model.GetDecoding(), Model::kDecodeEucJp);
}

TEST_F(ZQTextViewerModelTest, StepStopsAfterTwoHundredFiftySixLines)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += std::string(150, static_cast<char>('a' + i % 26)) + "\n";  // two display lines each
    OpenBytes(bytes);
    m_model.Step();
    EXPECT_EQ(m_model.GetLineCount(), 256);
    EXPECT_FALSE(m_model.IsDone());
    EXPECT_EQ(m_model.GetLine(255), std::string(70, 'a' + 127 % 26));
    for (int step = 0; step < 6; ++step)
        m_model.Step();
    EXPECT_EQ(m_model.GetLineCount(), 256 * 7);
    m_model.Step();
    EXPECT_TRUE(m_model.IsDone());
    EXPECT_EQ(m_model.GetLineCount(), 2001);
}

TEST_F(ZQTextViewerModelTest, TabsExpandFarBeyondTheFileSize)
{
    // 8 KiB of tabs at tab width 32: 32 times the file as blanks; at width
    // 80 each display line takes three tabs and is 96 columns wide.
    EXPECT_TRUE(OpenBytes(std::string(8192, '\t'), 80, 32));
    m_model.StepToEnd();
    const std::vector<std::string> lines = AllLines(m_model);
    ASSERT_EQ(lines.size(), 8192u / 3 + 1 + 1);
    std::size_t blanks = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i].find_first_not_of(' '), std::string::npos);
        ASSERT_EQ(lines[i].size(), i + 2 < lines.size() ? 96u : 8192u % 3 * 32);
        blanks += lines[i].size();
    }
    EXPECT_EQ(blanks, 8192u * 32);

    // Enough to fill several storage blocks; every line stays whole.
    EXPECT_TRUE(OpenBytes(std::string(100000, '\t') + "end", 1024, 32));
    m_model.StepToEnd();
    const int count = m_model.GetLineCount();
    ASSERT_EQ(count, 100000 / 32 + 1 + 1);
    for (int i = 0; i + 2 < count; ++i)
        ASSERT_EQ(m_model.GetLine(i), std::string(1024, ' ')) << i;
    EXPECT_EQ(m_model.GetLine(count - 2), std::string(100000 % 32 * 32, ' ') + "end");
}

// Where lines start is kept in blocks of its own: lines on both sides of
// a block's end, and the last, keep their text.
TEST_F(ZQTextViewerModelTest, HundredsOfThousandsOfLinesKeepTheirText)
{
    constexpr int kLines = 300'000;
    std::string bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += std::to_string(i) + "\n";
    EXPECT_TRUE(OpenBytes(bytes));
    m_model.StepToEnd();
    ASSERT_EQ(m_model.GetLineCount(), kLines + 1);
    for (int i = 0; i < kLines; i += 997)
        ASSERT_EQ(m_model.GetLine(i), std::to_string(i));
    for (int i = 262'140; i < 262'150; ++i)
        EXPECT_EQ(m_model.GetLine(i), std::to_string(i));
    EXPECT_EQ(m_model.GetLine(kLines - 1), std::to_string(kLines - 1));
    EXPECT_TRUE(m_model.IsEndOfFileLine(kLines));
}

TEST_F(ZQTextViewerModelTest, ALongLineIsPreparedInPiecesWithoutSplittingCharacters)
{
    // 200,000 bytes without a line end, with double-byte characters at odd
    // offsets, so that a cut at a block boundary would fall inside one.
    std::string utf8 = "x";
    while (utf8.size() < 300000)
        utf8 += "漢";
    const std::string bytes = Sjis(utf8) + "\nlast";
    EXPECT_TRUE(OpenBytes(bytes, 1024, 4, Model::kDecodeShiftJis));
    m_model.StepToEnd();
    std::string joined;
    int count = m_model.GetLineCount();
    for (int i = 0; i + 2 < count; ++i)
        joined += m_model.GetLine(i);
    EXPECT_EQ(joined, utf8);
    EXPECT_EQ(m_model.GetLine(count - 2), "last");
}

TEST_F(ZQTextViewerModelTest, AFileCutShortWhileItIsPreparedEndsEarly)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    OpenBytes(bytes);
    m_model.Step();
    std::filesystem::resize_file(m_tree.Host("file.txt"), 100);
    m_model.StepToEnd();
    EXPECT_TRUE(m_model.IsDone());
    EXPECT_GE(m_model.GetLineCount(), 256);
    EXPECT_LT(m_model.GetLineCount(), 100000);
    EXPECT_EQ(m_model.GetLine(0), "line 0");

    // Prepared again, it is the short file.
    m_model.Reset();
    m_model.StepToEnd();
    EXPECT_EQ(m_model.GetLine(0), "line 0");
    EXPECT_EQ(m_model.GetLineCount(), 15);  // 14 lines in 100 bytes, the last one cut
}

// Lines are laid out again from the file's view when they are read;
// another program may cut the file short while they are shown. Reading
// them must never fault: the lost part reads as zero bytes.
TEST_F(ZQTextViewerModelTest, LinesOfAFileCutShortAfterTheyWereLaidOutStillRead)
{
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    OpenBytes(bytes);
    m_model.StepToEnd();
    ASSERT_EQ(m_model.GetLineCount(), 10001);
    std::filesystem::resize_file(m_tree.Host("file.txt"), 0);
    for (std::int64_t i = m_model.GetLineCount() - 1; i >= 0; --i) {
        const std::string_view line = m_model.GetLine(i);
        for (std::size_t at = 0; at < line.size(); at += 2)
            ASSERT_EQ(line.substr(at, 2), "^@") << i;
    }
    EXPECT_EQ(m_model.GetLineCount(), 10001);

    // Prepared again, the file is empty.
    m_model.Reset();
    m_model.StepToEnd();
    EXPECT_EQ(m_model.GetLineCount(), 0);
}

// Where the file cannot be mapped, lines are laid out again from what is
// read, and show the same.
TEST_F(ZQTextViewerModelTest, FilesBeyondTheViewLimitShowTheSame)
{
    const std::string bytes = "plain\n\tTab\n日本語\n" + std::string(200, 'x') + "\n";
    const std::vector<std::string> lines = Prepare(bytes);
    std::vector<std::unique_ptr<Model>> more;
    for (std::size_t i = 0; i < plat::kMaxFileViews; ++i) {
        more.push_back(std::make_unique<Model>());
        ASSERT_TRUE(more.back()->Open("T:\\file.txt"));
        more.back()->StepToEnd();
        ASSERT_EQ(AllLines(*more.back()), lines) << i;
    }
}

// Lines are laid out again from where their group starts when they are
// read. Read in any order, they equal the lines read in order, and the
// lines of a model that cannot map the file and reads it instead.
TEST_F(ZQTextViewerModelTest, LinesReadInAnyOrderEqualTheLinesReadInOrder)
{
    std::mt19937 random(8);
    std::string noise(300000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    // "日本語" and "漢字" in JIS X 0208, the double-byte mode lasting over
    // line ends and over the parts the file is prepared in.
    std::string jis = "plain\n\x1B$BF|K\\8l\n4A;z\x1B(B ascii\n\x1B$B";
    for (int i = 0; i < 20000; ++i)
        jis += "4A;z\n";
    jis += "\x1B(Bend\n";
    std::string wide = "x";
    for (int i = 0; i < 40000; ++i)
        wide += "漢";
    struct Row {
        const char* name;
        std::string bytes;
        int width;
        int tab;
        int setting;
    };
    const std::vector<Row> rows = {
        {"control characters", std::string("a\x01b\x1F\x7F c\0d\n\x1B[31mred\x1B[0m\r\nlast\x02", 14), 80, 4,
         Model::kDecodeAuto},
        {"CP932", Sjis("日本語の\tテキスト\r\n半角ｶﾅ\x01混じり\n") + "\x81\x7F\xFF bad\n", 80, 4, Model::kDecodeAuto},
        {"EUC-JP", Euc("日本語の\tテキスト\n半角ｶﾅ混じり\n表示"), 80, 4, Model::kDecodeAuto},
        {"JIS with escapes that span lines", jis, 80, 4, Model::kDecodeAuto},
        {"UTF-8", "\xEF\xBB\xBFutf8 テキスト\xC2\x85\x80 bad\n\tタブ\n", 80, 4, Model::kDecodeUtf8},
        {"tabs", "a\tb\tc\n\t\tx\ty\n", 80, 8, Model::kDecodeAuto},
        {"a line cut by the line width", Sjis("\t1234567890漢字漢字漢字漢字漢字漢字\tおわり\n"), 9, 4, Model::kDecodeShiftJis},
        {"a long line prepared in pieces", Sjis(wide) + "\t\x01end\n", 77, 4, Model::kDecodeShiftJis},
        {"random bytes", noise, 80, 4, Model::kDecodeAuto},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> lines = Prepare(row.bytes, row.width, row.tab, row.setting);
        ASSERT_GT(lines.size(), 2u);
        // Read backwards, and a line of each group far from the one before.
        for (std::int64_t i = m_model.GetLineCount() - 1; i >= 0; --i)
            ASSERT_EQ(m_model.IsEndOfFileLine(i) ? std::string(kEof) : std::string(m_model.GetLine(i)), lines[i]) << i;
        for (std::size_t i = 0; i < lines.size(); i += lines.size() / 7 + 1)
            ASSERT_EQ(m_model.IsEndOfFileLine(i) ? std::string(kEof) : std::string(m_model.GetLine(i)), lines[i]) << i;

        std::vector<std::unique_ptr<Model>> mapped;
        for (std::size_t i = 0; i < plat::kMaxFileViews; ++i) {
            mapped.push_back(std::make_unique<Model>());
            ASSERT_TRUE(mapped.back()->Open("T:\\file.txt"));
        }
        Model read;
        read.SetColPerLine(row.width);
        read.SetTabSize(row.tab);
        read.SetDecodeSetting(row.setting);
        ASSERT_TRUE(read.Open("T:\\file.txt"));
        read.StepToEnd();
        EXPECT_EQ(AllLines(read), lines);
    }
}

// Lines far into a file, laid out again from where their group starts,
// show what the file holds there, in every decoding: the JIS mode and the
// column a group starts in are taken along.
TEST_F(ZQTextViewerModelTest, LinesFarIntoTheFileShowWhatItHoldsThere)
{
    constexpr int kLines = 30000;
    const auto shown = [](int i) {
        const std::string number = "行" + std::to_string(i);
        const int blanks = 4 - ZQTextWidth::Columns(number) % 4;
        return number + std::string(static_cast<std::size_t>(blanks), ' ') + "ｶﾅ^A" + std::string(i % 90, 'x');
    };
    std::string utf8;
    for (int i = 0; i < kLines; ++i)
        utf8 += "行" + std::to_string(i) + "\tｶﾅ\x01" + std::string(i % 90, 'x') + "\r\n";
    struct Row {
        const char* name;
        std::string bytes;
        int setting;
    };
    const std::vector<Row> rows = {
        {"Shift_JIS", Sjis(utf8), Model::kDecodeShiftJis},
        {"EUC-JP", Euc(utf8), Model::kDecodeEucJp},
        {"JIS", ZQCodec::Encode(ZQCodec::Encoding::Jis, utf8), Model::kDecodeAuto},
        {"UTF-8", utf8, Model::kDecodeUtf8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(OpenBytes(row.bytes, 80, 4, row.setting));
        m_model.StepToEnd();
        // Lines of more than 80 columns wrap: each source line is one or
        // two display lines.
        std::vector<std::string> expected;
        for (int i = 0; i < kLines; ++i) {
            const std::string line = shown(i);
            const std::size_t cut = ZQTextWidth::OffsetOfColumn(line, 80);
            expected.push_back(line.substr(0, cut));
            if (ZQTextWidth::Columns(line) >= 80)
                expected.push_back(line.substr(cut));
        }
        ASSERT_EQ(m_model.GetLineCount(), static_cast<std::int64_t>(expected.size()) + 1);
        for (std::int64_t i = m_model.GetLineCount() - 2; i >= 0; i -= 37)
            ASSERT_EQ(m_model.GetLine(i), expected[static_cast<std::size_t>(i)]) << i;
    }
}

// Readers hold a line while they read a few more (a search joins a line
// with the one before it): a line's text stays while up to
// kReadLinesKept other lines are read, wherever they lie.
TEST_F(ZQTextViewerModelTest, ALineStaysWhileAFewOtherLinesAreRead)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "\x01line " + std::to_string(i) + "\n";
    OpenBytes(bytes);
    m_model.StepToEnd();
    const auto text = [](std::int64_t line) { return "^Aline " + std::to_string(line); };
    for (const std::int64_t held : {0, 2500, 4999}) {
        SCOPED_TRACE(held);
        const std::string_view line = m_model.GetLine(held);
        for (std::size_t i = 1; i <= Model::kReadLinesKept; ++i) {
            const std::int64_t other = (held + static_cast<std::int64_t>(i) * 313) % 5000;
            ASSERT_EQ(m_model.GetLine(other), text(other));
        }
        EXPECT_EQ(line, text(held));
    }
}

#ifdef __SANITIZE_ADDRESS__
extern "C" void __sanitizer_purge_allocator();
#endif

// Under the address sanitizer the heap holds back what is freed (up to
// 256 MB) before it may be used again; that memory is given back first,
// so that it does not count as the model's.
void ReleaseFreedMemory()
{
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_purge_allocator();
#endif
}

// ThreadSanitizer's shadow memory counts as anonymous memory, several times
// what the program itself holds, and its heap is many times slower: what
// the memory tests measure means nothing there.
#ifdef __SANITIZE_THREAD__
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

// The process's anonymous memory, in bytes.
long long AnonymousMemory()
{
    ReleaseFreedMemory();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssAnon:"))
            return std::stoll(line.substr(8)) * 1024;
    }
    return -1;
}

// What the model takes for a file laid out and shown at its end stays a
// small part of the file, whatever it holds: nothing is kept a line, a
// group of lines costs 8 bytes, so a file of nothing but line ends costs
// the most, an eighth of its size. It took eight times its size when every
// line had an entry, and lines that cannot tell the decodings apart (a log
// with escape sequences) took a part of the file each besides. The
// sanitizer's heap adds waste of its own.
TEST_F(ZQTextViewerModelTest, WhatTheLinesTakeStaysASmallPartOfTheFile)
{
    if (!kMemoryMeasurable)
        GTEST_SKIP() << "memory is not measurable under ThreadSanitizer";
    constexpr std::size_t kSize = std::size_t{64} << 20;
    const std::string kanji = Sjis("日本語のテキストを一行ずつ読み込んで表示します。行番号");
    int number = 0;
    struct Row {
        const char* name;
        // The next piece of the file.
        std::function<std::string()> piece;
    };
    const std::vector<Row> rows = {
        {"empty lines", [] { return std::string(std::size_t{1} << 20, '\n'); }},
        {"zero bytes", [] { return std::string(std::size_t{1} << 20, '\0'); }},
        {"Shift_JIS text",
         [&] {
             ++number;
             return std::to_string(number) + kanji + std::to_string(number) + kanji + "\r\n";
         }},
        {"a log in colours", [&] { return "\x1B[32mline " + std::to_string(++number) + "\x1B[0m\n"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_tree.Add("big.bin");
        {
            // Written a piece at a time, so that no copy of the file is held.
            std::ofstream file(m_tree.Host("big.bin"), std::ios::binary);
            for (std::size_t written = 0; written < kSize;) {
                const std::string piece = row.piece();
                file << piece;
                written += piece.size();
            }
        }
        const long long before = AnonymousMemory();
        ASSERT_TRUE(m_model.Open("T:\\big.bin"));
        m_model.StepToEnd();
        const std::int64_t last = m_model.GetLineCount() - 1;
        ASSERT_GT(last, 1);
        ZQTextViewerCursor cursor(m_model);
        cursor.MoveToLastLine();
        EXPECT_EQ(cursor.GetLine(), last);
        EXPECT_TRUE(m_model.IsEndOfFileLine(last));
        const std::string_view middle = m_model.GetLine(last / 2);
        const bool emptyLines = row.name == std::string("empty lines");
        EXPECT_EQ(middle.empty(), emptyLines);
        if (emptyLines) {
            EXPECT_EQ(last, static_cast<std::int64_t>(kSize));
        }
        const long long grown = AnonymousMemory() - before;
        EXPECT_LT(grown, static_cast<long long>(kSize / 4))
            << "the lines take " << grown << " bytes for a file of " << kSize;
        m_model.Close();
    }
}

TEST_F(ZQTextViewerModelTest, SettingsAreClampedToWhatTheViewerCanShow)
{
    m_model.SetTabSize(0);
    EXPECT_EQ(m_model.GetTabSize(), 1);
    m_model.SetTabSize(1000);
    EXPECT_EQ(m_model.GetTabSize(), Model::kMaxTabWidth);
    m_model.SetColPerLine(-5);
    EXPECT_EQ(m_model.GetColPerLine(), 1);
    m_model.SetColPerLine(1 << 20);
    EXPECT_EQ(m_model.GetColPerLine(), Model::kMaxLineWidth);
    m_model.SetDecodeSetting(4);
    EXPECT_EQ(m_model.GetDecodeSetting(), Model::kDecodeAuto);

    EXPECT_EQ(Prepare("a\tb\n", 1, 0), (std::vector<std::string>{"a", " ", "b", "", kEof}));
}

}  // namespace
