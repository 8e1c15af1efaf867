/*
 * Tests the file helpers in ZQFileUtil against real temporary trees reached through drive T:.
 * DriveT bundles a ZQTempTree with a ZQScopedDrives mapping, can declare the drive as another file
 * system such as FAT32, and lists its top folder so a test can see every name left behind. Most
 * tests are tables of rows, and each row builds its own drive so one row's files never reach the
 * next. Failures are checked through the platform's last-error value, and plat::InjectFault forces
 * one directory creation to fail.
 */
#include "common/ZQFileUtil.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A temporary tree reached as drive T: (optionally declared as another
/// file system).
class DriveT {
public:
    // A non-empty file system name is appended to the mapped root after a colon; an empty name
    // leaves the root unchanged.
    explicit DriveT(std::initializer_list<std::string> paths, const std::string& fileSystem = {})
        : m_tree(paths), m_drives({{'T', m_tree.Root() + (fileSystem.empty() ? "" : ":" + fileSystem)}})
    {
    }
    ZQTempTree& Tree() { return m_tree; }
    /// The names in the tree's top folder, sorted.
    std::vector<std::string> TopNames() const
    {
        std::vector<std::string> names;
        // directory_iterator yields names in no fixed order, so they are sorted before any
        // comparison.
        for (const auto& entry : fs::directory_iterator(m_tree.Root()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST(ZQFileUtilTest, MakeUniqueFileNameFindsTheFirstFreeNumber)
{
    struct Row {
        std::initializer_list<std::string> existing;
        const char* path;
        const char* unique;
    };
    // A trailing "(n)" is stripped from the stem before the search, so x(5).txt gives x.txt when
    // that name is free, and dir(1) gives dir. Numbers start at 2 and only the last extension is
    // kept apart, so a.tar.gz becomes a.tar(2).gz. An empty "()" is stripped like a number, but a
    // stem that is only a number is kept whole.
    const Row rows[] = {
        {{}, "T:\\x.txt", "T:\\x.txt"},
        {{"x.txt"}, "T:\\x.txt", "T:\\x(2).txt"},
        {{"x.txt", "x(2).txt"}, "T:\\x(2).txt", "T:\\x(3).txt"},
        {{}, "T:\\x(5).txt", "T:\\x.txt"},
        {{"x.txt"}, "T:\\x().txt", "T:\\x(2).txt"},
        {{"README"}, "T:\\README", "T:\\README(2)"},
        {{"a.tar.gz"}, "T:\\a.tar.gz", "T:\\a.tar(2).gz"},
        {{"dir(1)/"}, "T:\\dir(1)", "T:\\dir"},
        // A name that is only a number keeps it.
        {{}, "T:\\(2).txt", "T:\\(2).txt"},
        {{"(2).txt"}, "T:\\(2).txt", "T:\\(2)(2).txt"},
        {{"sub/x.txt", "sub/x(2).txt"}, "T:\\sub\\x.txt", "T:\\sub\\x(3).txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        DriveT drive(row.existing);
        ZQPath unique;
        // The drive lives only for this iteration, so earlier rows leave nothing behind.
        ASSERT_TRUE(MakeUniqueFileName(ZQPath(row.path), unique));
        EXPECT_EQ(unique.GetText(), row.unique);
    }
}

// A name that cannot grow by a number stops the search at once, with the
// reason, instead of trying every number; a cancel stops it too.
TEST(ZQFileUtilTest, MakeUniqueFileNameStopsWhenTheNameCannotGrowOrIsCancelled)
{
    struct Row {
        const char* what;
        std::string stem;              // "<stem>.txt" exists
        std::vector<std::string> taken;  // numbers taken besides
        const char* unique;            // the free name's number, or null when none can be made
        int tries;                     // how often the search may ask for a cancel, at most
    };
    // With 248 n's the name is 252 bytes, and "(2)" brings it to 255, which still fits; 249 n's
    // would need 256. In the last row (2) to (9) are taken, and "(10)" adds four bytes to 256, so
    // the search must stop there instead of trying further numbers.
    const Row rows[] = {
        {"252 bytes: (2) fits", std::string(248, 'n'), {}, "(2)", 2},
        {"253 bytes: (2) does not fit", std::string(249, 'n'), {}, nullptr, 2},
        {"255 bytes: nothing longer fits", std::string(251, 'n'), {}, nullptr, 2},
        {"(9) fits, (10) does not", std::string(248, 'n'), {"(2)", "(3)", "(4)", "(5)", "(6)", "(7)", "(8)", "(9)"},
         nullptr, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DriveT drive({row.stem + ".txt"});
        for (const std::string& number : row.taken)
            drive.Tree().Add(row.stem + number + ".txt");
        int tries = 0;
        ZQPath unique;
        // The callback cancels only after 1000 calls, so here it just counts tries; each row's
        // bound shows the search gave up early.
        const bool made = MakeUniqueFileName(ZQPath("T:\\" + row.stem + ".txt"), unique, [&] { return ++tries > 1000; });
        ASSERT_EQ(made, row.unique != nullptr);
        if (made)
            EXPECT_EQ(unique.GetText(), "T:\\" + row.stem + row.unique + ".txt");
        else
            EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILENAME_EXCED_RANGE);
        EXPECT_LE(tries, row.tries);
    }
    // A cancel is seen before the next try.
    DriveT drive({"x.txt", "x(2).txt", "x(3).txt", "x(4).txt"});
    int asked = 0;
    ZQPath unique;
    // x through x(4) are taken, so the search would go on to x(5). Cancelling on the third ask
    // must stop it with ERROR_CANCELLED and no fourth ask.
    EXPECT_FALSE(MakeUniqueFileName(ZQPath("T:\\x.txt"), unique, [&] { return ++asked == 3; }));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_CANCELLED);
    EXPECT_EQ(asked, 3);
}

TEST(ZQFileUtilTest, CreateDirectoryTreeMakesEveryLevelOrFails)
{
    // A tree that cannot be made says why, as a plat call does: a file in
    // the way is a name that exists already.
    struct Row {
        const char* path;
        bool result;
        const char* mustBeDirectory;
        plat::DWORD error;
    };
    // Trailing and doubled backslashes are accepted. A file named file blocks both itself and any
    // path below it with ERROR_ALREADY_EXISTS, and an empty path gives ERROR_PATH_NOT_FOUND.
    const Row rows[] = {
        {"T:\\have", true, "have", 0},
        {"T:\\have\\a\\b\\c", true, "have/a/b/c", 0},
        {"T:\\new\\x\\", true, "new/x", 0},
        {"T:\\d\\\\e", true, "d/e", 0},
        {"T:\\file\\below", false, nullptr, plat::ERROR_ALREADY_EXISTS},
        {"T:\\file", false, nullptr, plat::ERROR_ALREADY_EXISTS},
        {"", false, nullptr, plat::ERROR_PATH_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        DriveT drive({"have/", "file"});
        // Clearing the last error first ensures the later check sees a value this call set.
        plat::SetLastError(0);
        EXPECT_EQ(CreateDirectoryTree(row.path), row.result);
        if (row.mustBeDirectory) {
            EXPECT_TRUE(fs::is_directory(drive.Tree().Host(row.mustBeDirectory)));
        }
        if (row.error != 0) {
            EXPECT_EQ(plat::GetLastError(), row.error);
        }
    }
    DriveT drive({});
    // The fault makes creating the level named locked fail with access denied. The level above it
    // has already been made and stays, as the checks after ClearFaults show.
    plat::InjectFault("CreateDirectory", plat::ERROR_ACCESS_DENIED, "locked");
    plat::SetLastError(0);
    EXPECT_FALSE(CreateDirectoryTree("T:\\open\\locked\\deeper"));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
    // Faults are cleared so that later tests run without them.
    plat::ClearFaults();
    EXPECT_TRUE(fs::is_directory(drive.Tree().Host("open")));
    EXPECT_FALSE(drive.Tree().Exists("open/locked"));
}

TEST(ZQFileUtilTest, RenameViaTempNameRenamesOnce)
{
    struct Row {
        const char* fileSystem;
        std::initializer_list<std::string> existing;
        const char* from;
        const char* to;
        bool result;
        std::vector<std::string> namesAfter;
    };
    // A case-only rename succeeds on both the plain and the FAT32 drive, and renaming onto an
    // existing b.txt fails with both files kept. TopNames shows that exactly the expected names
    // remain, with no temporary name left over.
    const Row rows[] = {
        {"", {"a.txt"}, "T:\\a.txt", "T:\\b.txt", true, {"b.txt"}},
        {"", {"a.txt", "b.txt"}, "T:\\a.txt", "T:\\b.txt", false, {"a.txt", "b.txt"}},
        {"", {"a.txt"}, "T:\\a.txt", "T:\\A.TXT", true, {"A.TXT"}},
        {"FAT32", {"a.txt"}, "T:\\a.txt", "T:\\A.txt", true, {"A.txt"}},
        {"FAT32", {"a.txt"}, "T:\\a.txt", "T:\\c.txt", true, {"c.txt"}},
        // The last step fails (the new name is taken): the file keeps its
        // old name, and no intermediate or reserved name is left behind.
        {"FAT32", {"a.txt", "A.txt"}, "T:\\a.txt", "T:\\A.txt", false, {"A.txt", "a.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " -> " + row.to + " on " + row.fileSystem);
        DriveT drive(row.existing, row.fileSystem);
        // Gives a.txt known contents, so reading them back proves the data moved with the name.
        drive.Tree().Add("a.txt", "payload");
        EXPECT_EQ(RenameViaTempName(row.from, row.to), row.result);
        EXPECT_EQ(drive.TopNames(), row.namesAfter);
        // On success the payload is read from the target name with its three-character "T:\"
        // prefix removed; on failure it is read from a.txt.
        const std::string holder = row.result ? std::string(row.to).substr(3) : "a.txt";
        EXPECT_EQ(drive.Tree().Read(holder), "payload");
    }
}

TEST(ZQFileUtilTest, ComputeDirectorySizeNeverFollowsLinks)
{
    ZQTempTree outside({});
    outside.Add("big.bin", std::string(100000, 'x'));
    DriveT drive({});
    ZQTempTree& tree = drive.Tree();
    tree.Add("top/a.bin", std::string(10, 'a'));
    tree.Add("top/sub/b.bin", std::string(5000, 'b'));
    tree.Add("top/sub/deeper/empty.bin");
    // Three links are added: one loops back to top, one points to a folder outside the drive, and
    // one to a 100,000-byte file outside. None of them is followed, so only a.bin's 10 bytes and
    // b.bin's 5000 count.
    fs::create_directory_symlink(tree.Host("top"), tree.Host("top/sub/loop"));
    fs::create_directory_symlink(outside.Root(), tree.Host("top/outside"));
    fs::create_symlink(outside.Host("big.bin"), tree.Host("top/big-link.bin"));

    const ZQDirectorySize size = ComputeDirectorySize("T:\\top");
    ASSERT_GT(size.clusterSize, 0u);
    const std::uint64_t cluster = size.clusterSize;
    EXPECT_EQ(size.totalBytes, 5010u);
    // Each non-empty file is rounded up to whole clusters and the empty file adds nothing; with
    // 4096-byte clusters that is (1 + 2) × 4096 = 12,288.
    EXPECT_EQ(size.allocatedBytes, ((10 + cluster - 1) / cluster + (5000 + cluster - 1) / cluster) * cluster);

    const ZQDirectorySize file = ComputeDirectorySize("T:\\top\\sub\\b.bin");
    EXPECT_EQ(file.totalBytes, 5000u);
    // A folder link passed directly counts as 0 bytes, not as its target's 100,000.
    EXPECT_EQ(ComputeDirectorySize("T:\\top\\outside").totalBytes, 0u);
}

TEST(ZQFileUtilTest, ComputeDirectorySizeUsesFourKilobyteClustersOnFat32)
{
    DriveT drive({}, "FAT32");
    drive.Tree().Add("d/one.bin", "1");
    drive.Tree().Add("d/two.bin", std::string(4097, '2'));
    // On FAT32 the cluster size is fixed at 4096: the 1-byte file takes one cluster and the
    // 4097-byte file takes two, giving 3 × 4096.
    const ZQDirectorySize size = ComputeDirectorySize("T:\\d");
    EXPECT_EQ(size.clusterSize, 4096u);
    EXPECT_EQ(size.totalBytes, 4098u);
    EXPECT_EQ(size.allocatedBytes, 3u * 4096u);
}

TEST(ZQFileUtilTest, RemoveTreeQuietlyRemovesLinksNotTheirTargets)
{
    ZQTempTree outside({"keep/inner.txt", "keep.txt"});
    DriveT drive({});
    ZQTempTree& tree = drive.Tree();
    tree.Add("gone/a/b/c.txt", "c");
    tree.Add("gone/readonly.txt", "r");
    // A read-only file inside the tree must not stop its removal.
    plat::SetFileAttributes("T:\\gone\\readonly.txt", plat::FILE_ATTRIBUTE_READONLY);
    fs::create_directory_symlink(outside.Host("keep"), tree.Host("gone/a/dirlink"));
    fs::create_symlink(outside.Host("keep.txt"), tree.Host("gone/filelink"));
    // dirlink and filelink point outside the tree, and loop points back at gone. Removing these
    // links, rather than descending into them, keeps the outside files and stops the loop from
    // recursing.
    fs::create_directory_symlink(tree.Host("gone"), tree.Host("gone/a/loop"));
    tree.Add("stays.txt", "s");

    RemoveTreeQuietly("T:\\gone");
    EXPECT_FALSE(tree.Exists("gone"));
    EXPECT_TRUE(tree.Exists("stays.txt"));
    EXPECT_TRUE(outside.Exists("keep/inner.txt"));
    EXPECT_TRUE(outside.Exists("keep.txt"));

    // A link given itself is removed as a link.
    fs::create_directory_symlink(outside.Host("keep"), tree.Host("toplink"));
    RemoveTreeQuietly("T:\\toplink");
    EXPECT_FALSE(tree.Exists("toplink"));
    EXPECT_TRUE(outside.Exists("keep/inner.txt"));
    // A missing path is passed as well; no result is checked for it.
    RemoveTreeQuietly("T:\\missing");
}

TEST(ZQFileUtilTest, GetFileSize64AndGetModuleDir)
{
    DriveT drive({});
    drive.Tree().Add("five.bin", "12345");
    EXPECT_EQ(GetFileSize64("T:\\five.bin"), 5u);
    // A missing file reads as size 0, the same as an empty file.
    EXPECT_EQ(GetFileSize64("T:\\missing.bin"), 0u);

    // On Linux, /proc/self/exe links to the running test binary; its folder, converted to drive
    // form, must equal GetModuleDir, which has no trailing backslash.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(GetModuleDir().GetText(), plat::FromHost(exe.parent_path().string()));
    EXPECT_FALSE(GetModuleDir().HasTrailingBackslash());
}

TEST(ZQFileUtilTest, IsExecutableFileByExtensionOrContents)
{
    DriveT drive({"tool.exe", "RUN.Bat", "x.cmd", "old.com", "notes.txt"});
    drive.Tree().Add("script", "#!/bin/sh\necho\n");
    drive.Tree().Add("program", std::string("\x7f" "ELF\x02\x01", 6));
    drive.Tree().Add("elf.txt", std::string("\x7f" "ELF", 4));
    struct Row {
        const char* path;
        bool executable;
    };
    // Known extensions count in any letter case, even when the file does not exist. A file without
    // one counts by its first bytes: a #! line or the ELF magic number. elf.txt counts because of
    // its 4-byte ELF header alone, and a missing file without an extension does not count.
    const Row rows[] = {
        {"T:\\tool.exe", true},
        {"T:\\RUN.Bat", true},
        {"T:\\x.cmd", true},
        {"T:\\old.com", true},
        {"T:\\missing.exe", true},
        {"T:\\script", true},
        {"T:\\program", true},
        {"T:\\elf.txt", true},
        {"T:\\notes.txt", false},
        {"T:\\missing", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(IsExecutableFile(row.path), row.executable);
    }
}

TEST(ZQFileUtilTest, SplitCommandLineSeparatesProgramAndArguments)
{
    struct Row {
        const char* line;
        bool result;
        const char* program;
        const char* arguments;
    };
    // The program is the first word, or a quoted span kept with its quotes. Leading blanks and
    // tabs are skipped, trailing ones are dropped, and spacing inside the arguments is kept. An
    // argument may follow a closing quote directly. An unclosed quote returns false and leaves the
    // rest as the program, and empty input succeeds with both outputs empty.
    const Row rows[] = {
        {"notepad.exe a.txt", true, "notepad.exe", "a.txt"},
        {"  prog   -x  y  ", true, "prog", "-x  y"},
        {"prog", true, "prog", ""},
        {"\"C:\\Program Files\\ed.exe\" -n \"a b.txt\"", true, "\"C:\\Program Files\\ed.exe\"",
         "-n \"a b.txt\""},
        {"\"C:\\a b\\p.exe\"-x", true, "\"C:\\a b\\p.exe\"", "-x"},
        {"\"C:\\a b\\p.exe", false, "\"C:\\a b\\p.exe", ""},
        {"\t\"x\"\t", true, "\"x\"", ""},
        {"", true, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Both outputs start as "old" to show that every call overwrites them, even with empty
        // text.
        std::string program = "old";
        std::string arguments = "old";
        EXPECT_EQ(SplitCommandLine(row.line, program, arguments), row.result);
        EXPECT_EQ(program, row.program);
        EXPECT_EQ(arguments, row.arguments);
    }
}

TEST(ZQFileUtilTest, ResolveFinalPathFollowsLinksAndReportsWhatIsMissing)
{
    DriveT drive({"data/a.txt"});
    fs::create_directory_symlink(drive.Tree().Host("data"), drive.Tree().Host("link"));
    std::string resolved = "unchanged";
    // A result of 0 means success, and the link folder in the path is replaced by the folder it
    // points to.
    EXPECT_EQ(ResolveFinalPath("T:\\link\\a.txt", resolved), 0u);
    EXPECT_EQ(resolved, "T:\\data\\a.txt");
    EXPECT_EQ(ResolveFinalPath("T:\\data", resolved), 0u);
    EXPECT_EQ(resolved, "T:\\data");

    resolved = "unchanged";
    // A missing last part or a missing folder above it both give ERROR_FILE_NOT_FOUND, and an
    // unmapped drive gives some nonzero error. After each of these failures the output keeps its
    // earlier text.
    EXPECT_EQ(ResolveFinalPath("T:\\data\\gone.txt", resolved), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ResolveFinalPath("T:\\gone\\a.txt", resolved), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_NE(ResolveFinalPath("Q:\\unmapped", resolved), 0u);
    EXPECT_EQ(resolved, "unchanged");
}

}  // namespace
