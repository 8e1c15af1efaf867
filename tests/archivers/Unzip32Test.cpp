// UNZIP32 as the program uses it.

#include "platform/TimeApi.h"
#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/support/ZQTempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using zqarctest::TestEntry;

namespace {

// Writes a ZIP with libarchive at a host path; options, when given, goes to libarchive as an
// option string, like the header charset used below.
void Zip(const std::string& host, const std::vector<TestEntry>& entries, const char* options = nullptr)
{
    zqarctest::WriteWithLibarchive(host, [options](struct archive* writer) {
        archive_write_set_format_zip(writer);
        if (options != nullptr)
            archive_write_set_options(writer, options);
    }, entries);
}

std::int64_t WriteTime(const std::string& host)
{
    // If stat fails, the zeroed st makes the result 0; st_mtim gives whole seconds, the form the
    // module's listing is compared in.
    struct stat st {};
    ::stat(host.c_str(), &st);
    return st.st_mtim.tv_sec;
}

class Unzip32Test : public ::testing::Test {
protected:
    ArchiverModule m_zip {"UNZIP32"};
    ZQTempTree m_tree;

    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }
    std::string Folder(const std::string& relative) const { return Path(relative) + "\\"; }
};

}  // namespace

TEST_F(Unzip32Test, ListsAndExtractsZipsWithUtf8AndCp932NamesAndListsTheTimesItWrites)
{
    const std::string text = zqarctest::TextLike(30000);
    // The directory entry "dir/" must be listed as "dir", as the loop below accepts; plain.txt
    // carries its own modification time, which is checked after extraction.
    Zip(m_tree.Host("utf8.zip"), {{"dir/", "", AE_IFDIR, "", 1500000000, 0755}, {"dir/日本語.txt", text}, {"plain.txt", "p", AE_IFREG, "", 1600000123}});
    // hdrcharset=CP932 makes libarchive store this name in CP932, yet the listing must still
    // answer the UTF-8 string compared below.
    Zip(m_tree.Host("cp932.zip"), {{"表示/名前.txt", text}}, "hdrcharset=CP932");
    for (const char* archive : {"utf8.zip", "cp932.zip"}) {
        SCOPED_TRACE(archive);
        EXPECT_TRUE(m_zip.Check(Path(archive)));
        for (const auto& member : m_zip.List(Path(archive))) {
            EXPECT_TRUE(member.name == "dir" || member.name == "dir/日本語.txt" || member.name == "plain.txt" ||
                        member.name == "表示/名前.txt")
                << member.name;
        }
    }
    const auto result = m_zip.Run("-x -o " + Path("utf8.zip") + " " + Folder("out"));
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(m_tree.Read("out/dir/日本語.txt"), text);
    ASSERT_EQ(m_zip.Run("-x -o " + Path("cp932.zip") + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/表示/名前.txt"), text);

    // The time listed is the time the extracted file gets: both UTC seconds.
    ArchiveHandle archive = m_zip.Entries().openArchive(nullptr, Path("utf8.zip").c_str(), 0);
    ASSERT_NE(archive, nullptr);
    ArchiveMemberInfo info {};
    ASSERT_EQ(m_zip.Entries().findFirst(archive, "plain.txt", &info), 0);
    EXPECT_EQ(m_zip.Entries().getWriteTime(archive), WriteTime(m_tree.Host("out/plain.txt")));
    EXPECT_EQ(WriteTime(m_tree.Host("out/plain.txt")), 1600000123);
    // -1 is the answer when the member has no creation time.
    EXPECT_EQ(m_zip.Entries().getCreateTime(archive), -1);
    m_zip.Entries().closeArchive(archive);
}

TEST_F(Unzip32Test, UpdateKeepsNewerFilesAndOverwriteReplacesThem)
{
    Zip(m_tree.Host("a.zip"), {{"a.txt", "from the archive", AE_IFREG, "", 1500000000}});
    m_tree.Add("out/a.txt", "newer on disk");
    // The archive stamps a.txt at 1500000000, so a file touched now is newer. Update mode must
    // keep it, while -o below replaces it anyway.
    fs::last_write_time(m_tree.Host("out/a.txt"), fs::file_time_type::clock::now());
    EXPECT_EQ(m_zip.Run("-u --i " + Path("a.zip") + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/a.txt"), "newer on disk");
    EXPECT_EQ(m_zip.Run("-x -o " + Path("a.zip") + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/a.txt"), "from the archive");
    // The archive folder's line: names with slashes after the destination.
    Zip(m_tree.Host("b.zip"), {{"sub/b.txt", "b"}, {"c.txt", "c"}});
    // The doubled and trailing spaces are part of the line under test. The pattern after the
    // destination selects members, so c.txt stays out and sub/b.txt keeps its folder.
    EXPECT_EQ(m_zip.Run("-x -o  " + Path("b.zip") + " " + Folder("view") + " sub/*.* ").code, 0);
    EXPECT_EQ(m_tree.Read("view/sub/b.txt"), "b");
    EXPECT_FALSE(m_tree.Exists("view/c.txt"));
}

TEST_F(Unzip32Test, SelfExtractingZipsAreReadAfterTheirProgram)
{
    Zip(m_tree.Host("plain.zip"), {{"inside.txt", "inside"}});
    // Check, List and extraction must all find the ZIP after an "MZ" prefix of 5000 random bytes.
    m_tree.Add("sfx.exe", "MZ" + zqarctest::RandomBytes(5000, 4) + m_tree.Read("plain.zip"));
    EXPECT_TRUE(m_zip.Check(Path("sfx.exe")));
    EXPECT_EQ(m_zip.List(Path("sfx.exe")).size(), 1u);
    EXPECT_EQ(m_zip.Run("-x -o " + Path("sfx.exe") + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/inside.txt"), "inside");
    // An extracted plain text file must not pass the archive check.
    EXPECT_FALSE(m_zip.Check(Path("out/inside.txt")));
}

TEST_F(Unzip32Test, HostileZipsNeverWriteOutsideTheDestination)
{
    // victim lies outside out. The symlink member points at it, and the member after it tries to
    // write through that link.
    m_tree.Add("victim/");
    Zip(m_tree.Host("evil.zip"), {{"../escaped.txt", "x"},
                                  {m_tree.Host("escaped.txt"), "x"},
                                  {"link", "", AE_IFLNK, m_tree.Host("victim")},
                                  {"link/escaped.txt", "x"},
                                  {"fine.txt", "fine"}});
    const auto result = m_zip.Run("-x -o " + Path("evil.zip") + " " + Folder("out"));
    // Refusing a member makes the run answer this code, but fine.txt is still written.
    EXPECT_EQ(result.code, kArchiverErrorUnsafeName) << result.output;
    EXPECT_FALSE(m_tree.Exists("escaped.txt"));
    EXPECT_FALSE(m_tree.Exists("victim/escaped.txt"));
    EXPECT_FALSE(fs::is_symlink(m_tree.Host("out/link")));
    EXPECT_EQ(m_tree.Read("out/fine.txt"), "fine");
    // Listing is not filtered: all five members are reported, hostile ones included.
    EXPECT_EQ(m_zip.List(Path("evil.zip")).size(), 5u);

    // Only the first 60 bytes are kept, so the archive is cut short and extraction must fail.
    m_tree.Add("broken.zip", m_tree.Read("evil.zip").substr(0, 60));
    EXPECT_NE(m_zip.Run("-x -o " + Path("broken.zip") + " " + Folder("out2")).code, 0);
    // "-l" is not a command the module accepts.
    EXPECT_EQ(m_zip.Run("-l " + Path("evil.zip")).code, kArchiverErrorCommand);
}
