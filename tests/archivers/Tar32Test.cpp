// TAR32 as the program uses it: creating the three kinds the archive
// dialog offers, and reading the TAR family, RPM, DEB and single
// compressed files.

#include "platform/ProcessRun.h"
#include "platform/TimeApi.h"
#include "platform/UnicodeApi.h"
#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/support/ZQTempTree.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using zqarctest::TestEntry;

namespace {

void Write(const std::string& host, const std::function<void(struct archive*)>& setup, const std::vector<TestEntry>& entries)
{
    zqarctest::WriteWithLibarchive(host, setup, entries);
}

std::string Slashes(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// A minimal RPM: the lead, an empty signature and an empty header, then a
// cpio payload, which is all libarchive looks at.
std::string Rpm(const std::string& cpio)
{
    std::string lead(96, '\0');
    lead.replace(0, 4, "\xED\xAB\xEE\xDB");
    lead[4] = 3;
    const std::string emptyHeader = std::string("\x8E\xAD\xE8\x01", 4) + std::string(12, '\0');
    return lead + emptyHeader + emptyHeader + cpio;
}

class Tar32Test : public ::testing::Test {
protected:
    ArchiverModule m_tar {"TAR32"};
    ZQTempTree m_tree;

    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }
    std::string Folder(const std::string& relative) const { return Path(relative) + "\\"; }
};

}  // namespace

TEST_F(Tar32Test, CreatesPosixGnuAndGzippedTarsThatOtherReadersRead)
{
    m_tree.Add("src/a.txt", zqarctest::TextLike(20000));
    m_tree.Add("src/フォルダ/名前.txt", "日本語");
    m_tree.Add("src/" + std::string(150, 'l') + ".txt", "long name");
    m_tree.Add("list.txt", "a.txt\r\nフォルダ\\*.*\r\n" + std::string(150, 'l') + ".txt\r\n");
    struct Case {
        const char* letters;
        const char* file;
        int format;
        int filter;
    };
    const Case cases[] = {
        {"cvf ", "posix.tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE},
        {"cvfg ", "gnu.tar", ARCHIVE_FORMAT_TAR_GNUTAR, ARCHIVE_FILTER_NONE},
        {"cvfz ", "posix.tgz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.letters);
        const auto made = m_tar.Run(std::string(test.letters) + "\"" + Path(test.file) + "\" " + Folder("src") + " @" + Path("list.txt"));
        ASSERT_EQ(made.code, 0) << made.output;
        const auto back = zqarctest::ReadWithLibarchive(m_tree.Host(test.file));
        EXPECT_EQ(back.members.at("a.txt"), m_tree.Read("src/a.txt"));
        EXPECT_EQ(back.members.at("フォルダ/名前.txt"), "日本語");
        EXPECT_EQ(back.members.at(std::string(150, 'l') + ".txt"), "long name");
        EXPECT_EQ(back.members.count("フォルダ/"), 1u);
        EXPECT_EQ(back.format & ARCHIVE_FORMAT_BASE_MASK, ARCHIVE_FORMAT_TAR);
        if (test.format == ARCHIVE_FORMAT_TAR_GNUTAR) {
            EXPECT_EQ(back.format, ARCHIVE_FORMAT_TAR_GNUTAR);
        }
        EXPECT_EQ(back.filter, test.filter);
    }
}

TEST_F(Tar32Test, ExtractsWithTheLinesOfTheArchiveBodyAndTheArchiveFolder)
{
    Write(m_tree.Host("a.tar.gz"), [](struct archive* w) {
        archive_write_set_format_pax_restricted(w);
        archive_write_add_filter_gzip(w);
    }, {{"dir/", "", AE_IFDIR, "", 1500000000, 0755}, {"dir/x.sh", "#!/bin/sh\n", AE_IFREG, "", 1500000000, 0755},
        {"y.txt", "y", AE_IFREG, "", 1600000000}});
    const auto result = m_tar.Run("-xvf \"" + Slashes(Path("a.tar.gz")) + "\" -o " + Slashes(Folder("out")));
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(m_tree.Read("out/dir/x.sh"), "#!/bin/sh\n");
    struct stat st {};
    ::stat(m_tree.Host("out/dir/x.sh").c_str(), &st);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);

    m_tree.Add("names.txt", "y.txt\n");
    EXPECT_EQ(m_tar.Run("xvf  " + Slashes(Path("a.tar.gz")) + "  @" + Path("names.txt") + " -o " + Slashes(Folder("view"))).code, 0);
    EXPECT_EQ(m_tree.Read("view/y.txt"), "y");
    EXPECT_FALSE(m_tree.Exists("view/dir"));

    // Listing times are the local MS-DOS words of the member's time.
    ArchiveHandle archive = m_tar.Entries().openArchive(nullptr, Path("a.tar.gz").c_str(), 0);
    ArchiveMemberInfo info {};
    ASSERT_EQ(m_tar.Entries().findFirst(archive, "y.txt", &info), 0);
    plat::FILETIME utc = plat::FileTimeFromUnix(1600000000, 0);
    plat::FILETIME local;
    plat::WORD date = 0;
    plat::WORD time = 0;
    plat::FileTimeToLocalFileTime(&utc, &local);
    plat::FileTimeToDosDateTime(&local, &date, &time);
    EXPECT_EQ(m_tar.Entries().getDate(archive), date);
    EXPECT_EQ(m_tar.Entries().getTime(archive), time);
    m_tar.Entries().closeArchive(archive);
}

TEST_F(Tar32Test, ReadsEveryCompressionSingleCompressedFilesRpmAndDeb)
{
    const std::vector<TestEntry> entries = {{"inside.txt", "inside"}};
    struct Case {
        const char* file;
        std::function<void(struct archive*)> setup;
        const char* member;
    };
    const std::vector<Case> cases = {
        {"a.tar.bz2", [](struct archive* w) { archive_write_set_format_ustar(w); archive_write_add_filter_bzip2(w); }, "inside.txt"},
        {"a.tar.Z", [](struct archive* w) { archive_write_set_format_ustar(w); archive_write_add_filter_compress(w); }, "inside.txt"},
        {"a.tar.xz", [](struct archive* w) { archive_write_set_format_ustar(w); archive_write_add_filter_xz(w); }, "inside.txt"},
        {"inside.txt.gz", [](struct archive* w) { archive_write_set_format_raw(w); archive_write_add_filter_gzip(w); }, "inside.txt"},
        {"a.deb", [](struct archive* w) { archive_write_set_format_ar_svr4(w); }, "inside.txt"},
        {"payload.cpio", [](struct archive* w) { archive_write_set_format_cpio_newc(w); }, "inside.txt"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        Write(m_tree.Host(test.file), test.setup, entries);
        EXPECT_TRUE(m_tar.Check(Path(test.file)));
        const auto listed = m_tar.List(Path(test.file));
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name, test.member);
        fs::remove_all(m_tree.Host("out"));
        EXPECT_EQ(m_tar.Run("-xvf " + Path(test.file) + " -o " + Folder("out")).code, 0);
        EXPECT_EQ(m_tree.Read(std::string("out/") + test.member), "inside");
    }
    m_tree.Add("a.rpm", Rpm(m_tree.Read("payload.cpio")));
    EXPECT_TRUE(m_tar.Check(Path("a.rpm")));
    EXPECT_EQ(m_tar.Run("-xvf " + Path("a.rpm") + " -o " + Folder("rpm")).code, 0);
    EXPECT_EQ(m_tree.Read("rpm/inside.txt"), "inside");
    // A file that is no archive is not taken for a bare compressed stream.
    m_tree.Add("plain.txt", "just text");
    EXPECT_FALSE(m_tar.Check(Path("plain.txt")));
    EXPECT_NE(m_tar.Run("-xvf " + Path("plain.txt") + " -o " + Folder("none")).code, 0);
}

TEST_F(Tar32Test, HostileTarsNeverWriteOutsideOrRestoreLinksDevicesAndSetIdBits)
{
    m_tree.Add("victim/");
    Write(m_tree.Host("evil.tar"), [](struct archive* w) { archive_write_set_format_pax(w); },
          {{"../escaped.txt", "x"},
           {m_tree.Host("escaped.txt"), "x"},
           {"link", "", AE_IFLNK, m_tree.Host("victim")},
           {"link/escaped.txt", "x"},
           {"device", "", AE_IFCHR},
           {"setuid", "run me", AE_IFREG, "", 1500000000, 04755},
           {"hard", "", 0, "setuid"}});
    const auto result = m_tar.Run("-xvf " + Path("evil.tar") + " -o " + Folder("out"));
    EXPECT_EQ(result.code, kArchiverErrorUnsafeName) << result.output;
    EXPECT_FALSE(m_tree.Exists("escaped.txt"));
    EXPECT_FALSE(m_tree.Exists("victim/escaped.txt"));
    EXPECT_FALSE(fs::is_symlink(m_tree.Host("out/link")));
    EXPECT_FALSE(fs::exists(m_tree.Host("out/device")));
    // Each member left out says what it is.
    EXPECT_NE(result.output.find("link ... シンボリックリンクのため展開しません\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("device ... デバイスファイルのため展開しません\n"), std::string::npos) << result.output;
    // A hard link is a file of its own with its target's data, which
    // gains no set-id bits either.
    for (const char* file : {"out/setuid", "out/hard"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(m_tree.Read(file), "run me");
        struct stat st {};
        ASSERT_EQ(::lstat(m_tree.Host(file).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & (S_ISUID | S_ISGID), 0u);
    }
}

// A pair of hard links as GNU tar stores them (the second a link to the
// first, without data), and links to links and to nothing as a hostile
// archive may hold them: every link whose file is in the archive is listed
// with its size and extracted as a file holding its data, whether its
// target is extracted with it or not; one to nothing is refused and says so.
TEST_F(Tar32Test, HardLinksAreListedAndExtractedAsTheFilesTheyName)
{
    m_tree.Add("pair/");
    ASSERT_NO_FATAL_FAILURE(zqarctest::WriteHardLinkPairWithGnuTar(m_tree.Host("pair"), m_tree.Host("pair.tar")));
    Write(m_tree.Host("chain.tar"), [](struct archive* w) { archive_write_set_format_pax_restricted(w); },
          {{"data.txt", "chained"}, {"one", "", 0, "data.txt"}, {"two", "", 0, "one"}, {"lost", "", 0, "nowhere.txt"}});

    const auto listed = m_tar.List(Path("pair.tar"));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].name, "b.txt");
    EXPECT_EQ(listed[1].size, 4u);

    struct Row {
        const char* archive;
        std::string names;                                 // after the archive; empty: all
        std::vector<std::pair<std::string, std::string>> files;  // what lands
        int code;
    };
    const Row rows[] = {
        {"pair.tar", "", {{"a.txt", "pair"}, {"b.txt", "pair"}}, 0},
        {"pair.tar", " b.txt", {{"b.txt", "pair"}}, 0},
        {"chain.tar", " two one", {{"one", "chained"}, {"two", "chained"}}, 0},
        {"chain.tar", "", {{"data.txt", "chained"}, {"one", "chained"}, {"two", "chained"}}, kArchiverErrorUnsafeName},
    };
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.archive) + row.names);
        const std::string out = "out" + std::to_string(++run);
        const auto result = m_tar.Run("-xvf " + Path(row.archive) + row.names + " -o " + Folder(out));
        EXPECT_EQ(result.code, row.code) << result.output;
        std::vector<std::string> names;
        for (const auto& [name, data] : row.files) {
            EXPECT_EQ(m_tree.Read(out + "/" + name), data) << name;
            EXPECT_NE(result.output.find(name + " ... 展開\n"), std::string::npos) << result.output;
            names.push_back(name);
        }
        EXPECT_EQ(m_tree.Names(out), names);
        if (row.code != 0) {
            EXPECT_NE(result.output.find("lost ... リンク先が書庫にないハードリンクのため展開しません\n"), std::string::npos)
                << result.output;
        }
    }
}

// A member of 5 GiB (sparse: only its last bytes are data) beside a small
// one: the find record stops at 0xFFFFFFFF, the whole size is asked for.
TEST_F(Tar32Test, AMemberOf4GiBOrMoreIsListedAndItsWholeSizeGiven)
{
    constexpr la_int64_t kBig = 5LL << 30;
    ASSERT_NO_FATAL_FAILURE(zqarctest::WriteTarWithABigMember(m_tree.Host("big.tar"), kBig));
    ASSERT_LT(fs::file_size(m_tree.Host("big.tar")), 1u << 20) << "the test archive is sparse";

    ArchiveHandle archive = m_tar.Entries().openArchive(nullptr, Path("big.tar").c_str(), 0);
    ASSERT_NE(archive, nullptr);
    ArchiveMemberInfo info {};
    ASSERT_EQ(m_tar.Entries().findFirst(archive, "*", &info), 0);
    EXPECT_STREQ(info.fileName, "big.bin");
    EXPECT_EQ(info.originalSize, 0xFFFFFFFFu);
    std::uint64_t size = 0;
    ASSERT_NE(m_tar.Entries().getOriginalSizeEx(archive, &size), 0);
    EXPECT_EQ(size, static_cast<std::uint64_t>(kBig));
    ASSERT_EQ(m_tar.Entries().findNext(archive, &info), 0);
    EXPECT_STREQ(info.fileName, "small.txt");
    ASSERT_NE(m_tar.Entries().getOriginalSizeEx(archive, &size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(m_tar.Entries().findNext(archive, &info), kArchiverEndOfList);
    EXPECT_EQ(m_tar.Entries().closeArchive(archive), 0);
}

// A file of 3 MiB holding "MIDDLE" at 1 MiB and "END" at 2 MiB, the rest
// holes (the end too), stored sparse by GNU tar in its own format and in
// pax: the member comes out with its length and every byte in its place.
TEST_F(Tar32Test, ASparseMemberComesOutWithItsLengthAndEveryByteInItsPlace)
{
    constexpr std::size_t kMiB = 1 << 20;
    for (const char* format : {"gnu", "posix"}) {
        SCOPED_TRACE(format);
        const std::string archive = std::string(format) + ".tar";
        std::string original;
        ASSERT_NO_FATAL_FAILURE(original = zqarctest::WriteSparseTarWithGnuTar(m_tree.Host("make"),
                                                                               m_tree.Host(archive), format));
        ASSERT_LT(fs::file_size(m_tree.Host(archive)), kMiB) << "the member is stored sparse";
        const auto listed = m_tar.List(Path(archive));
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].size, 3 * kMiB);

        const std::string out = std::string("out-") + format;
        const auto result = m_tar.Run("-xvf " + Path(archive) + " -o " + Folder(out));
        ASSERT_EQ(result.code, 0) << result.output;
        EXPECT_EQ(fs::file_size(m_tree.Host(out + "/sparse.bin")), 3 * kMiB);
        EXPECT_TRUE(m_tree.Read(out + "/sparse.bin") == original) << "a byte out of place";
    }
}

// Two members of one name, then a hard link to that name: the link comes
// out as what the name holds once the files are out, whichever of the two
// that is; and so does a link stored between the two.
TEST_F(Tar32Test, AHardLinkComesOutAsWhatItsNameHoldsOnceTheFilesAreOut)
{
    const auto pax = [](struct archive* w) { archive_write_set_format_pax_restricted(w); };
    Write(m_tree.Host("twice.tar"), pax, {{"a.txt", "first"}, {"a.txt", "second"}, {"b.txt", "", 0, "a.txt"}});
    Write(m_tree.Host("between.tar"), pax, {{"a.txt", "first"}, {"b.txt", "", 0, "a.txt"}, {"a.txt", "second"}});
    struct Row {
        const char* archive;
        bool newerOnly;  // the second a.txt, of the same time, is refused
        const char* holds;
    };
    const Row rows[] = {
        {"twice.tar", true, "first"},
        {"twice.tar", false, "second"},
        {"between.tar", true, "first"},
        {"between.tar", false, "second"},
    };
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.archive) + (row.newerOnly ? ", newer only" : ", overwriting"));
        const std::string out = "out" + std::to_string(++run);
        const auto result = m_tar.Run("-xvf " + Path(row.archive) + (row.newerOnly ? " --keep-newer-files" : "") +
                                      " -o " + Folder(out));
        EXPECT_EQ(result.code, 0) << result.output;
        EXPECT_EQ(m_tree.Read(out + "/a.txt"), row.holds);
        EXPECT_EQ(m_tree.Read(out + "/b.txt"), row.holds);
    }
}

// `tar cf x.tar .` stores "./" and "./a.txt": "./" is the folder extracted
// into, which is there already, and everything comes out with no refusal.
TEST_F(Tar32Test, AnArchiveOfTheCurrentFolderComesOutWithoutARefusal)
{
    ASSERT_NO_FATAL_FAILURE(zqarctest::WriteTarOfTheCurrentFolder(m_tree.Host("here"), m_tree.Host("dot.tar")));
    const auto result = m_tar.Run("-xvf " + Path("dot.tar") + " -o " + Folder("out"));
    EXPECT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(result.output.find("安全でない"), std::string::npos) << result.output;
    EXPECT_EQ(m_tree.Read("out/a.txt"), "a");
    EXPECT_EQ(m_tree.Read("out/sub/b.txt"), "b");
    // A file stored as "." would take the destination's place: refused.
    Write(m_tree.Host("dotfile.tar"), [](struct archive* w) { archive_write_set_format_pax_restricted(w); },
          {{"./", "", AE_IFDIR, "", 1500000000, 0755}, {".", "not a folder"}, {"./c.txt", "c"}});
    const auto refused = m_tar.Run("-xvf " + Path("dotfile.tar") + " -o " + Folder("out2"));
    EXPECT_EQ(refused.code, kArchiverErrorUnsafeName) << refused.output;
    EXPECT_EQ(refused.output, ". ... 安全でない名前のため展開しません\nc.txt ... 展開\n");
    EXPECT_EQ(m_tree.Read("out2/c.txt"), "c");
}

// 3,000 members, then a link and a name that leads out: the command's
// 64 KB buffer keeps both refusals, whole lines only and no character cut,
// and says how many lines it left out; the library gives the whole output.
TEST_F(Tar32Test, AnOutputLongerThanTheBufferKeepsEveryRefusalAndGivesItAllWhole)
{
    std::vector<TestEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.emplace_back("ファイル-" + std::to_string(i) + ".txt", "x");
    entries.emplace_back("link", "", AE_IFLNK, "/etc/passwd");
    entries.emplace_back("../zz_escape.txt", "out");
    Write(m_tree.Host("many.tar"), [](struct archive* w) { archive_write_set_format_pax_restricted(w); }, entries);
    const auto result = m_tar.Run("-xvf " + Path("many.tar") + " -o " + Folder("out"));
    EXPECT_EQ(result.code, kArchiverErrorUnsafeName);
    const std::string& shortened = result.output;
    EXPECT_TRUE(plat::IsValidUtf8(shortened));
    EXPECT_LT(shortened.size(), 0x10000u);
    EXPECT_TRUE(shortened.starts_with("link ... シンボリックリンクのため展開しません\n"
                                      "../zz_escape.txt ... 安全でない名前のため展開しません\n"))
        << shortened.substr(0, 300);
    EXPECT_TRUE(shortened.ends_with(" 行は省略しました\n")) << shortened.substr(shortened.size() - 200);
    EXPECT_NE(shortened.find("ファイル-0.txt ... 展開\n"), std::string::npos);

    std::string whole(static_cast<std::size_t>(m_tar.Entries().getOutputEx(nullptr, 0)) + 1, '\0');
    ASSERT_EQ(m_tar.Entries().getOutputEx(whole.data(), static_cast<std::uint32_t>(whole.size())),
              static_cast<std::int32_t>(whole.size() - 1));
    whole.pop_back();
    for (int i = 0; i < 3000; i += 999)
        EXPECT_NE(whole.find("ファイル-" + std::to_string(i) + ".txt ... 展開\n"), std::string::npos) << i;
    EXPECT_TRUE(whole.ends_with("link ... シンボリックリンクのため展開しません\n"
                                "../zz_escape.txt ... 安全でない名前のため展開しません\n"));
    EXPECT_FALSE(m_tree.Exists("zz_escape.txt"));
}
