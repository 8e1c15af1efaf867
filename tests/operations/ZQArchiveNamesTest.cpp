// Every member of an archive folder under its own name: paths longer than
// a library's find record, names an archive would give back as others,
// hard links, symbolic links and devices, each judged by what the folder
// shows, what lands on disk and the lines of the command's report.

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"
#include "platform/UnicodeApi.h"
#include "platform/VolumeApi.h"
#include "tests/archivers/DeepPaths.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/archivers/LzhHandMade.h"
#include "tests/archiverwrap/ZQBuiltArchiverAccess.h"
#include "tests/operations/ZQEngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zqarctest::kPath5000;
using zqarctest::kPath562;
using zqarctest::ReadDeep;
using zqarctest::TestEntry;

std::string Backslashed(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

class ZQArchiveNamesTest : public ZQEngineFixture {
protected:
    void SetUp() override
    {
        m_tmp.Add("dst/");
        m_previousBodies = FileOperatorBodiesHook().Install(&m_bodies);
    }
    void TearDown() override
    {
        FileOperatorBodiesHook().Install(m_previousBodies);
        EXPECT_TRUE(zqarctest::EmptyDeep(m_tmp.Root()));
        ZQEngineFixture::TearDown();
    }

    /// The archive `file` (in T:\) listed as the pane lists it.
    static std::unique_ptr<ZQArchiveFiles> OpenFolder(const std::string& file)
    {
        std::unique_ptr<ZQArchiveFiles> folder;
        if (file.ends_with(".lzh"))
            folder = std::make_unique<ZQLZH_Files>();
        else if (file.ends_with(".zip"))
            folder = std::make_unique<ZQZIP_Files>();
        else
            folder = std::make_unique<ZQTarFiles>();
        folder->SetArchivePath("T:\\" + file);
        folder->SetPath("T:\\" + file);
        EXPECT_TRUE(folder->Open());
        EXPECT_TRUE(folder->Reread()) << file;
        return folder;
    }

    /// The live folder's snapshot of its cursor item, held by a command slot.
    ZQArchiveFiles& CursorSnapshot(ZQArchiveFiles& live, const std::string& cursor)
    {
        EXPECT_NE(live.FindItem(cursor), nullptr) << cursor;
        live.SetCursor(live.IndexOfName(cursor));
        m_slot = std::make_shared<ZQCommandThread>();
        m_slot->SetSource(live.SnapshotTargets());
        return dynamic_cast<ZQArchiveFiles&>(*m_slot->GetSource());
    }

    /// C of the member `name` of the archive `file` into T:\dst.
    int CopyOut(const std::string& file, const std::string& name)
    {
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(file);
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dst");
        return CursorSnapshot(*live, name).CopyTargets(destination);
    }

    /// Shift+U of the archive `file` into T:\<destination>.
    int ExtractAll(const std::string& file, const std::string& destination)
    {
        m_tmp.Add(destination + "/");
        return m_bodies.ExtractMarked(Snapshot("T:\\", {file}), "T:\\" + destination, false, true);
    }

    void ExpectReported(const std::string& line)
    {
        EXPECT_NE(Report().find(line), std::string::npos) << line << "\n" << Report();
    }

    ZQBuiltArchiverAccess m_archivers;
    ZQFileOperatorBodies* m_previousBodies = nullptr;
};

}  // namespace

// Archives of other programs holding paths of 562 and 5,000 bytes beside a
// short one open with all three shown; the long member copies out under
// its path, and Shift+U lays out all three, each on a line of the report.
TEST_F(ZQArchiveNamesTest, ArchivesWithPathsLongerThanTheFindRecordOpenWithEveryMember)
{
    const std::vector<TestEntry> entries = {{"good.txt", "good"}, {kPath562, "five six two"}, {kPath5000, "five thousand"}};
    zqarctest::WriteWithLibarchive(m_tmp.Host("long.zip"), [](struct archive* w) { archive_write_set_format_zip(w); },
                                   entries);
    zqarctest::WriteWithLibarchive(m_tmp.Host("long.tar"), [](struct archive* w) { archive_write_set_format_gnutar(w); },
                                   entries);
    std::vector<std::pair<zqarc::LzhHeader, std::string>> lzh;
    for (const TestEntry& entry : entries)
        lzh.emplace_back(zqarctest::Stored(entry.name), entry.data);
    m_tmp.Add("long.lzh", zqarctest::HandMade(lzh));

    for (const std::string file : {"long.zip", "long.tar", "long.lzh"}) {
        SCOPED_TRACE(file);
        const std::unique_ptr<ZQArchiveFiles> folder = OpenFolder(file);
        EXPECT_NE(folder->FindItem("good.txt"), nullptr);
        ASSERT_NE(folder->FindItem(Backslashed(kPath562)), nullptr);
        EXPECT_EQ(folder->FindItem(Backslashed(kPath562))->GetSize(), 12u);
        EXPECT_NE(folder->FindItem(Backslashed(kPath5000)), nullptr);
        EXPECT_EQ(folder->GetRefusedCount(), 0);

        fs::remove_all(m_tmp.Host("dst"));
        EXPECT_EQ(CopyOut(file, Backslashed(kPath562)), ZQFileOperator::kDone) << Report();
        EXPECT_EQ(m_tmp.Read("dst/" + kPath562), "five six two");

        const std::string out = "out-" + file;
        EXPECT_EQ(ExtractAll(file, out), ZQFileOperator::kDone) << Report();
        for (const TestEntry& entry : entries) {
            EXPECT_EQ(ReadDeep(m_tmp.Host(out), entry.name), entry.data);
            ExpectReported(entry.name + " ... 展開\r\n");
        }
    }
}

// A folder whose deepest path is 560 bytes, copied into an LZH, is held
// there, and the archive still opens as a folder that gives it back.
TEST_F(ZQArchiveNamesTest, AFolderCopiedIntoAnLzhWithPathsLongerThanTheFindRecordStaysReachable)
{
    const std::string deep = kPath562.substr(0, 482) + std::string(74, 'n') + ".txt";
    m_tmp.Add("src/" + deep, "deep");
    m_tmp.Add("case.lzh", zqarctest::HandMade({{zqarctest::Stored("first.txt"), "first"}}));
    const std::string folder = deep.substr(0, deep.find('/'));
    EXPECT_EQ(OpenFolder("case.lzh")->CopyInto(Snapshot("T:\\src", {folder})), ZQFileOperator::kDone) << Report();

    const std::unique_ptr<ZQArchiveFiles> reopened = OpenFolder("case.lzh");
    EXPECT_NE(reopened->FindItem("first.txt"), nullptr);
    EXPECT_NE(reopened->FindItem(Backslashed(deep)), nullptr);
    EXPECT_EQ(CopyOut("case.lzh", Backslashed(deep)), ZQFileOperator::kDone) << Report();
    EXPECT_EQ(m_tmp.Read("dst/" + deep), "deep");
}

// Files named with a drive letter, a backslash or bytes that are no UTF-8
// would come back from an LZH under other names, or be hidden: copied or
// pasted in, each is refused on a line naming it and the command fails,
// while the plain file goes in; the archive then hides nothing, and a move
// leaves the refused files where they were.
TEST_F(ZQArchiveNamesTest, NamesAnLzhWouldGiveBackAsOthersAreRefusedAndNothingIsHidden)
{
    const std::vector<std::string> refused = {"C:x.txt", "back\\slash.txt", "\xFF\xFE"};
    for (const std::string move : {"copy", "paste and move"}) {
        SCOPED_TRACE(move);
        fs::remove_all(m_tmp.Host("src"));
        for (const std::string& name : refused)
            m_tmp.Add("src/" + name, "refused");
        m_tmp.Add("src/plain.txt", "plain");
        m_tmp.Add("names.lzh", zqarctest::HandMade({{zqarctest::Stored("first.txt"), "first"}}));
        std::vector<std::string> shown = {"plain.txt"};
        for (const std::string& name : refused)
            shown.push_back(plat::NameFromHost(name));
        std::unique_ptr<ZQArchiveFiles> archive = OpenFolder("names.lzh");
        if (move == "copy") {
            EXPECT_EQ(archive->CopyInto(Snapshot("T:\\src", shown)), ZQFileOperator::kFailed) << Report();
        } else {
            std::vector<std::string> paths;
            for (const std::string& name : shown)
                paths.push_back("T:\\src\\" + name);
            m_slot = std::make_shared<ZQCommandThread>();
            std::unique_ptr<ZQFileList> held = archive->Clone();
            m_slot->SetSource(std::unique_ptr<ZQFileOperator>(dynamic_cast<ZQFileOperator*>(held.release())));
            ZQFileOperator& folder = *m_slot->GetSource();
            EXPECT_EQ(folder.PasteFiles(paths, folder.GetRealPath(), ZQFileOperator::kDropEffectMove),
                      ZQFileOperator::kFailed)
                << Report();
            folder.Close();
            EXPECT_FALSE(m_tmp.Exists("src/plain.txt")) << "moved";
        }
        archive->Close();
        archive.reset();
        for (const std::string& name : refused) {
            ExpectReported(plat::NameFromHost(name) +
                           " ... この名前では書庫から同じ名前で取り出せないため格納しません\r\n");
            EXPECT_EQ(m_tmp.Read("src/" + name), "refused");
        }
        const std::unique_ptr<ZQArchiveFiles> reopened = OpenFolder("names.lzh");
        EXPECT_EQ(reopened->GetRefusedCount(), 0);
        std::vector<std::string> names;
        for (int i = 0; i < reopened->GetCount(); ++i)
            names.push_back(reopened->ItemAt(i)->GetNameText());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"..", "first.txt", "plain.txt"}));
    }
}

// GNU tar keeps two names of one file as the file and a link to it without
// data: both are shown with the file's size and copy out with its data,
// the link alone too, and Shift+U lays out both.
TEST_F(ZQArchiveNamesTest, HardLinkedFilesOfATarAreShownAndCopiedOutWithTheirData)
{
    m_tmp.Add("pair/");
    ASSERT_NO_FATAL_FAILURE(zqarctest::WriteHardLinkPairWithGnuTar(m_tmp.Host("pair"), m_tmp.Host("pair.tar")));

    const std::unique_ptr<ZQArchiveFiles> folder = OpenFolder("pair.tar");
    for (const char* name : {"a.txt", "b.txt"}) {
        ASSERT_NE(folder->FindItem(name), nullptr) << name;
        EXPECT_EQ(folder->FindItem(name)->GetSize(), 4u) << name;
    }
    EXPECT_EQ(CopyOut("pair.tar", "b.txt"), ZQFileOperator::kDone) << Report();
    EXPECT_EQ(m_tmp.Read("dst/b.txt"), "pair");
    EXPECT_EQ(ExtractAll("pair.tar", "out"), ZQFileOperator::kDone) << Report();
    EXPECT_EQ(m_tmp.Read("out/a.txt"), "pair");
    EXPECT_EQ(m_tmp.Read("out/b.txt"), "pair");
    ExpectReported("b.txt ... 展開\r\n");
}

// A symbolic link and a device are never extracted: copying one out or
// viewing it says what it is and that it is not extracted.
TEST_F(ZQArchiveNamesTest, LinksAndDevicesSayWhatTheyAreWhenCopiedOutOrViewed)
{
    zqarctest::WriteWithLibarchive(m_tmp.Host("odd.tar"), [](struct archive* w) { archive_write_set_format_pax(w); },
                                   {{"top.txt", "top"}, {"link", "", AE_IFLNK, "top.txt"}, {"device", "", AE_IFCHR}});
    const struct {
        const char* member;
        const char* said;
    } rows[] = {
        {"link", "link ... シンボリックリンクのため展開しません\r\n"},
        {"device", "device ... デバイスファイルのため展開しません\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.member);
        EXPECT_EQ(CopyOut("odd.tar", row.member), ZQFileOperator::kFailed) << Report();
        ExpectReported(row.said);
        EXPECT_EQ(Report().find("アクセスが拒否されました"), std::string::npos) << Report();
        EXPECT_EQ(Report().find("指定されたファイルが見つかりません"), std::string::npos) << Report();
        EXPECT_FALSE(m_tmp.Exists(std::string("dst/") + row.member));

        const std::unique_ptr<ZQArchiveFiles> folder = OpenFolder("odd.tar");
        folder->SetCursor(folder->IndexOfName(row.member));
        const std::size_t boxes = m_ui.Boxes().size();
        EXPECT_FALSE(folder->ViewTargets());
        ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
        EXPECT_NE(m_ui.Boxes().back().text.find(std::string(row.said, std::strlen(row.said) - 2)), std::string::npos)
            << m_ui.Boxes().back().text;
    }
}

// Shift+U of an archive that fails carries what its library said: which
// member failed and why, and what came out before it.
TEST_F(ZQArchiveNamesTest, AFailedExtractionReportsTheLibrarysReasons)
{
    zqarctest::WriteWithLibarchive(m_tmp.Host("evil.zip"), [](struct archive* w) { archive_write_set_format_zip(w); },
                                   {{"ok.txt", "fine"}, {"../escaped.txt", "gotcha"}});
    zqarctest::WriteWithLibarchive(m_tmp.Host("link.tar"), [](struct archive* w) { archive_write_set_format_pax(w); },
                                   {{"ok.txt", "fine"}, {"link", "", AE_IFLNK, "ok.txt"}});
    std::string bad = zqarctest::HandMade({{zqarctest::Stored("ok.txt"), "fine"}, {zqarctest::Stored("bad.txt"), "data"}});
    bad[bad.rfind("data")] = 'X';
    m_tmp.Add("bad.lzh", bad);
    const struct {
        const char* archive;
        std::vector<std::string> lines;
    } rows[] = {
        {"evil.zip", {"ok.txt ... 展開\r\n", "../escaped.txt ... 安全でない名前のため展開しません\r\n",
                      "evil.zip ... 解凍できませんでした\r\n"}},
        {"link.tar", {"ok.txt ... 展開\r\n", "link ... シンボリックリンクのため展開しません\r\n",
                      "link.tar ... 解凍できませんでした\r\n"}},
        {"bad.lzh", {"ok.txt ... 展開\r\n", "bad.txt ... データが壊れています\r\n", "解凍エラー発生\r\n",
                     "bad.lzh ... 解凍できませんでした\r\n"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.archive);
        EXPECT_EQ(ExtractAll(row.archive, std::string("out-") + row.archive), ZQFileOperator::kFailed);
        std::size_t at = 0;
        for (const std::string& line : row.lines) {
            at = Report().find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << Report();
        }
        EXPECT_EQ(m_tmp.Read(std::string("out-") + row.archive + "/ok.txt"), "fine");
        EXPECT_FALSE(m_tmp.Exists("escaped.txt"));
    }
}

// A TAR of 3,000 files, then a link and a name leading out: Shift+U's
// report holds the line of every file, then both refusals, whole; no line
// is cut, nor any character.
TEST_F(ZQArchiveNamesTest, AReportOfMoreThan64KBHoldsEveryLineAndTheLastRefusal)
{
    std::vector<TestEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.emplace_back("ファイル-" + std::to_string(i) + ".txt", "x");
    entries.emplace_back("link", "", AE_IFLNK, "ファイル-0.txt");
    entries.emplace_back("../zz_escape.txt", "out");
    zqarctest::WriteWithLibarchive(m_tmp.Host("many.tar"),
                                   [](struct archive* w) { archive_write_set_format_pax_restricted(w); }, entries);
    EXPECT_EQ(ExtractAll("many.tar", "out"), ZQFileOperator::kFailed);
    const std::string report = Report();
    EXPECT_GT(report.size(), 0x10000u);
    EXPECT_TRUE(plat::IsValidUtf8(report));
    std::size_t lines = 0;
    for (std::size_t at = report.find(" ... 展開\r\n"); at != std::string::npos; at = report.find(" ... 展開\r\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3000u);
    ExpectReported("ファイル-2999.txt ... 展開\r\nlink ... シンボリックリンクのため展開しません\r\n"
                   "../zz_escape.txt ... 安全でない名前のため展開しません\r\nmany.tar ... 解凍できませんでした\r\n");
    EXPECT_FALSE(m_tmp.Exists("zz_escape.txt"));
}

// `tar cf x.tar .` holds "./" and "./a.txt": all of it comes out, and the
// command is done.
TEST_F(ZQArchiveNamesTest, AnArchiveOfTheCurrentFolderExtractsAsDone)
{
    ASSERT_NO_FATAL_FAILURE(zqarctest::WriteTarOfTheCurrentFolder(m_tmp.Host("here"), m_tmp.Host("dot.tar")));
    EXPECT_EQ(ExtractAll("dot.tar", "out"), ZQFileOperator::kDone) << Report();
    EXPECT_EQ(m_tmp.Read("out/a.txt"), "a");
    EXPECT_EQ(m_tmp.Read("out/sub/b.txt"), "b");
    EXPECT_EQ(Report().find("安全でない"), std::string::npos) << Report();
}

// A folder 20 levels deep with names of 250 bytes (deeper than a path the
// system takes in one piece) holding a pipe at the bottom, copied or moved
// into an LZH: every file and folder goes in, the pipe is named on a line
// with its reason, and the command fails; a move takes away what went in
// and leaves the pipe and its folders where they were.
TEST_F(ZQArchiveNamesTest, EveryEntryOfATreeDeeperThanAPathGoesInOrIsNamed)
{
    const std::string name(250, 'd');
    for (const std::string how : {"C", "paste and move"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(zqarctest::EmptyDeep(m_tmp.Root()));
        m_tmp.Add("src/");
        m_tmp.Add("dst/");
        const std::vector<std::string> made = zqarctest::MakeDeepTree(m_tmp.Host("src"), 20, name, true);
        m_tmp.Add("deep.lzh", zqarctest::HandMade({{zqarctest::Stored("first.txt"), "first"}}));
        std::unique_ptr<ZQArchiveFiles> folder = OpenFolder("deep.lzh");
        int result = -1;
        if (how == "C") {
            result = folder->CopyInto(Snapshot("T:\\src", {name}));
        } else {
            m_slot = std::make_shared<ZQCommandThread>();
            std::unique_ptr<ZQFileList> held = folder->Clone();
            m_slot->SetSource(std::unique_ptr<ZQFileOperator>(dynamic_cast<ZQFileOperator*>(held.release())));
            ZQFileOperator& into = *m_slot->GetSource();
            m_ui.QueueAnswer(IDYES);  // "ディレクトリ操作の確認"
            result = into.PasteFiles({"T:\\src\\" + name}, into.GetRealPath(), ZQFileOperator::kDropEffectMove);
            into.Close();
        }
        folder->Close();
        EXPECT_EQ(result, ZQFileOperator::kFailed) << Report().substr(0, 500);
        const std::string bottom = made.back().substr(0, made.back().rfind('/') + 1);
        ExpectReported(bottom + "pipe ... パイプやデバイスなどの特殊なファイルのため格納しません\r\n");
        const std::map<std::string, std::string> held = zqarctest::MembersByName(m_tmp.Host("deep.lzh"));
        for (const std::string& entry : made) {
            const std::string listed = entry.back() == '/' ? entry.substr(0, entry.size() - 1) : entry;
            EXPECT_EQ(held.count(listed), 1u) << entry.size();
            // A move takes away the files that went in; the pipe stays.
            if (entry.back() != '/') {
                EXPECT_EQ(ReadDeep(m_tmp.Host("src"), entry) == entry, how == "C") << entry.size();
            }
        }
        EXPECT_TRUE(zqarctest::ExistsDeep(m_tmp.Host("src"), bottom + "pipe"));
    }
}
