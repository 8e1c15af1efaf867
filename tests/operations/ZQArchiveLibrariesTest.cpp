// The archive commands with the libraries built here, on archives the
// tests make: our own LZH writer, libarchive and gcab.

#include "operations/ZQOperationBodies.h"

#include "platform/ProcessRun.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/archiverwrap/ZQBuiltArchiverAccess.h"
#include "tests/operations/ZQEngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ZQArchiveLibrariesTest : public ZQEngineFixture {
protected:
    // Every test starts from this tree: a large text file and a random binary file in a subfolder,
    // which the default marks take; left.txt, which they leave out; and the empty out and dst
    // folders that archives and extractions go to.
    void SetUp() override
    {
        // The first test expects more than two progress refreshes while this 300000-byte text is
        // compressed.
        m_tmp.Add("src/a.txt", zqarctest::TextLike(300000));
        m_tmp.Add("src/sub/b.bin", zqarctest::RandomBytes(40000));
        m_tmp.Add("src/left.txt", "not taken");
        m_tmp.Add("out/");
        m_tmp.Add("dst/");
    }

    // Marks the named items in T:\\src and runs the compress body on them into `archive` with the
    // given format number. The default marks are a.txt and the folder sub, never left.txt. The
    // result is whatever CompressMarked returns, which passing runs here compare against 4.
    int Compress(const std::string& archive, int format, const std::vector<std::string>& marked = {"a.txt", "sub"})
    {
        ZQArchiveRequest request;
        request.archive = archive;
        request.format = format;
        request.add = true;
        ZQFileOperator& source = Snapshot("T:\\src", marked);
        m_slot->SetTitle("圧縮");
        return m_bodies.CompressMarked(source, request);
    }

    // Marks archives in `folder` and extracts them all into T:\\dst. With folderPerArchive set,
    // each archive gets a folder named after it without its extension, such as dst/plain for
    // plain.tar. The overwrite flag decides whether a newer file already in dst is replaced.
    int Extract(const std::string& folder, const std::vector<std::string>& marked, bool folderPerArchive = false,
                bool overwrite = true)
    {
        ZQFileOperator& source = Snapshot(folder, marked);
        m_slot->SetTitle("書庫解凍");
        return m_bodies.ExtractMarked(source, "T:\\dst", folderPerArchive, overwrite);
    }

    // Checks that `folder` holds exactly what the default marks took, byte for byte, and that the
    // unmarked left.txt did not come along.
    void ExpectSourceIn(const std::string& folder)
    {
        EXPECT_EQ(m_tmp.Read(folder + "/a.txt"), m_tmp.Read("src/a.txt"));
        EXPECT_EQ(m_tmp.Read(folder + "/sub/b.bin"), m_tmp.Read("src/sub/b.bin"));
        EXPECT_FALSE(m_tmp.Exists(folder + "/left.txt"));
    }

    // Builds a cabinet with gcab from inside src, so member names are the relative paths given in
    // `files`, such as sub/b.bin. The captured output is printed if the exit code is not 0.
    void Gcab(const std::string& cabinet, const std::vector<std::string>& files)
    {
        std::vector<std::string> argv = {"gcab", "-c", "-z", m_tmp.Host(cabinet)};
        argv.insert(argv.end(), files.begin(), files.end());
        std::string output;
        plat::DWORD exit = 1;
        // The current directory is process-wide, so it is saved here and set back after the run.
        // Without that, later relative paths in the test would resolve against src.
        const fs::path kept = fs::current_path();
        fs::current_path(m_tmp.Host("src"));
        ASSERT_TRUE(plat::RunProcess(argv, 4096, &output, &exit));
        fs::current_path(kept);
        ASSERT_EQ(exit, 0u) << output;
    }

    // Held as a fixture member, so it lives for each whole test.
    ZQBuiltArchiverAccess m_archivers;
};

TEST_F(ZQArchiveLibrariesTest, MarkedFilesMakeAnLzhThatExtractsElsewhereWithProgressOnTheThreadBar)
{
    ASSERT_EQ(Compress("T:\\out\\x.lzh", 5), 4) << Report();
    // The archive is read back by libarchive, not by the code under test, so only a member that an
    // independent reader understands passes.
    const zqarctest::ReadBack made = zqarctest::ReadWithLibarchive(m_tmp.Host("out/x.lzh"));
    ASSERT_EQ(made.members.count("a.txt"), 1u);
    EXPECT_EQ(made.members.at("a.txt"), m_tmp.Read("src/a.txt"));
    EXPECT_EQ(made.members.count("left.txt"), 0u);
    EXPECT_NE(Report().find("a.txt"), std::string::npos) << Report();
    // ProgressRefreshes keeps counting across commands. The value after compressing is therefore
    // the baseline that the extraction must raise.
    const int refreshesWhileCompressing = m_ui.ProgressRefreshes();
    EXPECT_GT(refreshesWhileCompressing, 2);

    ASSERT_EQ(Extract("T:\\out", {"x.lzh"}), 4) << Report();
    ExpectSourceIn("dst");
    EXPECT_GT(m_ui.ProgressRefreshes(), refreshesWhileCompressing);
}

// Formats 8, 9 and 10 are given plain.tar, gnu.tar and zipped.tgz names. Only the last is checked
// for a gzip filter when read back.
TEST_F(ZQArchiveLibrariesTest, TarFormsMakeArchivesTheirLibraryExtractsIntoFoldersOfTheirOwn)
{
    ASSERT_EQ(Compress("T:\\out\\plain.tar", 8), 4) << Report();
    ASSERT_EQ(Compress("T:\\out\\gnu.tar", 9), 4) << Report();
    ASSERT_EQ(Compress("T:\\out\\zipped.tgz", 10), 4) << Report();
    EXPECT_EQ(zqarctest::ReadWithLibarchive(m_tmp.Host("out/zipped.tgz")).filter, ARCHIVE_FILTER_GZIP);
    // With folderPerArchive set, the three archives extract into dst/plain, dst/gnu and
    // dst/zipped, so identical member names cannot overwrite one another.
    ASSERT_EQ(Extract("T:\\out", {"plain.tar", "gnu.tar", "zipped.tgz"}, true), 4) << Report();
    // SCOPED_TRACE names the folder in any failing check below.
    for (const char* folder : {"dst/plain", "dst/gnu", "dst/zipped"}) {
        SCOPED_TRACE(folder);
        ExpectSourceIn(folder);
    }
}

TEST_F(ZQArchiveLibrariesTest, ZipAndCabOfOtherProgramsExtractWhileAFileNoLibraryTakesFails)
{
    // The zip holds an explicit folder entry sub/ besides its two files, as archives made
    // elsewhere may.
    zqarctest::WriteWithLibarchive(
        m_tmp.Host("out/z.zip"), [](struct archive* writer) { archive_write_set_format_zip(writer); },
        {{"a.txt", m_tmp.Read("src/a.txt")}, {"sub/", "", AE_IFDIR}, {"sub/b.bin", m_tmp.Read("src/sub/b.bin")}});
    Gcab("out/c.cab", {"a.txt", "sub/b.bin"});
    m_tmp.Add("out/plain.dat", "no archive");
    // The whole extraction returns 7, yet c.cab and z.zip still come out in full into their own
    // folders. The plain file only adds a failure line.
    EXPECT_EQ(Extract("T:\\out", {"c.cab", "plain.dat", "z.zip"}, true), 7);
    ExpectSourceIn("dst/c");
    ExpectSourceIn("dst/z");
    // The failure line for plain.dat must end with CRLF, the line break used in the report.
    EXPECT_NE(Report().find("plain.dat ... 解凍できませんでした\r\n"), std::string::npos) << Report();
}

TEST_F(ZQArchiveLibrariesTest, AHostileArchiveWritesNothingOutsideItsDestination)
{
    // A member named ../escaped.txt sits beside a harmless one. Extracted into T:\\dst, that name
    // would land in the temporary root, which is where its absence is checked.
    zqarctest::WriteWithLibarchive(
        m_tmp.Host("out/evil.zip"), [](struct archive* writer) { archive_write_set_format_zip(writer); },
        {{"../escaped.txt", "gotcha"}, {"ok.txt", "fine"}});
    // The extraction returns 7, and the report names evil.zip as the archive that failed.
    EXPECT_EQ(Extract("T:\\out", {"evil.zip"}), 7);
    EXPECT_FALSE(m_tmp.Exists("escaped.txt"));
    EXPECT_NE(Report().find("evil.zip ... 解凍できませんでした"), std::string::npos) << Report();
}

TEST_F(ZQArchiveLibrariesTest, AHostileTarIsReportedOnALineOfItsOwnAndTheOthersStillExtract)
{
    zqarctest::WriteWithLibarchive(
        m_tmp.Host("out/hostile.tar"), [](struct archive* writer) { archive_write_set_format_pax_restricted(writer); },
        {{"../escaped.txt", "gotcha"}, {"ok.txt", "fine"}});
    zqarctest::WriteWithLibarchive(
        m_tmp.Host("out/z.zip"), [](struct archive* writer) { archive_write_set_format_zip(writer); }, {{"z.txt", "z"}});
    // The LZH holds only left.txt. Finding dst/left.txt with its text therefore shows that x.lzh
    // extracted even though it was marked beside the hostile tar.
    ASSERT_EQ(Compress("T:\\out\\x.lzh", 5, {"left.txt"}), 4) << Report();
    EXPECT_EQ(Extract("T:\\out", {"x.lzh", "hostile.tar", "z.zip"}), 7);
    EXPECT_FALSE(m_tmp.Exists("escaped.txt"));
    EXPECT_EQ(m_tmp.Read("dst/left.txt"), "not taken");
    EXPECT_EQ(m_tmp.Read("dst/z.txt"), "z");
    const std::string report = Report();
    // The failure text for hostile.tar must be followed straight by CRLF and then left.txt, so it
    // can never run into the next report line.
    EXPECT_NE(report.find("hostile.tar ... 解凍できませんでした\r\nleft.txt"), std::string::npos) << report;
}

TEST_F(ZQArchiveLibrariesTest, EveryExtractorKeepsANewerFileUnlessToldToOverwrite)
{
    const std::string text = m_tmp.Read("src/a.txt");
    ASSERT_EQ(Compress("T:\\out\\x.lzh", 5, {"a.txt"}), 4) << Report();
    zqarctest::WriteWithLibarchive(
        m_tmp.Host("out/z.zip"), [](struct archive* writer) { archive_write_set_format_zip(writer); }, {{"a.txt", text}});
    zqarctest::WriteWithLibarchive(
        m_tmp.Host("out/t.tar"), [](struct archive* writer) { archive_write_set_format_pax_restricted(writer); },
        {{"a.txt", text}});
    Gcab("out/c.cab", {"a.txt"});
    // Each pair of archive and overwrite flag starts from a fresh dst holding a.txt dated an hour
    // ahead of now, so the archive's member is always the older one: 4 archives × 2 flags gives 8
    // runs.
    for (const char* archive : {"x.lzh", "z.zip", "t.tar", "c.cab"}) {
        for (const bool overwrite : {false, true}) {
            SCOPED_TRACE(std::string(archive) + (overwrite ? " overwriting" : " newer only"));
            fs::remove_all(m_tmp.Host("dst"));
            m_tmp.Add("dst/a.txt", "mine, and newer");
            // An hour in the future keeps every member written moments earlier by this test older
            // than the file on disk.
            fs::last_write_time(m_tmp.Host("dst/a.txt"), fs::file_time_type::clock::now() + std::chrono::hours(1));
            EXPECT_EQ(Extract("T:\\out", {archive}, false, overwrite), 4) << Report();
            // Without overwrite, the newer file on disk must survive; with it, the member's text
            // replaces it. Both runs return 4.
            EXPECT_EQ(m_tmp.Read("dst/a.txt"), overwrite ? text : "mine, and newer");
        }
    }
}

TEST_F(ZQArchiveLibrariesTest, ACancelDuringAnLzhExtractionLeavesTheNextArchiveAlone)
{
    ASSERT_EQ(Compress("T:\\out\\first.lzh", 5), 4) << Report();
    ASSERT_EQ(Compress("T:\\out\\second.lzh", 5), 4) << Report();
    // The hook runs on each progress refresh. It requests a cancel once the slot's current item is
    // a.txt, which lies inside first.lzh, the first archive marked.
    m_ui.SetProgressHook([this] {
        if (m_slot->GetCurrentItem() == "a.txt")
            m_slot->RequestCancel();
    });
    // The cancel ends the whole command with 5. second.lzh never gets its folder dst/second, and
    // first.lzh is reported as failed.
    EXPECT_EQ(Extract("T:\\out", {"first.lzh", "second.lzh"}, true), 5);
    EXPECT_FALSE(m_tmp.Exists("dst/second"));
    EXPECT_NE(Report().find("first.lzh ... 解凍できませんでした"), std::string::npos) << Report();
}

TEST_F(ZQArchiveLibrariesTest, ASelfExtractingFileTurnsBackIntoAnLzhButNoneCanBeMadeHere)
{
    ASSERT_EQ(Compress("T:\\out\\x.lzh", 5), 4) << Report();
    // The two bytes MZ and 3000 random bytes come in front of the whole of x.lzh, so the archive
    // starts only somewhere past the front of setup.exe.
    m_tmp.Add("src/setup.exe", "MZ" + zqarctest::RandomBytes(3000, 4) + m_tmp.Read("out/x.lzh"));
    m_tmp.Add("back/");
    ZQFileOperator& source = Snapshot("T:\\src", {"setup.exe"});
    // SelfExtracting must write back/setup.lzh, named after the source with the .lzh extension,
    // and libarchive must read a.txt out of it unchanged.
    EXPECT_EQ(m_bodies.SelfExtracting(source, "T:\\back"), 4) << Report();
    const zqarctest::ReadBack back = zqarctest::ReadWithLibarchive(m_tmp.Host("back/setup.lzh"));
    EXPECT_EQ(back.members.at("a.txt"), m_tmp.Read("src/a.txt"));

    // Making one needs a program that runs here: the library says no, and so does the command.
    EXPECT_EQ(m_bodies.SelfExtracting(Snapshot("T:\\out", {"x.lzh"}), "T:\\back"), 7);
    ASSERT_FALSE(m_ui.Boxes().empty());
    // The last message box must carry exactly the library's error text.
    EXPECT_EQ(m_ui.Boxes().back().text, "UNLHA32.DLLからエラーリターン");
}

// A folder holding links to a file outside it (a key, say), to a folder,
// to nothing and to themselves, compressed in every form: each link goes
// in as the link itself with its own target text, and what it leads to
// never does.
TEST_F(ZQArchiveLibrariesTest, CompressingAFolderStoresEveryLinkAsALinkNeverWhatItLeadsTo)
{
    // secret.txt and outside/ sit outside src. Any archive content holding SECRET or INNER
    // therefore proves that a link was followed out of the folder.
    m_tmp.Add("secret.txt", "SECRET KEY");
    m_tmp.Add("outside/inner.txt", "INNER");
    m_tmp.Add("src/lk/plain.txt", "plain");
    // Targets are relative to src/lk: ../../secret.txt and ../../outside reach the temporary root,
    // nowhere does not exist, and loop points at itself.
    const std::vector<std::pair<std::string, std::string>> links = {
        {"tofile", "../../secret.txt"}, {"tofolder", "../../outside"}, {"dangling", "nowhere"}, {"loop", "loop"}};
    for (const auto& [name, target] : links)
        fs::create_symlink(target, m_tmp.Host("src/lk/" + name));
    // Formats 5, 8, 9 and 10 each compress the same folder lk into an archive of their own.
    for (const auto& [archive, format] : std::vector<std::pair<std::string, int>>{
             {"lk.lzh", 5}, {"lk.tar", 8}, {"lk-gnu.tar", 9}, {"lk.tgz", 10}}) {
        SCOPED_TRACE(archive);
        ASSERT_EQ(Compress("T:\\out\\" + archive, format, {"lk"}), 4) << Report();
        std::string listing;
        plat::DWORD exit = 1;
        // bsdtar -tvf lists members in the ls-like form, where a link's line ends with "name ->
        // target" and begins with its type letter.
        ASSERT_TRUE(plat::RunProcess({"bsdtar", "-tvf", m_tmp.Host("out/" + archive)}, 1 << 16, &listing, &exit));
        ASSERT_EQ(exit, 0u) << listing;
        for (const auto& [name, target] : links) {
            const std::string shown = "lk/" + name + " -> " + target + "\n";
            const std::size_t at = listing.find(shown);
            ASSERT_NE(at, std::string::npos) << shown << listing;
            // The character just after the newline before the match is the first of that listing
            // line, and it must be l for a link. When the match is on the first line, rfind gives
            // npos, and npos + 1 wraps to index 0.
            EXPECT_EQ(listing[listing.rfind('\n', at) + 1], 'l') << listing;
        }
        // MembersByName reads each member's contents. A followed file link would carry SECRET, and
        // a followed folder link would add lk/tofolder/inner.txt holding INNER.
        const std::map<std::string, std::string> members = zqarctest::MembersByName(m_tmp.Host("out/" + archive));
        EXPECT_EQ(members.at("lk/plain.txt"), "plain");
        for (const auto& [name, contents] : members) {
            EXPECT_EQ(contents.find("SECRET"), std::string::npos) << name;
            EXPECT_EQ(contents.find("INNER"), std::string::npos) << name;
        }
        EXPECT_EQ(members.count("lk/tofolder/inner.txt"), 0u);
    }
}

// Files of 0600, 0640, 0755 and set-user-ID 4755, compressed into an LZH
// and extracted elsewhere: each comes back with its permission bits less
// the umask, never with a set-id bit.
TEST_F(ZQArchiveLibrariesTest, AnLzhGivesEachFileBackItsPermissionBitsLessTheUmask)
{
    // Raw octal modes, including set-user-ID 04755, are cast straight into fs::perms and applied
    // after each file is written.
    const std::vector<std::pair<std::string, fs::perms>> files = {
        {"util.c", static_cast<fs::perms>(0600)},
        {"shared.c", static_cast<fs::perms>(0640)},
        {"run.sh", static_cast<fs::perms>(0755)},
        {"setuid", static_cast<fs::perms>(04755)},
    };
    for (const auto& [name, mode] : files) {
        m_tmp.Add("src/perm/" + name, name);
        fs::permissions(m_tmp.Host("src/perm/" + name), mode);
    }
    ASSERT_EQ(Compress("T:\\out\\perm.lzh", 5, {"perm"}), 4) << Report();
    ASSERT_EQ(Extract("T:\\out", {"perm.lzh"}), 4) << Report();
    // The umask cannot be read without also setting it. It is set to 0 to learn the old value, and
    // that value is restored on the next line.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    for (const auto& [name, mode] : files) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat(m_tmp.Host("dst/perm/" + name).c_str(), &st), 0);
        // st_mode & 07777 keeps any set-id bit, while the expected value drops it. With umask 022,
        // for example, 04755 must come back as 0755 and 0640 as 0640.
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(mode) & 0777 & ~umask);
    }
}

}  // namespace
