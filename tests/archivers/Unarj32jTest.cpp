// UNARJ32J: ARJ extraction through the arj program, on archives made by
// arj itself and built here byte by byte.

#include "platform/ProcessRun.h"
#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/support/ZQTempTree.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using zqarctest::Crc32;

using zqarctest::PutLe;

// Builds one ARJ header followed by its stored data: a basic block of fixed fields, then the name
// with two NULs after it, with the block's size in front and its CRC-32 behind. For the name
// plain.txt the fields take 30 bytes, so the block is 30 + 9 + 2 = 41 bytes and the whole header
// is 2 + 2 + 41 + 4 + 2 = 51 bytes before the data.
std::string Header(unsigned type, const std::string& name, const std::string& data)
{
    std::string basic;
    basic += '\x1E';  // 30 bytes before the name
    basic += "\x0B\x01\x02\x10";
    basic += '\0';  // stored
    basic += static_cast<char>(type);
    basic += '\0';
    PutLe(basic, 0x51386000, 4);
    // Packed and original sizes are equal because the data are stored as they are, not compressed.
    PutLe(basic, static_cast<std::uint32_t>(data.size()), 4);
    PutLe(basic, static_cast<std::uint32_t>(data.size()), 4);
    // CRC-32 of the data as held; the damaged-archive test changes one data byte so that this
    // value no longer matches.
    PutLe(basic, Crc32(data), 4);
    PutLe(basic, 0, 2);
    PutLe(basic, 0x1A4, 2);
    basic += std::string(2, '\0');
    basic += name + std::string(1, '\0') + std::string(1, '\0');
    std::string header = "\x60\xEA";
    // The size field counts only the basic block, not the marker in front of it or the CRC and
    // zero field after it.
    PutLe(header, static_cast<std::uint32_t>(basic.size()), 2);
    header += basic;
    PutLe(header, Crc32(basic), 4);
    PutLe(header, 0, 2);
    return header + data;
}

// Joins a first header of type 2 with no data, one type 0 header per file in the given order, and
// a closing marker whose size field is zero.
std::string HandMadeArj(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string arj = Header(2, "made.arj", "");
    for (const auto& [name, data] : files)
        arj += Header(0, name, data);
    return arj + "\x60\xEA" + std::string(2, '\0');
}

class Unarj32jTest : public ::testing::Test {
protected:
    ArchiverModule m_arj {"UNARJ32J"};
    ZQTempTree m_tree;

    // Program-side path for a file in the temporary tree; Folder adds the trailing backslash that
    // the destination argument carries.
    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }
    std::string Folder(const std::string& relative) const { return Path(relative) + "\\"; }

    // Runs arj from the src folder, so members are stored under the relative names given, such as
    // dir/a.txt.
    void MakeWithArj(const std::string& archive, const std::vector<std::string>& files)
    {
        std::vector<std::string> argv = {"arj", "a", "-y", m_tree.Host(archive)};
        argv.insert(argv.end(), files.begin(), files.end());
        // The working folder is process-wide, so it is put back before the exit code is checked; a
        // nonzero exit then still leaves it as it was.
        const fs::path kept = fs::current_path();
        fs::current_path(m_tree.Host("src"));
        std::string output;
        // Starts at 1, so an exit code that is never filled in counts as a failure.
        plat::DWORD exit = 1;
        ASSERT_TRUE(plat::RunProcess(argv, 4096, &output, &exit));
        fs::current_path(kept);
        ASSERT_EQ(exit, 0u) << output;
    }
};

}  // namespace

TEST_F(Unarj32jTest, ExtractsArchivesMadeByArjAndUpdatesOnlyOlderFiles)
{
    m_tree.Add("src/dir/a.txt", zqarctest::TextLike(40000));
    m_tree.Add("src/日本語.txt", "名前");
    MakeWithArj("made.arj", {"dir/a.txt", "日本語.txt"});
    // Check accepts the archive made by arj and refuses a plain text file.
    EXPECT_TRUE(m_arj.Check(Path("made.arj")));
    EXPECT_FALSE(m_arj.Check(Path("src/dir/a.txt")));
    const auto result = m_arj.Run("x  " + Path("made.arj") + " " + Folder("out"));
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(m_tree.Read("out/dir/a.txt"), m_tree.Read("src/dir/a.txt"));
    EXPECT_EQ(m_tree.Read("out/日本語.txt"), "名前");

    // The extracted file is overwritten and dated an hour ahead, so -u must leave it alone while a
    // plain x replaces it again.
    m_tree.Add("out/日本語.txt", "newer");
    fs::last_write_time(m_tree.Host("out/日本語.txt"), fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_EQ(m_arj.Run("x -u " + Path("made.arj") + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/日本語.txt"), "newer");
    EXPECT_EQ(m_arj.Run("x  " + Path("made.arj") + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/日本語.txt"), "名前");
}

TEST_F(Unarj32jTest, HostileArchivesAreRefusedWholeAndDamagedDataIsNotKept)
{
    // A well-formed hand-built archive is extracted first, so the refusals below come from the
    // names alone and not from the format.
    m_tree.Add("built.arj", HandMadeArj({{"plain.txt", "plain"}}));
    ASSERT_EQ(m_arj.Run("x " + Path("built.arj") + " " + Folder("built")).code, 0);
    EXPECT_EQ(m_tree.Read("built/plain.txt"), "plain");

    // A parent-folder step, an absolute host path and a drive-relative name; each follows a
    // harmless member.
    for (const std::string& name : {std::string("../escaped.txt"), m_tree.Host("escaped.txt"), std::string("C:escaped.txt")}) {
        SCOPED_TRACE(name);
        m_tree.Add("evil.arj", HandMadeArj({{"fine.txt", "fine"}, {name, "x"}}));
        EXPECT_EQ(m_arj.Run("x " + Path("evil.arj") + " " + Folder("out")).code, kArchiverErrorUnsafeName);
        EXPECT_FALSE(m_tree.Exists("escaped.txt"));
        // fine.txt is absent too, so the whole archive is refused before any member is written.
        EXPECT_FALSE(m_tree.Exists("out/fine.txt"));
    }

    std::string damaged = HandMadeArj({{"a.txt", "some data"}});
    // One data byte changes, so the stored CRC-32 no longer matches, and the partly written file
    // must not remain.
    damaged[damaged.find("some data")] = 'S';
    m_tree.Add("damaged.arj", damaged);
    EXPECT_NE(m_arj.Run("x " + Path("damaged.arj") + " " + Folder("bad")).code, 0);
    EXPECT_FALSE(m_tree.Exists("bad/a.txt"));
    // The e line names only the archive and ends with kArchiverErrorCommand.
    EXPECT_EQ(m_arj.Run("e " + Path("built.arj")).code, kArchiverErrorCommand);
}
