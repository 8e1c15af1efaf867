// CAB32 as the program uses it, on cabinets made by gcab and built here.

#include "platform/ProcessRun.h"
#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/support/ZQTempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using zqarctest::PutLe;

// One member for StoredCab; the tests set 0x01 for read-only and 0x02 for hidden on top of the
// default 0x20.
struct CabFile {
    std::string name;
    std::string data;
    std::uint16_t attributes = 0x20;
};

constexpr std::uint16_t kDate = (40 << 9) | (9 << 5) | 24;  // 2020-09-24
// Seconds are stored halved, so 28 here means 56 seconds.
constexpr std::uint16_t kTime = (12 << 11) | (34 << 5) | 28;  // 12:34:56

// An uncompressed cabinet: one folder, one data block, no checksums.
std::string StoredCab(const std::vector<CabFile>& files)
{
    // entries gets a 16-byte fixed record plus the NUL-ended name for each file. data gets all
    // contents back to back, each file's offset being the length of data before it.
    std::string entries;
    std::string data;
    for (const CabFile& file : files) {
        PutLe(entries, static_cast<std::uint32_t>(file.data.size()), 4);
        PutLe(entries, static_cast<std::uint32_t>(data.size()), 4);
        PutLe(entries, 0, 2);
        PutLe(entries, kDate, 2);
        PutLe(entries, kTime, 2);
        PutLe(entries, file.attributes, 2);
        entries += file.name + std::string(1, '\0');
        data += file.data;
    }
    // 36 bytes of cabinet header and 8 of the single folder record come before the file entries,
    // and the data block follows. For attr.cab, entries of 23 and 27 bytes put dataAt at 36 + 8 +
    // 50 = 94.
    const std::uint32_t headerSize = 36;
    const std::uint32_t folderSize = 8;
    const std::uint32_t dataAt = headerSize + folderSize + static_cast<std::uint32_t>(entries.size());
    std::string block;
    // The data block: a zero checksum, then its packed and unpacked sizes, equal since nothing is
    // compressed. Both are 16 bits, so the files together must stay under 65,536 bytes.
    PutLe(block, 0, 4);
    PutLe(block, static_cast<std::uint32_t>(data.size()), 2);
    PutLe(block, static_cast<std::uint32_t>(data.size()), 2);
    block += data;
    std::string cab = "MSCF";
    PutLe(cab, 0, 4);
    // Total cabinet size at offset 8, which the huge size row overwrites; attr.cab comes to 94 + 8
    // + 15 = 117 bytes.
    PutLe(cab, dataAt + static_cast<std::uint32_t>(block.size()), 4);
    PutLe(cab, 0, 4);
    // Offset of the first file entry, right after the header and the folder record.
    PutLe(cab, headerSize + folderSize, 4);
    PutLe(cab, 0, 4);
    cab += "\x03\x01";
    PutLe(cab, 1, 2);
    PutLe(cab, static_cast<std::uint32_t>(files.size()), 2);
    PutLe(cab, 0, 2);
    PutLe(cab, 0, 2);
    PutLe(cab, 0, 2);
    PutLe(cab, dataAt, 4);
    // One data block in the folder, and compression type 0 for none.
    PutLe(cab, 1, 2);
    PutLe(cab, 0, 2);
    return cab + entries + block;
}

class Cab32Test : public ::testing::Test {
protected:
    ArchiverModule m_cab {"CAB32"};
    ZQTempTree m_tree;

    // Path gives a tree file as the program names it; Folder adds a trailing backslash for use as
    // an output folder.
    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }
    std::string Folder(const std::string& relative) const { return Path(relative) + "\\"; }

    void Gcab(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {"gcab"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string output;
        // Starts nonzero, so the check below fails unless RunProcess reports 0.
        plat::DWORD exit = 1;
        const fs::path kept = fs::current_path();
        // gcab runs inside src so it stores names relative to it, as a.txt and sub/b.bin; the
        // former working folder is set back afterwards.
        fs::current_path(m_tree.Host("src"));
        ASSERT_TRUE(plat::RunProcess(argv, 4096, &output, &exit));
        fs::current_path(kept);
        ASSERT_EQ(exit, 0u) << output;
    }
};

}  // namespace

TEST_F(Cab32Test, ExtractsStoredAndMszipCabinetsAndOnesInsidePrograms)
{
    m_tree.Add("src/a.txt", zqarctest::TextLike(70000));
    m_tree.Add("src/sub/b.bin", zqarctest::RandomBytes(5000));
    Gcab({"-c", m_tree.Host("plain.cab"), "a.txt", "sub/b.bin"});
    Gcab({"-c", "-z", m_tree.Host("mszip.cab"), "a.txt", "sub/b.bin"});
    // A program file with the MSZIP cabinet placed after 20,000 other bytes and followed by a
    // trailer, which the library must still find and read.
    m_tree.Add("setup.exe", "MZ" + zqarctest::RandomBytes(20000, 8) + m_tree.Read("mszip.cab") + "trailer");
    for (const char* archive : {"plain.cab", "mszip.cab", "setup.exe"}) {
        SCOPED_TRACE(archive);
        EXPECT_TRUE(m_cab.Check(Path(archive)));
        std::vector<std::string> names;
        for (const auto& member : m_cab.List(Path(archive)))
            names.push_back(member.name);
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/b.bin"}));
        const std::string out = std::string("out-") + archive;
        // -x extracts the whole archive into the folder named after the archive path.
        const auto result = m_cab.Run("-x -i " + Path(archive) + " " + Folder(out));
        ASSERT_EQ(result.code, 0) << result.output;
        EXPECT_EQ(m_tree.Read(out + "/a.txt"), m_tree.Read("src/a.txt"));
        EXPECT_EQ(m_tree.Read(out + "/sub/b.bin"), m_tree.Read("src/sub/b.bin"));
    }
    // Plain text must be refused by Check.
    EXPECT_FALSE(m_cab.Check(Path("src/a.txt")));
    // The archive folder's line: one member into the extraction folder.
    EXPECT_EQ(m_cab.Run("-x -n -i  " + Path("mszip.cab") + " " + Folder("view") + " sub/b.bin ").code, 0);
    EXPECT_TRUE(m_tree.Exists("view/sub/b.bin"));
    EXPECT_FALSE(m_tree.Exists("view/a.txt"));
}

TEST_F(Cab32Test, ListsTheStoredAttributesAndTimesAndRestoresReadOnly)
{
    // ro.txt carries 0x01 | 0x20 = 0x21, which getAttribute must return unchanged.
    m_tree.Add("attr.cab", StoredCab({{"ro.txt", "read only", 0x01 | 0x20}, {"hidden.txt", "hidden", 0x02}}));
    ArchiveHandle archive = m_cab.Entries().openArchive(nullptr, Path("attr.cab").c_str(), 0);
    ASSERT_NE(archive, nullptr);
    ArchiveMemberInfo info {};
    ASSERT_EQ(m_cab.Entries().findFirst(archive, "*", &info), 0);
    EXPECT_EQ(m_cab.Entries().getAttribute(archive), 0x21);
    EXPECT_EQ(m_cab.Entries().getDate(archive), kDate);
    EXPECT_EQ(m_cab.Entries().getTime(archive), kTime);
    ASSERT_EQ(m_cab.Entries().findNext(archive, &info), 0);
    EXPECT_EQ(m_cab.Entries().getAttribute(archive), 0x02);
    m_cab.Entries().closeArchive(archive);

    ASSERT_EQ(m_cab.Run("-x -i " + Path("attr.cab") + " " + Folder("out")).code, 0);
    struct stat st {};
    ASSERT_EQ(::stat(m_tree.Host("out/ro.txt").c_str(), &st), 0);
    // 0222 covers the owner, group and other write bits. None may be set, so the read-only
    // attribute became host permissions.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(Cab32Test, HostileAndDamagedCabinetsNeverWriteOutside)
{
    // Names climbing with .., a whole host path and a drive-relative name, next to one plain
    // member; the listing still shows all four.
    m_tree.Add("evil.cab", StoredCab({{"..\\escaped.txt", "x"}, {m_tree.Host("escaped.txt"), "x"}, {"C:escaped.txt", "x"},
                                      {"fine.txt", "fine"}}));
    EXPECT_EQ(m_cab.List(Path("evil.cab")).size(), 4u);
    // Extraction reports the unsafe names, yet still writes fine.txt and nothing outside out.
    EXPECT_EQ(m_cab.Run("-x -i " + Path("evil.cab") + " " + Folder("out")).code, kArchiverErrorUnsafeName);
    EXPECT_FALSE(m_tree.Exists("escaped.txt"));
    EXPECT_EQ(m_tree.Read("out/fine.txt"), "fine");

    m_tree.Add("src/a.txt", zqarctest::TextLike(50000));
    Gcab({"-c", "-z", m_tree.Host("good.cab"), "a.txt"});
    std::string damaged = m_tree.Read("good.cab");
    // Flips 40 bytes in the middle of the compressed cabinet with XOR 0x5A.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    m_tree.Add("damaged.cab", damaged);
    EXPECT_NE(m_cab.Run("-x -i " + Path("damaged.cab") + " " + Folder("bad")).code, 0);
    // A member whose data fails must leave no file behind.
    EXPECT_FALSE(m_tree.Exists("bad/a.txt"));
    // 30 bytes is shorter than the 36-byte header, so Check must refuse it.
    m_tree.Add("cut.cab", m_tree.Read("good.cab").substr(0, 30));
    EXPECT_FALSE(m_cab.Check(Path("cut.cab")));
}

// A damaged cabinet the fuzzer made, on which the library asks to read
// from a file it does not have open.
TEST_F(Cab32Test, AMemberWhoseDataCannotBeOpenedIsAFailureNotACrash)
{
    // The length 249 is given because the bytes hold NULs, at which a bare string literal would
    // end.
    const std::string cabinet = std::string(
        "\x4D\x53\x43\x46\x00\x00\x00\x00\xF9\x00\x00\x00\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x00\x00\x00"
        "\x03\x01\x01\x00\x02\x00\x00\x00\x00\x00\x00\x00\x5C\x00\x00\x00\x03\x00\x00\x05\x01\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x90\x5D\x89\x7B\x20\x00\x61\x2E\x74\x78\x74\x00\x73\x11\x01\x00\x05\x00"
        "\x00\x00\x00\x00\x90\x5D\x89\x7B\x20\x00\x68\x6F\x6C\x65\x73\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xF8\xED\x00\xDD"
        "\x24\x75\xAD\x30\x00\x00\x80\x43\x4B\xED\xC1\x01\x01\x00\x00\x00\x80\x90\xFE\xAF\xEE\x08\x0A\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x80\x90\xFE\xAF\xEE\x08\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xF8\xED\x00\xDD"
        "\x24\x75\xAD\x30\x00\x00\x80\x43\x4B\x00\xED\x01\x00\x08\x03\xA0\x85\xD3\x77\xFD\xE3\x58\xC2\x13"
        "\x48\x00\x00\x00\x00\x00\x00\x00\x00",
        249);
    m_tree.Add("fuzzed.cab", cabinet);
    // Passes when Run returns a nonzero code rather than the process ending in a crash.
    EXPECT_NE(m_cab.Run("-x -i " + Path("fuzzed.cab") + " " + Folder("out")).code, 0);
}

namespace {

TEST_F(Cab32Test, ADamagedCabinetIsSaidToBeDamagedAndAnythingElseIsNoCabinet)
{
    const std::string good = StoredCab({{"a.txt", "alpha"}, {"b.txt", "bravo"}});
    std::string hugeSize = good;
    // Bytes 8 to 11 hold the cabinet's total size; this sets it to 0xFFFFFFF0, far past the file's
    // real length.
    hugeSize.replace(8, 4, std::string("\xF0\xFF\xFF\xFF", 4));
    struct Row {
        const char* name;
        std::string bytes;
        const char* says;
        int code;
    };
    // Short or oversized cabinets count as damaged with kArchiverErrorRead, while text and an
    // empty file are no cabinet at all. good.substr(0, 50) runs past the 44 bytes of header and
    // folder record, so it ends inside the entries.
    const Row rows[] = {
        {"cut in the header.cab", good.substr(0, 20), " ... 書庫が壊れています", kArchiverErrorRead},
        {"cut in the entries.cab", good.substr(0, 50), " ... 書庫が壊れています", kArchiverErrorRead},
        {"huge size.cab", hugeSize, " ... 書庫が壊れています", kArchiverErrorRead},
        {"text.cab", "just some text, long enough to hold a header", " ... CAB 書庫ではありません",
         kArchiverErrorNotArchive},
        {"empty.cab", "", " ... CAB 書庫ではありません", kArchiverErrorNotArchive},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_tree.Add(row.name, row.bytes);
        // The path is quoted here, and the output must name it followed by the row's message text.
        const ArchiverModule::Result result = m_cab.Run("-x -i \"" + Path(row.name) + "\" " + Folder("out"));
        EXPECT_EQ(result.code, row.code);
        EXPECT_NE(result.output.find(Path(row.name) + row.says), std::string::npos) << result.output;
    }
}

}  // namespace
