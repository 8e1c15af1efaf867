#include "platform/VolumeApi.h"

#include "platform/LastError.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Esc(unsigned char c)
{
    const unsigned code = 0xF000 + c;
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// Runs a test inside a host folder and goes back after.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCurrentDir() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// Sets ZQY_DRIVES to a raw text for one test.
class RawDrives {
public:
    explicit RawDrives(const std::string& spec) : m_restore({})
    {
        ::setenv("ZQY_DRIVES", spec.c_str(), 1);
        plat::ReloadDriveTable();
    }

private:
    ZQScopedDrives m_restore;
};

class PathMappingTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{std::string("sub/"), std::string("inner/")}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}, {'U', m_tree.Host("inner")}}};
};

TEST_F(PathMappingTest, ProgramPathsToHost)
{
    const std::string root = m_tree.Root();
    struct Row {
        std::string path;
        std::string host;
    };
    const Row rows[] = {
        {"T:\\", root},
        {"t:\\a\\b", root + "/a/b"},
        {"T:\\a/b", root + "/a/b"},
        {"T:\\a\\\\b", root + "/a/b"},
        {"T:\\a\\.\\b\\..\\c", root + "/a/c"},
        {"T:\\..\\..\\etc", root + "/etc"},
        {"T:\\dir\\", root + "/dir/"},
        {"T:\\a" + Esc('*') + Esc(0xFF), root + "/a*\xFF"},
        {"U:\\f", root + "/inner/f"},
        {"C:\\", "/"},
        {"C:\\usr\\bin", "/usr/bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plat::ToHost(row.path), row.host);
    }
}

TEST_F(PathMappingTest, PathsWithoutRootHangFromTheCurrentDirectory)
{
    const std::string root = m_tree.Root();
    ScopedCurrentDir cwd(m_tree.Host("sub"));
    struct Row {
        std::string path;
        std::string host;
    };
    const Row rows[] = {
        {"x", root + "/sub/x"},
        {"..\\y", root + "/y"},
        {".", root + "/sub"},
        {"T:x", root + "/sub/x"},
        {"T:", root + "/sub"},
        {"\\z", root + "/z"},
        // another drive's current directory is its root
        {"C:x", "/x"},
        {"U:f", root + "/inner/f"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plat::ToHost(row.path), row.host);
    }
}

TEST_F(PathMappingTest, PathsThatCannotBeMapped)
{
    struct Row {
        std::string path;
        plat::DWORD error;
    };
    const Row rows[] = {
        {"", plat::ERROR_PATH_NOT_FOUND},
        {"Q:\\x", plat::ERROR_PATH_NOT_FOUND},
        {std::string("T:\\a\0\\..\\..\\b", 13), plat::ERROR_INVALID_NAME},
        {"\\\\nosuchserver\\share\\x", plat::ERROR_BAD_NETPATH},
        {"\\\\nosuchserver", plat::ERROR_BAD_NETPATH},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.path));
        plat::SetLastError(0);
        EXPECT_EQ(plat::ToHost(row.path), "");
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
}

TEST_F(PathMappingTest, HostPathsToProgram)
{
    const std::string root = m_tree.Root();
    ScopedCurrentDir cwd(m_tree.Host("sub"));
    struct Row {
        std::string host;
        std::string path;
    };
    const Row rows[] = {
        {root, "T:\\"},
        {root + "/", "T:\\"},
        {root + "/a/b", "T:\\a\\b"},
        {root + "/dir/", "T:\\dir\\"},
        {root + "/a/../b", "T:\\b"},
        {root + "/x*\xFF", "T:\\x" + Esc('*') + Esc(0xFF)},
        // the deepest lettered folder wins, by whole components
        {root + "/inner/f", "U:\\f"},
        {root + "/innerx", "T:\\innerx"},
        {"/", "C:\\"},
        {"/usr/bin", "C:\\usr\\bin"},
        {"x", "T:\\sub\\x"},
        {"../y", "T:\\y"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.host);
        const std::string path = plat::FromHost(row.host);
        EXPECT_EQ(path, row.path);
        EXPECT_EQ(plat::FromHost(plat::ToHost(path)), path);
    }
}

TEST(DriveSpecTest, BadEntriesAreIgnoredAndTheFirstOfALetterWins)
{
    RawDrives drives("D=/a;;x=relative;DD=/b;1=/c;E=;F=/f:FAT32;d=/dup;G/g;h=/h/");
    const plat::DWORD expected = (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7);
    EXPECT_EQ(plat::GetLogicalDrives(), expected);
    EXPECT_EQ(plat::ToHost("D:\\x"), "/a/x");
    EXPECT_EQ(plat::ToHost("H:\\"), "/h");
    EXPECT_EQ(plat::FileSystemFamily("F:\\"), "FAT");
}

}  // namespace
