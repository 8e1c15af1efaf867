// The archive commands against stand-in libraries that record their
// command lines: every create, extract and convert form, the results and
// the report texts.

#include "operations/ZQOperationBodies.h"

#include "common/ZQWinConstants.h"
#include "tests/archiverwrap/ZQFakeArchiverAccess.h"
#include "tests/operations/ZQEngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Access = ZQArchiverAccess;

/// The line up to its response file, and that file's names.
struct Sent {
    // The command line cut at " @", so the response file reference does not enter the comparison;
    // find gives npos when there is none, and substr then keeps the whole line.
    std::string line;
    // The text the library was given as that call's response file, empty for calls that had none.
    std::string names;
};

// SetUp lays out src with three files, one with a space in its name and one in sub, and makes
// empty out and dst folders; tests switch on libraries in m_archivers and read back what each was
// sent.
class ZQArchiveEngineTest : public ZQEngineFixture {
protected:
    void SetUp() override
    {
        for (const char* path : {"src/a.txt", "src/b c.txt", "src/sub/d.txt"})
            m_tmp.Add(path, "data");
        m_tmp.Add("out/");
        m_tmp.Add("dst/");
    }

    /// A snapshot of `folder` with `marked` marked, in a slot named `command`.
    ZQFileOperator& Source(const std::string& command, const std::string& folder,
                           const std::vector<std::string>& marked)
    {
        ZQFileOperator& source = Snapshot(folder, marked);
        // The title set here is what message boxes carry as their caption, as "…|圧縮" in BoxTexts
        // shows.
        m_slot->SetTitle(command);
        return source;
    }

    int Compress(ZQArchiveRequest request, const std::vector<std::string>& marked = {"a.txt", "sub"})
    {
        // By default a.txt and the folder sub of T:\src are marked; the folder reaches the library
        // as sub\*.* in the response file.
        return m_bodies.CompressMarked(Source("圧縮", "T:\\src", marked), request);
    }

    std::vector<Sent> SentTo(Access::Library library)
    {
        std::vector<Sent> sent;
        const ZQFakeLibrary& fake = m_archivers.Fake(library);
        // lines and responses are filled once per call, so index i pairs a call's line with its
        // response text.
        for (std::size_t i = 0; i < fake.lines.size(); ++i) {
            const std::string& line = fake.lines[i];
            sent.push_back({line.substr(0, line.find(" @")), fake.responses[i]});
        }
        return sent;
    }

    std::vector<std::string> LinesOf(Access::Library library) { return m_archivers.Fake(library).lines; }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        // Each box is joined as text|caption, so one comparison checks both.
        for (const auto& box : m_ui.Boxes())
            texts.push_back(box.text + "|" + box.caption);
        return texts;
    }

    // Use switches a library on and returns it for setting answers, output and callbacks; Fake
    // reads one back.
    ZQFakeArchiverAccess m_archivers;
};

// Fills only the fields these tests vary; format is the code chosen per row.
ZQArchiveRequest Request(const std::string& archive, int format, bool add = true, bool selfExtracting = false)
{
    ZQArchiveRequest request;
    request.archive = archive;
    request.format = format;
    request.add = add;
    request.selfExtracting = selfExtracting;
    return request;
}

// Lets EXPECT_EQ compare vectors of Sent, and PrintTo lets gtest print a differing one.
bool operator==(const Sent& a, const Sent& b)
{
    return a.line == b.line && a.names == b.names;
}

void PrintTo(const Sent& sent, std::ostream* out)
{
    *out << "{" << sent.line << " | " << sent.names << "}";
}

TEST_F(ZQArchiveEngineTest, CreationCommandLinesOfEveryForm)
{
    m_archivers.Use(Access::kUnlha32);
    m_archivers.Use(Access::kTar32);
    // Every create call receives these names, one per CRLF-ended line: the marked file, then the
    // marked folder as sub\*.*.
    const std::string names = "a.txt\r\nsub\\*.*\r\n";
    struct Row {
        ZQArchiveRequest request;
        Access::Library library;
        std::vector<Sent> sent;
        int result;
    };
    // Formats 0, 1, 5, 6 and 7 go to kUnlha32 as -jm0 to -jm4, 8 to 10 go to kTar32; add=false
    // turns the a command into u, a space in the archive path is quoted, and selfExtracting adds a
    // second call with no response file.
    const Row rows[] = {
        {Request("T:\\out\\x.lzh", 0), Access::kUnlha32, {{"a -a1d1x1 -n -gm1 -jm0 T:\\out\\x.lzh T:\\src\\", names}}, 4},
        {Request("T:\\out\\x.lzh", 1), Access::kUnlha32, {{"a -a1d1x1 -n -gm1 -jm1 T:\\out\\x.lzh T:\\src\\", names}}, 4},
        {Request("T:\\out\\x.lzh", 5, false), Access::kUnlha32,
         {{"u -a1d1x1 -n -gm1 -jm2 T:\\out\\x.lzh T:\\src\\", names}}, 4},
        {Request("T:\\out\\x.lzh", 6), Access::kUnlha32, {{"a -a1d1x1 -n -gm1 -jm3 T:\\out\\x.lzh T:\\src\\", names}}, 4},
        {Request("T:\\out\\my x.lzh", 7), Access::kUnlha32,
         {{"a -a1d1x1 -n -gm1 -jm4 \"T:\\out\\my x.lzh\" T:\\src\\", names}}, 4},
        {Request("T:\\out\\x.lzh", 5, true, true), Access::kUnlha32,
         {{"a -a1d1x1 -n -gm1 -jm2 T:\\out\\x.lzh T:\\src\\", names},
          {"s T:\\out\\x.lzh -gw -d1 -gp0 -n T:\\src\\", ""}},
         4},
        {Request("T:\\out\\x.tar", 8), Access::kTar32, {{"cvf T:\\out\\x.tar T:\\src\\", names}}, 4},
        {Request("T:\\out\\x.tar", 9), Access::kTar32, {{"cvfg T:\\out\\x.tar T:\\src\\", names}}, 4},
        {Request("T:\\out\\x.tgz", 10), Access::kTar32, {{"cvfz T:\\out\\x.tgz T:\\src\\", names}}, 4},
        // Codes without a method, or beyond the list, make nothing.
        {Request("T:\\out\\x.lzh", 2), Access::kUnlha32, {}, 7},
        {Request("T:\\out\\x.lzh", 4), Access::kUnlha32, {}, 7},
        {Request("T:\\out\\x.lzh", 11), Access::kUnlha32, {}, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request.archive.GetText() + " " + std::to_string(row.request.format));
        // Both libraries' records are cleared every row, so only that row's calls are compared and
        // the other library can be checked to stay untouched.
        m_archivers.Fake(Access::kUnlha32).lines.clear();
        m_archivers.Fake(Access::kUnlha32).responses.clear();
        m_archivers.Fake(Access::kTar32).lines.clear();
        m_archivers.Fake(Access::kTar32).responses.clear();
        EXPECT_EQ(Compress(row.request), row.result);
        EXPECT_EQ(SentTo(row.library), row.sent);
        // Picks whichever library the row does not use.
        EXPECT_TRUE(LinesOf(row.library == Access::kTar32 ? Access::kUnlha32 : Access::kTar32).empty());
    }
    // Every call had its progress callback; no response file is left.
    for (bool with : m_archivers.Fake(Access::kUnlha32).withCallback)
        EXPECT_TRUE(with);
    // No row raised a message box, not even the rows whose code made nothing.
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQArchiveEngineTest, CreationResultsAndReport)
{
    ZQFakeLibrary& lzh = m_archivers.Use(Access::kUnlha32);
    // The library's output, with \n line ends, reaches the report with \r\n.
    lzh.output = "a.txt ... 追加\nsub\\d.txt ... 追加\n";
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 4);
    EXPECT_EQ(Report(), "a.txt ... 追加\r\nsub\\d.txt ... 追加\r\n");

    // The result follows the library's answer: a cancel gives 5, a write error 7.
    lzh.answer = kArchiverErrorCancelled;
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 5);
    lzh.answer = kArchiverErrorWrite;
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);

    // TAR knows no cancel of its own: any error fails.
    m_archivers.Use(Access::kTar32).answer = kArchiverErrorCancelled;
    EXPECT_EQ(Compress(Request("T:\\out\\x.tar", 8)), 7);
}

TEST_F(ZQArchiveEngineTest, ASelfExtractingFileReplacesTheArchiveOnlyWhenMade)
{
    ZQFakeLibrary& lzh = m_archivers.Use(Access::kUnlha32);
    m_tmp.Add("out/my x.lzh", "made");
    // Once the second call succeeds the plain archive is removed, leaving the self-extracting
    // file, and the slot's name changes to the self-extracting command's.
    EXPECT_EQ(Compress(Request("T:\\out\\my x.lzh", 5, true, true)), 4);
    EXPECT_FALSE(m_tmp.Exists("out/my x.lzh"));
    EXPECT_EQ(m_slot->GetName(), "自己解凍書庫作成");

    m_tmp.Add("out/my x.lzh", "made");
    // rfind at position 0 is a prefix test, so only the "s " call, the self-extracting step,
    // fails; the archive made by the first call then stays.
    lzh.respond = [](const std::string& line) { return line.rfind("s ", 0) == 0 ? kArchiverErrorNotSupported : 0; };
    EXPECT_EQ(Compress(Request("T:\\out\\my x.lzh", 5, true, true)), 7);
    EXPECT_TRUE(m_tmp.Exists("out/my x.lzh"));
}

TEST_F(ZQArchiveEngineTest, CreationStopsWithoutALibraryAClonePassableNamesOrAListFile)
{
    // No library is in use yet, so each format fails with a box naming its library, captioned with
    // the command.
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);
    EXPECT_EQ(Compress(Request("T:\\out\\x.tar", 8)), 7);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"UNLHA32.DLLは使用できません|圧縮", "TAR32.DLLは使用できません|圧縮"}));

    ZQFakeLibrary& lzh = m_archivers.Use(Access::kUnlha32);
    // A library that cannot be cloned fails the command in the same way.
    lzh.clonable = false;
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);
    lzh.clonable = true;

    // A quote in the archive name cannot be passed on a command line, so it is refused before any
    // call and named in the report.
    EXPECT_EQ(Compress(Request("T:\\out\\a\"b.lzh", 5)), 7);
    EXPECT_EQ(Report(), "T:\\out\\a\"b.lzh ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n");

    // The injected fault fails ReplaceFileContents with a full-disk error, so the response file
    // cannot be written and the command stops before calling the library, which the empty lines
    // confirm.
    plat::InjectFault("ReplaceFileContents", plat::ERROR_DISK_FULL, "ZQR");
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);
    // Faults are cleared at once so that the checks and later tests write normally.
    plat::ClearFaults();
    EXPECT_EQ(m_ui.Boxes().back().text, "テンポラリファイルを作成できません");
    EXPECT_TRUE(lzh.lines.empty());
}

}  // namespace

namespace {

/// Takes the files with extension `extension`.
std::function<bool(const std::string&)> Takes(const std::string& extension)
{
    // Used as a library's accepts test; the extension is matched without regard to case, so
    // Takes("LZH") takes a.lzh.
    return [extension](const std::string& file) { return ZQPath(file).HasExtension(extension); };
}

class ZQExtractEngineTest : public ZQArchiveEngineTest {
protected:
    // Adds one archive per library, h.bin that no library takes, and the folder arc/folder, then
    // switches on seven libraries, each taking its own extension.
    void SetUp() override
    {
        ZQArchiveEngineTest::SetUp();
        for (const char* name : {"a.lzh", "b.zip", "c.arj", "d.tar", "e.cab", "f.rar", "g.ish", "h.bin"})
            m_tmp.Add(std::string("arc/") + name, "archive");
        m_tmp.Add("arc/folder/");
        m_archivers.Use(Access::kUnlha32, Takes("LZH"));
        m_archivers.Use(Access::kUnzip32, Takes("ZIP"));
        m_archivers.Use(Access::kUnarj32, Takes("ARJ"));
        m_archivers.Use(Access::kTar32, Takes("TAR"));
        m_archivers.Use(Access::kCab32, Takes("CAB"));
        m_archivers.Use(Access::kUnrar32, Takes("RAR"));
        m_archivers.Use(Access::kIsh32, Takes("ISH"));
    }

    int Extract(const std::vector<std::string>& marked, bool overwrite, bool folderPerArchive = false,
                const std::string& destination = "T:\\dst")
    {
        // destination defaults to T:\dst; folderPerArchive extracts each archive into a folder
        // named after it.
        return m_bodies.ExtractMarked(Source("書庫解凍", "T:\\arc", marked), destination, folderPerArchive, overwrite);
    }
};

TEST_F(ZQExtractEngineTest, ExtractionCommandLinesOfEveryLibrary)
{
    struct Row {
        const char* archive;
        Access::Library library;
        const char* overwriting;
        const char* keeping;
    };
    const Row rows[] = {
        {"a.lzh", Access::kUnlha32, "x -jf0 -n -gm1 -jyo1 -m1 -c1 T:\\arc\\a.lzh T:\\dst\\",
         "x -jf0 -n -gm1 -jyo1  T:\\arc\\a.lzh T:\\dst\\"},
        {"b.zip", Access::kUnzip32, "-x -o T:\\arc\\b.zip T:\\dst\\", "-u --i T:\\arc\\b.zip T:\\dst\\"},
        {"c.arj", Access::kUnarj32, "x  T:\\arc\\c.arj T:\\dst\\", "x -u T:\\arc\\c.arj T:\\dst\\"},
        {"d.tar", Access::kTar32, "-xvf T:/arc/d.tar -o T:/dst/", "-xvf T:/arc/d.tar --keep-newer-files -o T:/dst/"},
        {"e.cab", Access::kCab32, "-x -i T:\\arc\\e.cab T:\\dst\\", "-x -u -i T:\\arc\\e.cab T:\\dst\\"},
        {"f.rar", Access::kUnrar32, "-x -o T:\\arc\\f.rar T:\\dst\\", "-x -u T:\\arc\\f.rar T:\\dst\\"},
        {"g.ish", Access::kIsh32, "/a T:\\arc\\g.ish /f=T:\\dst\\", "/a T:\\arc\\g.ish /f=T:\\dst\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.archive);
        // Cleared once per row, so the two extractions give exactly two lines.
        m_archivers.Fake(row.library).lines.clear();
        EXPECT_EQ(Extract({row.archive}, true), 4);
        EXPECT_EQ(Extract({row.archive}, false), 4);
        EXPECT_EQ(LinesOf(row.library), (std::vector<std::string>{row.overwriting, row.keeping}));
        // Only these four libraries get a progress callback; the check reads the flag of the row's
        // last call.
        const bool withCallback = row.library == Access::kUnlha32 || row.library == Access::kUnzip32 ||
                                  row.library == Access::kTar32 || row.library == Access::kCab32;
        EXPECT_EQ(m_archivers.Fake(row.library).withCallback.back(), withCallback);
    }
}

TEST_F(ZQExtractEngineTest, TheFirstLibraryThatTakesAnArchiveExtractsItIntoItsOwnFolderWhenAsked)
{
    // Every library accepts everything; with kUnlha32 unusable, a.lzh goes to kUnzip32 and to no
    // other library.
    for (int library = 0; library < Access::kLibraryCount; ++library)
        m_archivers.Fake(static_cast<Access::Library>(library)).accepts = [](const std::string&) { return true; };
    m_archivers.Fake(Access::kUnlha32).usable = false;
    m_tmp.Add("my dst/");
    // folder is passed over; a.lzh goes into a new folder a under the spaced destination, which is
    // quoted on the line.
    EXPECT_EQ(Extract({"a.lzh", "folder"}, true, true, "T:\\my dst"), 4);
    EXPECT_EQ(LinesOf(Access::kUnzip32), (std::vector<std::string>{"-x -o T:\\arc\\a.lzh \"T:\\my dst\\a\\\""}));
    EXPECT_TRUE(m_tmp.Exists("my dst/a"));
    for (Access::Library other : {Access::kUnarj32, Access::kTar32, Access::kCab32, Access::kUnrar32, Access::kIsh32})
        EXPECT_TRUE(LinesOf(other).empty());
}

TEST_F(ZQExtractEngineTest, ReportsAndResults)
{
    // A library's output is copied into the report, while the ish archive gets a success line
    // naming its path.
    m_archivers.Fake(Access::kUnzip32).output = "b.txt ... 展開\n";
    EXPECT_EQ(Extract({"b.zip", "g.ish"}, true), 4);
    EXPECT_EQ(Report(), "b.txt ... 展開\r\nT:\\arc\\g.ish ... 解凍成功\r\n");

    // An archive that fails or that no library takes makes the command
    // fail, after what its library said; the others are still extracted.
    m_archivers.Fake(Access::kUnlha32).answer = kArchiverErrorBadData;
    m_archivers.Fake(Access::kTar32).answer = kArchiverErrorCancelled;
    m_archivers.Fake(Access::kUnzip32).answer = kArchiverErrorRead;
    m_archivers.Fake(Access::kUnzip32).output = "b.txt ... 展開\nc.txt ... 書庫を読み出せません\n";
    // a.lzh, d.tar, h.bin and b.zip each add failure lines, yet c.arj still gets its one call, so
    // one failure does not stop the others.
    EXPECT_EQ(Extract({"a.lzh", "d.tar", "h.bin", "b.zip", "c.arj"}, true), 7);
    EXPECT_EQ(Report(),
              "解凍エラー発生\r\na.lzh ... 解凍できませんでした\r\n"
              "b.txt ... 展開\r\nc.txt ... 書庫を読み出せません\r\nb.zip ... 解凍できませんでした\r\n"
              "ユーザーによるキャンセル\r\nd.tar ... 解凍できませんでした\r\n"
              "h.bin ... 解凍できませんでした\r\n");
    EXPECT_EQ(LinesOf(Access::kUnarj32).size(), 1u);

    // Directories are passed over; without a target there is nothing to do.
    EXPECT_EQ(Extract({"folder"}, true), 4);
    EXPECT_EQ(Report(), "");
    // T:\dst with nothing marked gives no target, and the command returns 7.
    EXPECT_EQ(m_bodies.ExtractMarked(Source("書庫解凍", "T:\\dst", {}), "T:\\dst", false, true), 7);
}

TEST_F(ZQExtractEngineTest, ACancelDuringAnExtractionEndsTheCommand)
{
    // The library reports the start of m.txt, then 40 of 100 written.
    m_archivers.Fake(Access::kUnlha32).progress = {{kArchiverProgressBegin, 100, 0, "m.txt"},
                                                   {kArchiverProgressWrite, 100, 40, "m.txt"}};
    // The user cancels once the thread bar shows the first member.
    m_ui.SetProgressHook([this] {
        if (m_slot->GetCurrentItem() == "m.txt")
            m_slot->RequestCancel();
    });
    // The cancel ends the command with 5, the progress stays at 40, and b.zip is never tried.
    EXPECT_EQ(Extract({"a.lzh", "b.zip"}, true), 5);
    EXPECT_EQ(m_slot->GetProgress(), 40);
    EXPECT_EQ(Report(), "解凍エラー発生\r\na.lzh ... 解凍できませんでした\r\n");
    EXPECT_TRUE(LinesOf(Access::kUnzip32).empty());
}

TEST_F(ZQExtractEngineTest, PathsThatCannotBePassedAreRefused)
{
    // A quote in the destination is refused before any library call.
    EXPECT_EQ(Extract({"a.lzh"}, true, false, "T:\\d\"st"), 7);
    EXPECT_EQ(Report(), "T:\\d\"st ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n");
    EXPECT_TRUE(LinesOf(Access::kUnlha32).empty());
}

class ZQConvertEngineTest : public ZQArchiveEngineTest {
protected:
    // The space in T:\my out makes every /f= target quoted.
    int Ish(const std::vector<std::string>& marked)
    {
        return m_bodies.ConvertIsh(Source("変換", "T:\\src", marked), "T:\\my out");
    }
    int SelfExtract(const std::vector<std::string>& marked)
    {
        return m_bodies.SelfExtracting(Source("自己解凍書庫作成", "T:\\src", marked), "T:\\out");
    }
};

TEST_F(ZQConvertEngineTest, IshEncodesEachFileAndFailsWhenOneFails)
{
    // Without the ish library the command fails with a box captioned with the command.
    EXPECT_EQ(Ish({"a.txt"}), 7);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ISH32.DLLは使用できません|変換"});

    ZQFakeLibrary& ish = m_archivers.Use(Access::kIsh32);
    // Each file is encoded by its own call; the folder sub is never passed and gets a report line
    // instead.
    EXPECT_EQ(Ish({"a.txt", "b c.txt", "sub"}), 4);
    EXPECT_EQ(ish.lines, (std::vector<std::string>{"/s T:\\src\\a.txt /f=\"T:\\my out\\\"",
                                                   "/s \"T:\\src\\b c.txt\" /f=\"T:\\my out\\\""}));
    EXPECT_EQ(Report(), "a.txt ... 変換成功\r\nb c.txt ... 変換成功\r\nsub...ディレクトリはISH変換できません\r\n");

    // Lines naming a.txt get this answer: a.txt is reported failed, b c.txt still runs, and the
    // command returns 7.
    ish.respond = [](const std::string& line) { return line.find("a.txt") != std::string::npos ? 0x8005 : 0; };
    EXPECT_EQ(Ish({"a.txt", "b c.txt"}), 7);
    EXPECT_EQ(Report(), "a.txt ... 変換失敗\r\nb c.txt ... 変換成功\r\n");
}

TEST_F(ZQConvertEngineTest, SelfExtractingFilesAndBackIntoLzh)
{
    m_tmp.Add("src/x.lzh", "lzh");
    m_tmp.Add("src/my y.exe", "exe");
    // Here the LZH library also takes .exe files: the exe goes back into an LZH with j, and x.lzh
    // is made self-extracting with s.
    ZQFakeLibrary& lzh = m_archivers.Use(Access::kUnlha32, [](const std::string& file) {
        return ZQPath(file).HasExtension("LZH") || ZQPath(file).HasExtension("EXE");
    });
    lzh.output = "done\n";
    EXPECT_EQ(SelfExtract({"x.lzh", "my y.exe", "a.txt", "sub"}), 4);
    EXPECT_EQ(lzh.lines, (std::vector<std::string>{"j \"my y.lzh\" \"T:\\src\\my y.exe\" T:\\out\\",
                                                   "s T:\\src\\x.lzh -gw4 -d1 -gp0 T:\\out\\"}));
    EXPECT_EQ(lzh.withCallback, (std::vector<bool>{false, false}));
    // a.txt is no archive and is named in the report; sub adds no line; each call's output
    // follows.
    EXPECT_EQ(Report(), "T:\\src\\a.txt ... 書庫ファイルではありません\r\ndone\r\ndone\r\n");

    // A library error stops the command as failed, after the box.
    lzh.answer = kArchiverErrorNotSupported;
    // lines grows from 2 to 3, so the first failing call ends the command, after a box captioned
    // 失敗, the slot's current item.
    EXPECT_EQ(SelfExtract({"x.lzh", "my y.exe"}), 7);
    EXPECT_EQ(lzh.lines.size(), 3u);
    EXPECT_EQ(m_slot->GetCurrentItem(), "失敗");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"UNLHA32.DLLからエラーリターン|失敗"});
}

TEST_F(ZQConvertEngineTest, SelfExtractingNeedsTheLibraryAndATarget)
{
    EXPECT_EQ(SelfExtract({"a.txt"}), 7);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"UNLHA32.DLLは使用できません|自己解凍書庫作成"});
    m_archivers.Use(Access::kUnlha32);
    // T:\out with nothing marked gives no target, so the command fails even with the library in
    // use.
    EXPECT_EQ(m_bodies.SelfExtracting(Source("自己解凍書庫作成", "T:\\out", {}), "T:\\out"), 7);
}

}  // namespace
