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
    std::string line;
    std::string names;
};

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
        m_slot->SetTitle(command);
        return source;
    }

    int Compress(ZQArchiveRequest request, const std::vector<std::string>& marked = {"a.txt", "sub"})
    {
        return m_bodies.CompressMarked(Source("圧縮", "T:\\src", marked), request);
    }

    std::vector<Sent> SentTo(Access::Library library)
    {
        std::vector<Sent> sent;
        const ZQFakeLibrary& fake = m_archivers.Fake(library);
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
        for (const auto& box : m_ui.Boxes())
            texts.push_back(box.text + "|" + box.caption);
        return texts;
    }

    ZQFakeArchiverAccess m_archivers;
};

ZQArchiveRequest Request(const std::string& archive, int format, bool add = true, bool selfExtracting = false)
{
    ZQArchiveRequest request;
    request.archive = archive;
    request.format = format;
    request.add = add;
    request.selfExtracting = selfExtracting;
    return request;
}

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
    const std::string names = "a.txt\r\nsub\\*.*\r\n";
    struct Row {
        ZQArchiveRequest request;
        Access::Library library;
        std::vector<Sent> sent;
        int result;
    };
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
        m_archivers.Fake(Access::kUnlha32).lines.clear();
        m_archivers.Fake(Access::kUnlha32).responses.clear();
        m_archivers.Fake(Access::kTar32).lines.clear();
        m_archivers.Fake(Access::kTar32).responses.clear();
        EXPECT_EQ(Compress(row.request), row.result);
        EXPECT_EQ(SentTo(row.library), row.sent);
        EXPECT_TRUE(LinesOf(row.library == Access::kTar32 ? Access::kUnlha32 : Access::kTar32).empty());
    }
    // Every call had its progress callback; no response file is left.
    for (bool with : m_archivers.Fake(Access::kUnlha32).withCallback)
        EXPECT_TRUE(with);
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQArchiveEngineTest, CreationResultsAndReport)
{
    ZQFakeLibrary& lzh = m_archivers.Use(Access::kUnlha32);
    lzh.output = "a.txt ... 追加\nsub\\d.txt ... 追加\n";
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 4);
    EXPECT_EQ(Report(), "a.txt ... 追加\r\nsub\\d.txt ... 追加\r\n");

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
    EXPECT_EQ(Compress(Request("T:\\out\\my x.lzh", 5, true, true)), 4);
    EXPECT_FALSE(m_tmp.Exists("out/my x.lzh"));
    EXPECT_EQ(m_slot->GetName(), "自己解凍書庫作成");

    m_tmp.Add("out/my x.lzh", "made");
    lzh.respond = [](const std::string& line) { return line.rfind("s ", 0) == 0 ? kArchiverErrorNotSupported : 0; };
    EXPECT_EQ(Compress(Request("T:\\out\\my x.lzh", 5, true, true)), 7);
    EXPECT_TRUE(m_tmp.Exists("out/my x.lzh"));
}

TEST_F(ZQArchiveEngineTest, CreationStopsWithoutALibraryAClonePassableNamesOrAListFile)
{
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);
    EXPECT_EQ(Compress(Request("T:\\out\\x.tar", 8)), 7);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"UNLHA32.DLLは使用できません|圧縮", "TAR32.DLLは使用できません|圧縮"}));

    ZQFakeLibrary& lzh = m_archivers.Use(Access::kUnlha32);
    lzh.clonable = false;
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);
    lzh.clonable = true;

    EXPECT_EQ(Compress(Request("T:\\out\\a\"b.lzh", 5)), 7);
    EXPECT_EQ(Report(), "T:\\out\\a\"b.lzh ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n");

    plat::InjectFault("CreateFile", plat::ERROR_ACCESS_DENIED, "ZQR");
    EXPECT_EQ(Compress(Request("T:\\out\\x.lzh", 5)), 7);
    plat::ClearFaults();
    EXPECT_EQ(m_ui.Boxes().back().text, "テンポラリファイルを作成できません");
    EXPECT_TRUE(lzh.lines.empty());
}

}  // namespace
