// UNRAR32: extraction of RAR archives, on archives built here byte by
// byte (RAR 4, files stored).

#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/support/ZQTempTree.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using zqarctest::Crc32;

using zqarctest::PutLe;

// A block: its CRC (the low 16 bits of the CRC-32 of the rest), then the rest.
std::string Block(const std::string& rest)
{
    // The CRC goes in front of rest, so each block built here is two bytes longer than rest; the
    // header sizes written below count those two bytes.
    std::string block;
    PutLe(block, Crc32(rest) & 0xFFFF, 2);
    return block + rest;
}

std::string StoredRar(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string rar = "Rar!\x1A\x07";
    // The zero is appended on its own because a std::string built from a literal stops at the
    // first NUL, so "\0" inside the literal would be dropped.
    rar += '\0';
    std::string main;
    main += '\x73';
    PutLe(main, 0, 2);   // flags
    // 13 is the whole main block: 2 CRC + 1 type + 2 flags + 2 size + the 2 and 4 zero bytes
    // below.
    PutLe(main, 13, 2);  // header size
    PutLe(main, 0, 2);
    PutLe(main, 0, 4);
    rar += Block(main);
    for (const auto& [name, data] : files) {
        std::string file;
        file += '\x74';
        PutLe(file, 0x8000, 2);
        // 32 is the fixed part of the file header (2+1+2+2+4+4+1+4+4+1+1+2+4), and the name
        // follows it, so the 5-byte "a.txt" gives 37.
        PutLe(file, static_cast<std::uint32_t>(32 + name.size()), 2);
        PutLe(file, static_cast<std::uint32_t>(data.size()), 4);  // packed
        PutLe(file, static_cast<std::uint32_t>(data.size()), 4);  // unpacked
        file += '\x02';                                         // Windows
        PutLe(file, Crc32(data), 4);
        PutLe(file, 0x51386000u, 4);  // 2020-09-24 12:00:00
        file += '\x14';             // version 2.0
        file += '\x30';             // stored
        PutLe(file, static_cast<std::uint32_t>(name.size()), 2);
        PutLe(file, 0x20, 4);
        file += name;
        // The member's bytes follow its header outside Block, so the header CRC does not cover
        // them.
        rar += Block(file) + data;
    }
    std::string end;
    end += '\x7B';
    PutLe(end, 0x4000, 2);
    // 7 is the whole end block: 2 CRC + 1 type + 2 flags + 2 size.
    PutLe(end, 7, 2);
    return rar + Block(end);
}

class Unrar32Test : public ::testing::Test {
protected:
    ArchiverModule m_rar {"UNRAR32"};
    ZQTempTree m_tree;

    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }
    std::string Folder(const std::string& relative) const { return Path(relative) + "\\"; }
};

}  // namespace

TEST_F(Unrar32Test, ExtractsStoredRarArchivesAndKeepsNewerFiles)
{
    m_tree.Add("a.rar", StoredRar({{"dir\\a.txt", "first"}, {"b.txt", "second"}}));
    EXPECT_TRUE(m_rar.Check(Path("a.rar")));
    EXPECT_FALSE(m_rar.Check(Path("a.rar") + "x"));
    // This copy is written now, so it is newer than the stamp the archive gives b.txt, and -u must
    // keep it.
    m_tree.Add("out/b.txt", "newer");
    const auto result = m_rar.Run("-x -u " + Path("a.rar") + " " + Folder("out"));
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(m_tree.Read("out/dir/a.txt"), "first");
    EXPECT_EQ(m_tree.Read("out/b.txt"), "newer");
}

TEST_F(Unrar32Test, HostileAndDamagedRarsAreRefused)
{
    m_tree.Add("evil.rar", StoredRar({{"..\\escaped.txt", "x"}, {"fine.txt", "fine"}}));
    // The unsafe member makes the run answer this code, yet the next member is still extracted.
    EXPECT_EQ(m_rar.Run("-x -u " + Path("evil.rar") + " " + Folder("out")).code, kArchiverErrorUnsafeName);
    EXPECT_FALSE(m_tree.Exists("escaped.txt"));
    EXPECT_EQ(m_tree.Read("out/fine.txt"), "fine");

    // A damaged member header (libarchive checks header CRCs; it does not
    // check the data CRC of stored RAR 4 members).
    std::string damaged = StoredRar({{"a.txt", "data"}});
    // find reaches the name inside the member header before anything else, so one changed letter
    // breaks that header's CRC.
    damaged[damaged.find("a.txt")] = 'A';
    m_tree.Add("damaged.rar", damaged);
    EXPECT_NE(m_rar.Run("-x -u " + Path("damaged.rar") + " " + Folder("bad")).code, 0);
    EXPECT_FALSE(m_tree.Exists("bad/a.txt"));
}
