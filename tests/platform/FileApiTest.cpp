#include "platform/FileApi.h"

#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace plat;
namespace fs = std::filesystem;

std::string Esc(unsigned char c)
{
    const unsigned code = 0xF000 + c;
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// Reads an extended attribute without following a link; any failure, including one longer than the
// 256-byte buffer, comes back as "(none)", so a missing attribute and an unreadable one look the
// same.
std::string Xattr(const std::string& hostPath, const char* name)
{
    char value[256];
    const ssize_t length = ::lgetxattr(hostPath.c_str(), name, value, sizeof value);
    return length < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(length));
}

// Permission bits of the entry itself (lstat, so a link is not followed), including setuid, setgid
// and sticky; a failed lstat is reported and gives 0.
mode_t Mode(const std::string& hostPath)
{
    struct stat st {};
    EXPECT_EQ(::lstat(hostPath.c_str(), &st), 0) << hostPath;
    return st.st_mode & 07777;
}

// Names directly in a host folder, dot files included, sorted so that two listings compare equal
// regardless of the order the directory returns them in; used to show that no temporary file was
// left behind.
std::vector<std::string> Names(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Last write time as plat reports it; a failed call is reported and leaves the uninitialized
// field.
FILETIME WriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    EXPECT_TRUE(GetFileAttributesEx(path, &data)) << path;
    return data.ftLastWriteTime;
}

// The tree holds a dot file as well as the files and folders the other fixture uses; m_tree must
// stay declared before m_drives, whose initializer reads its root.
class FileApiTest : public ::testing::Test {
protected:
    // Clears faults injected with InjectFault, so that a test stopped by a failed ASSERT does not
    // leave a fault active for the next test.
    ~FileApiTest() override { ClearFaults(); }

    ZQTempTree m_tree{{"file.txt", "folder/", "folder/inner.txt", ".dotfile", "empty/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(FileApiTest, AttributesRoundTripThroughModeAndStore)
{
    // Rows run in order on the same entries, so each starts from the state the row above left: the
    // second file.txt row shows that clearing read-only gives the owner write bit back. The stored
    // value is the other bits in hex, such as 0x2 | 0x4 | 0x20 = "0x26", while read-only alone is
    // kept only in the mode.
    const struct {
        const char* path;
        DWORD set;
        DWORD get;
        const char* stored;
        mode_t ownerWrite;
    } rows[] = {
        {"file.txt", FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY, "(none)", 0},
        {"file.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, "0x26", S_IWUSR},
        {"file.txt", FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL, "(none)", S_IWUSR},
        {"folder", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
         FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, "0x21", S_IWUSR},
        {"folder", FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_DIRECTORY, "(none)", S_IWUSR},
        {".dotfile", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY,
         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, "(none)", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.path << " " << std::hex << row.set);
        const std::string path = std::string("T:\\") + row.path;
        ASSERT_TRUE(SetFileAttributes(path, row.set));
        EXPECT_EQ(GetFileAttributes(path), row.get);
        EXPECT_EQ(Xattr(m_tree.Host(row.path), "user.DOSATTRIB"), row.stored);
        EXPECT_EQ(Mode(m_tree.Host(row.path)) & S_IWUSR, row.ownerWrite);
    }
}

// Store values are accepted only as "0x" or "0X" followed by at most eight hex digits, with a
// trailing NUL tolerated; a sign, leading space, missing digits, nine digits or a word are
// ignored, and the entry then reads as FILE_ATTRIBUTE_NORMAL.
TEST_F(FileApiTest, StoreValuesAreReadStrictly)
{
    const struct {
        std::string value;
        DWORD attributes;
    } rows[] = {
        {"0x2", FILE_ATTRIBUTE_HIDDEN},
        {std::string("0x4\0", 4), FILE_ATTRIBUTE_SYSTEM},
        {"0X20", FILE_ATTRIBUTE_ARCHIVE},
        {"0x-1", FILE_ATTRIBUTE_NORMAL},
        {" 0x2", FILE_ATTRIBUTE_NORMAL},
        {"0x", FILE_ATTRIBUTE_NORMAL},
        {"0x123456789", FILE_ATTRIBUTE_NORMAL},
        {"hidden", FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        ASSERT_EQ(::lsetxattr(m_tree.Host("file.txt").c_str(), "user.DOSATTRIB", row.value.data(), row.value.size(), 0), 0);
        EXPECT_EQ(GetFileAttributes("T:\\file.txt"), row.attributes);
    }
    // Taken before any user.zqy.crtime value is written, so it holds the creation time as reported
    // without that attribute; each malformed value below must fall back to exactly this.
    WIN32_FILE_ATTRIBUTE_DATA before;
    ASSERT_TRUE(GetFileAttributesEx("T:\\file.txt", &before));
    // A negative value, trailing letters, a number too big for 64 bits and an empty value are each
    // ignored.
    for (const std::string_view value : {"-5", "12x", "99999999999999999999", ""}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(::lsetxattr(m_tree.Host("file.txt").c_str(), "user.zqy.crtime", value.data(), value.size(), 0), 0);
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesEx("T:\\file.txt", &data));
        EXPECT_EQ(FileTimeToU64(data.ftCreationTime), FileTimeToU64(before.ftCreationTime));
    }
}

TEST_F(FileApiTest, StoreOfOthersIsReadAndItsOtherBitsKept)
{
    // Seven bytes: the six characters plus the NUL that ends the literal. 0x2002 is hidden (0x2)
    // plus the 0x2000 bit, which GetFileAttributes does not report.
    ASSERT_EQ(::lsetxattr(m_tree.Host("file.txt").c_str(), "user.DOSATTRIB", "0x2002", 7, 0), 0);
    EXPECT_EQ(GetFileAttributes("T:\\file.txt"), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(SetFileAttributes("T:\\file.txt", FILE_ATTRIBUTE_ARCHIVE));
    // The write replaces only the bits plat reports and keeps 0x2000: 0x2000 | 0x20 = 0x2020,
    // stored as six bytes with no trailing NUL.
    EXPECT_EQ(Xattr(m_tree.Host("file.txt"), "user.DOSATTRIB"), "0x2020");
}

TEST_F(FileApiTest, LeadingDotStaysHidden)
{
    ASSERT_TRUE(SetFileAttributes("T:\\.dotfile", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // Hidden cannot be taken from a dot name, so the whole call fails with ERROR_ACCESS_DENIED and
    // the system bit it would also have cleared stays set.
    EXPECT_FALSE(SetFileAttributes("T:\\.dotfile", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetFileAttributes("T:\\.dotfile"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);  // unchanged
}

TEST_F(FileApiTest, LinksAreReportedAndNeverFollowed)
{
    fs::create_directory_symlink(m_tree.Host("folder"), m_tree.Host("link-folder"));
    fs::create_symlink(m_tree.Host("file.txt"), m_tree.Host("link-file"));
    // A link is reported as a reparse point, with the directory bit only when it leads to a
    // folder; nothing of its target is reported.
    EXPECT_EQ(GetFileAttributes("T:\\link-folder"), FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes("T:\\link-file"), FILE_ATTRIBUTE_REPARSE_POINT);

    const mode_t targetMode = Mode(m_tree.Host("file.txt"));
    // Setting NORMAL on a link succeeds, as it needs no change, but read-only is refused, and the
    // target's mode is checked to show the link was not followed.
    EXPECT_TRUE(SetFileAttributes("T:\\link-file", FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(SetFileAttributes("T:\\link-file", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Mode(m_tree.Host("file.txt")), targetMode);

    FileIdentity link;
    FileIdentity folder;
    ASSERT_TRUE(GetFileIdentity("T:\\link-folder", &link));
    ASSERT_TRUE(GetFileIdentity("T:\\folder", &folder));
    // The link has its own identity, not the folder's it points to.
    EXPECT_NE(link, folder);

    // Removing the link removes only the link; the checks below show the folder's content and the
    // file it pointed at are still there.
    EXPECT_TRUE(RemoveDirectory("T:\\link-folder"));
    EXPECT_TRUE(DeleteFile("T:\\link-file"));
    EXPECT_FALSE(m_tree.Exists("link-folder"));
    EXPECT_FALSE(m_tree.Exists("link-file"));
    EXPECT_TRUE(m_tree.Exists("folder/inner.txt"));
    EXPECT_TRUE(m_tree.Exists("file.txt"));
}

TEST_F(FileApiTest, CreationTimeIsBirthUnlessSet)
{
    struct statx st {};
    // Needs a file system that records birth time; the test asserts that rather than passing on a
    // zero time.
    ASSERT_EQ(::statx(AT_FDCWD, m_tree.Host("file.txt").c_str(), 0, STATX_BTIME, &st), 0);
    ASSERT_TRUE(st.stx_mask & STATX_BTIME);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesEx("T:\\file.txt", &data));
    // Without a stored creation time, the reported creation time is the host birth time converted
    // to FILETIME.
    EXPECT_EQ(FileTimeToU64(data.ftCreationTime), FileTimeToU64(FileTimeFromUnix(st.stx_btime.tv_sec, st.stx_btime.tv_nsec)));

    const FILETIME creation = U64ToFileTime(125'000'000'000'000'001);  // 100 ns steps survive
    const FILETIME access = U64ToFileTime(130'000'000'000'000'100);
    const FILETIME write = U64ToFileTime(131'000'000'000'000'200);
    const HANDLE file = CreateFile("T:\\file.txt", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, &creation, &access, &write));
    // All three pointers null changes nothing, so the times read back are still those of the call
    // above.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, nullptr));
    FILETIME got[3];
    ASSERT_TRUE(GetFileTime(file, &got[0], &got[1], &got[2]));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(FileTimeToU64(got[0]), FileTimeToU64(creation));
    EXPECT_EQ(FileTimeToU64(got[1]), FileTimeToU64(access));
    EXPECT_EQ(FileTimeToU64(got[2]), FileTimeToU64(write));
    ASSERT_TRUE(GetFileAttributesEx("T:\\file.txt", &data));
    // The set creation time is still reported by a path call once the handle is closed.
    EXPECT_EQ(FileTimeToU64(data.ftCreationTime), FileTimeToU64(creation));
    EXPECT_EQ(FileTimeToU64(data.ftLastWriteTime), FileTimeToU64(write));
}

// Each row calls a plat function with one path and expects failure with the listed code; a
// read-only empty folder cannot be removed and a read-only file cannot be deleted.
TEST_F(FileApiTest, DirectoryAndDeleteCodes)
{
    ASSERT_TRUE(SetFileAttributes("T:\\empty", FILE_ATTRIBUTE_READONLY));
    m_tree.Add("readonly.txt");
    ASSERT_TRUE(SetFileAttributes("T:\\readonly.txt", FILE_ATTRIBUTE_READONLY));
    const struct {
        const char* what;
        // Any function taking one path and returning BOOL fits, which is how CreateDirectory,
        // RemoveDirectory and DeleteFile share one table.
        BOOL (*call)(const std::string&);
        const char* path;
        DWORD error;
    } rows[] = {
        {"create existing", CreateDirectory, "T:\\folder", ERROR_ALREADY_EXISTS},
        {"create over a file", CreateDirectory, "T:\\file.txt", ERROR_ALREADY_EXISTS},
        {"create in a missing folder", CreateDirectory, "T:\\missing\\new", ERROR_PATH_NOT_FOUND},
        {"remove non-empty", RemoveDirectory, "T:\\folder", ERROR_DIR_NOT_EMPTY},
        {"remove a file", RemoveDirectory, "T:\\file.txt", ERROR_DIRECTORY},
        {"remove missing", RemoveDirectory, "T:\\missing", ERROR_FILE_NOT_FOUND},
        {"remove read-only", RemoveDirectory, "T:\\empty", ERROR_ACCESS_DENIED},
        {"delete a folder", DeleteFile, "T:\\folder", ERROR_ACCESS_DENIED},
        {"delete missing", DeleteFile, "T:\\missing.txt", ERROR_FILE_NOT_FOUND},
        {"delete in a missing folder", DeleteFile, "T:\\missing\\x.txt", ERROR_PATH_NOT_FOUND},
        {"delete read-only", DeleteFile, "T:\\readonly.txt", ERROR_ACCESS_DENIED},
        {"unknown drive", DeleteFile, "Q:\\x.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared so that a call failing without a reason is seen as ERROR_SUCCESS rather than the
        // previous row's code.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(row.call(row.path));
        EXPECT_EQ(GetLastError(), row.error);
    }
    // The refused removals left both read-only entries in place.
    EXPECT_TRUE(m_tree.Exists("empty"));
    EXPECT_TRUE(m_tree.Exists("readonly.txt"));

    EXPECT_TRUE(CreateDirectory("T:\\new"));
    EXPECT_EQ(GetFileAttributes("T:\\new"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(RemoveDirectory("T:\\new"));
    EXPECT_FALSE(m_tree.Exists("new"));
}

TEST_F(FileApiTest, MappedNamesCanBeCreatedCopiedMovedAndRemoved)
{
    // The host name holds byte 0xFF, which is not valid UTF-8; through T: the same file is named
    // with Esc(0xFF).
    m_tree.Add("bad\xff.txt", "data");
    const std::string star = "T:\\st" + Esc('*') + "r";
    const std::string bad = "T:\\bad" + Esc(0xFF) + ".txt";
    ASSERT_TRUE(CreateDirectory(star));
    EXPECT_TRUE(fs::is_directory(m_tree.Host("st*r")));
    ASSERT_TRUE(CopyFile(bad, star + "\\copy" + Esc('?'), TRUE));
    EXPECT_EQ(m_tree.Read("st*r/copy?"), "data");
    ASSERT_TRUE(MoveFile(bad, star + "\\bad" + Esc(0xFF)));
    EXPECT_EQ(m_tree.Read("st*r/bad\xff"), "data");
    EXPECT_TRUE(DeleteFile(star + "\\copy" + Esc('?')));
    EXPECT_TRUE(DeleteFile(star + "\\bad" + Esc(0xFF)));
    EXPECT_TRUE(RemoveDirectory(star));
    EXPECT_FALSE(m_tree.Exists("st*r"));
}

// MoveFile fails with ERROR_ALREADY_EXISTS whenever the destination exists, file or folder, and
// leaves both sides as they were.
TEST_F(FileApiTest, MoveNeverReplaces)
{
    m_tree.Add("a.txt", "A");
    m_tree.Add("b.txt", "B");
    const struct {
        const char* from;
        const char* to;
        DWORD error;
    } rows[] = {
        {"T:\\a.txt", "T:\\b.txt", ERROR_ALREADY_EXISTS},
        {"T:\\a.txt", "T:\\folder", ERROR_ALREADY_EXISTS},
        {"T:\\empty", "T:\\folder", ERROR_ALREADY_EXISTS},
        {"T:\\missing.txt", "T:\\c.txt", ERROR_FILE_NOT_FOUND},
        {"T:\\missing\\x.txt", "T:\\c.txt", ERROR_PATH_NOT_FOUND},
        {"T:\\a.txt", "T:\\missing\\c.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        EXPECT_FALSE(MoveFile(row.from, row.to));
        EXPECT_EQ(GetLastError(), row.error);
    }
    EXPECT_EQ(m_tree.Read("a.txt"), "A");
    EXPECT_EQ(m_tree.Read("b.txt"), "B");
    // Only the case differs, and the host is case sensitive, so this is an ordinary rename to a
    // free name.
    EXPECT_TRUE(MoveFile("T:\\a.txt", "T:\\A.TXT"));
    EXPECT_EQ(m_tree.Read("A.TXT"), "A");
    // A folder moves with its contents into another folder.
    EXPECT_TRUE(MoveFile("T:\\folder", "T:\\empty\\folder"));
    EXPECT_TRUE(m_tree.Exists("empty/folder/inner.txt"));
}

// /tmp and /dev/shm are two volumes here.
class CrossVolumeTest : public FileApiTest {
protected:
    // The cross-volume tests are meaningful only if the two roots are on different devices; this
    // asserts that rather than letting a same-volume rename pass.
    void SetUp() override
    {
        struct stat tmp {};
        struct stat shm {};
        ASSERT_EQ(::stat(m_tree.Root().c_str(), &tmp), 0);
        ASSERT_EQ(::stat(m_shm.Root().c_str(), &shm), 0);
        ASSERT_NE(tmp.st_dev, shm.st_dev);
    }

    // Declared after the inherited members so that m_tree already exists when m_both reads its
    // root.
    ZQTempTree m_shm = ZQTempTree({"taken.txt"}, "/dev/shm");
    // Maps T to the same root as the base fixture's drives, and U to the /dev/shm tree.
    ZQScopedDrives m_both{{{'T', m_tree.Root()}, {'U', m_shm.Root()}}};
};

TEST_F(CrossVolumeTest, FileIsCopiedThenDeletedKeepingTimesAndAttributes)
{
    m_tree.Add("move.txt", "payload");
    ASSERT_TRUE(SetFileAttributes("T:\\move.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
    // 120,000,000,000,000,000 units of 100 ns, set as creation and write time so that the copy's
    // own times would show.
    const FILETIME old = U64ToFileTime(120'000'000'000'000'000);
    const HANDLE file = CreateFile("T:\\move.txt", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_TRUE(SetFileTime(file, &old, nullptr, &old));
    CloseHandle(file);
    ::chmod(m_tree.Host("move.txt").c_str(), 0750);

    // Across volumes the move is a copy then a delete; the checks below show data, attributes,
    // write time, creation time and mode all arrive.
    ASSERT_TRUE(MoveFile("T:\\move.txt", "U:\\moved.txt"));
    EXPECT_FALSE(m_tree.Exists("move.txt"));
    EXPECT_EQ(m_shm.Read("moved.txt"), "payload");
    EXPECT_EQ(GetFileAttributes("U:\\moved.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(FileTimeToU64(WriteTime("U:\\moved.txt")), FileTimeToU64(old));
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesEx("U:\\moved.txt", &data));
    EXPECT_EQ(FileTimeToU64(data.ftCreationTime), FileTimeToU64(old));
    EXPECT_EQ(Mode(m_shm.Host("moved.txt")), 0750u);
}

// What `mv` keeps: a user extended attribute, the owner and group (the
// user's own here), and a read-only file's mode.
TEST_F(CrossVolumeTest, AFileMovedKeepsItsUserAttributesAndOwnership)
{
    m_tree.Add("ro.txt", "x");
    ASSERT_EQ(::lsetxattr(m_tree.Host("ro.txt").c_str(), "user.comment", "kept", 4, 0), 0);
    ASSERT_EQ(::chmod(m_tree.Host("ro.txt").c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(m_tree.Host("ro.txt").c_str(), &before), 0);

    // Starts with every bit set so that the check below shows the call wrote 0, not that the
    // variable was left alone.
    DWORD lost = ~DWORD{0};
    ASSERT_TRUE(MoveFileWithProgress("T:\\ro.txt", "U:\\ro.txt", {}, &lost));
    // Zero after a move where the user attribute, mode, owner and group were all kept.
    EXPECT_EQ(lost, 0u);
    EXPECT_FALSE(m_tree.Exists("ro.txt"));
    EXPECT_EQ(m_shm.Read("ro.txt"), "x");
    EXPECT_EQ(Xattr(m_shm.Host("ro.txt"), "user.comment"), "kept");
    EXPECT_EQ(Mode(m_shm.Host("ro.txt")), 0444u);
    struct stat after {};
    ASSERT_EQ(::lstat(m_shm.Host("ro.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(CrossVolumeTest, NeverReplacesAndLeavesDirectoriesToTheCaller)
{
    m_tree.Add("taken.txt", "mine");
    EXPECT_FALSE(MoveFile("T:\\taken.txt", "U:\\taken.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(m_tree.Read("taken.txt"), "mine");
    // The existing destination kept its empty contents; the move neither replaced nor appended.
    EXPECT_EQ(m_shm.Read("taken.txt"), "");

    // A folder is not moved across volumes at all: the call fails with ERROR_NOT_SAME_DEVICE,
    // leaving the copying of folders to the caller.
    EXPECT_FALSE(MoveFile("T:\\folder", "U:\\folder"));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    EXPECT_TRUE(m_tree.Exists("folder/inner.txt"));
    EXPECT_FALSE(m_shm.Exists("folder"));
    // Nothing, not even an empty folder or temporary file, was made on U.
    EXPECT_EQ(Names(m_shm.Root()), std::vector<std::string>{"taken.txt"});
}

TEST_F(CrossVolumeTest, LinkMovesAsALink)
{
    fs::create_directory_symlink(m_tree.Host("folder"), m_tree.Host("link"));
    ASSERT_TRUE(MoveFile("T:\\link", "U:\\link"));
    EXPECT_FALSE(m_tree.Exists("link"));
    EXPECT_TRUE(fs::is_symlink(m_shm.Host("link")));
    // The link text, an absolute host path, arrives unchanged, so the moved link still leads to
    // the folder on T.
    EXPECT_EQ(fs::read_symlink(m_shm.Host("link")), m_tree.Host("folder"));
    EXPECT_TRUE(m_tree.Exists("folder/inner.txt"));
}

TEST_F(FileApiTest, CopyKeepsDataTimesAndAttributes)
{
    m_tree.Add("src.txt", std::string(5'000'000, 'x'));
    ASSERT_TRUE(SetFileAttributes("T:\\src.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // Made 1000 hours older so that a copy stamped with the current time would differ.
    fs::last_write_time(m_tree.Host("src.txt"), fs::file_time_type::clock::now() - std::chrono::hours(1000));
    std::vector<std::uint64_t> progress;
    // The callback sees total as the full 5,000,000 bytes on every call, and returning true lets
    // the copy go on.
    ASSERT_TRUE(CopyFileEx("T:\\src.txt", "T:\\folder\\dst.txt", TRUE, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 5'000'000u);
        progress.push_back(done);
        return true;
    }));
    EXPECT_EQ(m_tree.Read("folder/dst.txt"), m_tree.Read("src.txt"));
    EXPECT_EQ(GetFileAttributes("T:\\folder\\dst.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FileTimeToU64(WriteTime("T:\\folder\\dst.txt")), FileTimeToU64(WriteTime("T:\\src.txt")));
    // At least two reports: one at 0 before any data and one at the full size.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 5'000'000u);
}

// A sparse file: data at its start and in its middle, holes between and
// after. The copy holds the same bytes and keeps the holes, on its own
// volume and on another.
TEST_F(CrossVolumeTest, CopyKeepsTheHolesOfASparseFile)
{
    // 64 << 20 = 67,108,864 bytes, of which only 170,000 are written: 100,000 at the start and
    // 70,000 at 32 MiB.
    constexpr off_t kSize = off_t{64} << 20;
    const std::string head(100'000, 'h');
    const std::string middle(70'000, 'm');
    {
        const int fd = ::open(m_tree.Host("sparse.bin").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), kSize / 2), static_cast<ssize_t>(middle.size()));
        // Extending with ftruncate leaves a hole from the middle data to the end.
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        ::close(fd);
    }
    const struct {
        const char* to;
        std::string host;
    } rows[] = {
        {"T:\\folder\\sparse.bin", m_tree.Host("folder/sparse.bin")},
        {"U:\\sparse.bin", m_shm.Host("sparse.bin")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.to);
        // Keeps the last progress value, which must equal the full 64 MiB even though the holes
        // hold no data.
        std::uint64_t last = 0;
        ASSERT_TRUE(CopyFileEx("T:\\sparse.bin", row.to, TRUE, [&](std::uint64_t done, std::uint64_t) {
            last = done;
            return true;
        }));
        EXPECT_EQ(last, static_cast<std::uint64_t>(kSize));
        struct stat st {};
        ASSERT_EQ(::stat(row.host.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, kSize);
        // st_blocks counts 512-byte units; under 4 MiB allocated shows the holes were not written
        // out as zeros.
        EXPECT_LT(st.st_blocks * 512, off_t{4} << 20) << "the holes were written out";
        // Compared with EXPECT_TRUE rather than EXPECT_EQ so that a failure prints the message
        // instead of two 64 MiB strings.
        EXPECT_TRUE(m_tree.Read("sparse.bin") == (row.to[0] == 'T' ? m_tree.Read("folder/sparse.bin")
                                                                      : m_shm.Read("sparse.bin")))
            << "the bytes differ";
    }
}

// Each row must fail with its code and change nothing: the Names check and the two reads after the
// loop show no destination, temporary file or content changed.
TEST_F(FileApiTest, CopyRefusals)
{
    m_tree.Add("dst.txt", "old");
    m_tree.Add("readonly.txt", "ro");
    ASSERT_TRUE(SetFileAttributes("T:\\readonly.txt", FILE_ATTRIBUTE_READONLY));
    // A second name for file.txt, so copying file.txt onto it is a copy of a file onto itself and
    // is refused like the first row.
    ASSERT_EQ(::link(m_tree.Host("file.txt").c_str(), m_tree.Host("hardlink.txt").c_str()), 0);
    // A fifo is not a file with data to copy, so using it as source is refused with
    // ERROR_ACCESS_DENIED.
    ASSERT_EQ(::mkfifo(m_tree.Host("fifo").c_str(), 0600), 0);
    const struct {
        const char* from;
        const char* to;
        BOOL failIfExists;
        DWORD error;
    } rows[] = {
        {"T:\\file.txt", "T:\\file.txt", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\file.txt", "T:\\hardlink.txt", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\file.txt", "T:\\dst.txt", TRUE, ERROR_FILE_EXISTS},
        {"T:\\file.txt", "T:\\readonly.txt", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\file.txt", "T:\\folder", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\folder", "T:\\copy", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\fifo", "T:\\copy", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\missing.txt", "T:\\copy", FALSE, ERROR_FILE_NOT_FOUND},
        {"T:\\file.txt", "T:\\missing\\copy", FALSE, ERROR_PATH_NOT_FOUND},
    };
    const std::vector<std::string> before = Names(m_tree.Root());
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CopyFile(row.from, row.to, row.failIfExists));
        EXPECT_EQ(GetLastError(), row.error);
    }
    EXPECT_EQ(Names(m_tree.Root()), before);
    EXPECT_EQ(m_tree.Read("dst.txt"), "old");
    EXPECT_EQ(m_tree.Read("readonly.txt"), "ro");
}

TEST_F(FileApiTest, CopyReplacesALinkNotItsTarget)
{
    m_tree.Add("src.txt", "new");
    m_tree.Add("target.txt", "keep");
    fs::create_symlink(m_tree.Host("target.txt"), m_tree.Host("link"));
    // The link at the destination is replaced by a regular file; its target keeps its own
    // contents.
    ASSERT_TRUE(CopyFile("T:\\src.txt", "T:\\link", FALSE));
    EXPECT_FALSE(fs::is_symlink(m_tree.Host("link")));
    EXPECT_EQ(m_tree.Read("link"), "new");
    EXPECT_EQ(m_tree.Read("target.txt"), "keep");
}

// `keep.txt` (read-only) and `two.txt` are one file. A copy replacing
// `two.txt` and a removal of that name leave `keep.txt` as it was: a name
// is replaced or removed without making the file writable.
TEST_F(FileApiTest, ANameIsReplacedOrRemovedWithoutMakingItsFileWritable)
{
    // keep.txt and two.txt are two names of one file, made read-only by its mode 0444.
    m_tree.Add("new.txt", "new");
    m_tree.Add("keep.txt", "old");
    ASSERT_EQ(::chmod(m_tree.Host("keep.txt").c_str(), 0444), 0);
    ASSERT_EQ(::link(m_tree.Host("keep.txt").c_str(), m_tree.Host("two.txt").c_str()), 0);

    // The name two.txt gets a new file with the source's mode, while the old file, still reached
    // through keep.txt, keeps its contents and its 0444 mode.
    ASSERT_TRUE(CopyFileReplacing("T:\\new.txt", "T:\\two.txt", {}));
    EXPECT_EQ(m_tree.Read("two.txt"), "new");
    EXPECT_EQ(Mode(m_tree.Host("two.txt")), Mode(m_tree.Host("new.txt")));
    EXPECT_EQ(m_tree.Read("keep.txt"), "old");
    EXPECT_EQ(Mode(m_tree.Host("keep.txt")), 0444u);

    // A third name for the same read-only file, removed next without the file's mode being
    // changed.
    ASSERT_EQ(::link(m_tree.Host("keep.txt").c_str(), m_tree.Host("third.txt").c_str()), 0);
    ASSERT_TRUE(RemoveFileName("T:\\third.txt"));
    EXPECT_FALSE(m_tree.Exists("third.txt"));
    EXPECT_EQ(Mode(m_tree.Host("keep.txt")), 0444u);
    // RemoveFileName does not remove a folder, and reports ERROR_ACCESS_DENIED.
    EXPECT_FALSE(RemoveFileName("T:\\folder"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A link is copied with its own text, whatever it leads to, and replaces a
// file or a link but never a folder; anything else is no link to copy.
TEST_F(FileApiTest, ALinkIsCopiedAsALink)
{
    m_tree.Add("target.txt", "KEY");
    m_tree.Add("taken.txt", "taken");
    // Relative link texts: one leads to an existing file, the other to nothing.
    fs::create_symlink("target.txt", m_tree.Host("link"));
    fs::create_symlink("nowhere", m_tree.Host("dangling"));
    const struct {
        const char* from;
        const char* to;
        BOOL failIfExists;
        DWORD error;
    } rows[] = {
        {"T:\\link", "T:\\folder\\link", TRUE, ERROR_SUCCESS},
        {"T:\\dangling", "T:\\folder\\dangling", TRUE, ERROR_SUCCESS},
        {"T:\\link", "T:\\taken.txt", TRUE, ERROR_FILE_EXISTS},
        {"T:\\link", "T:\\taken.txt", FALSE, ERROR_SUCCESS},
        {"T:\\link", "T:\\empty", FALSE, ERROR_ACCESS_DENIED},
        {"T:\\target.txt", "T:\\copy", FALSE, ERROR_ACCESS_DENIED},
    };
    // Rows run in order: the third row's refusal leaves taken.txt as a file, which the fourth row
    // then replaces with a copy of the link.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        SetLastError(ERROR_SUCCESS);
        // The expected result follows from the row's code: success when it is ERROR_SUCCESS, and
        // the last error must then read ERROR_SUCCESS too.
        EXPECT_EQ(CopyLink(row.from, row.to, row.failIfExists), row.error == ERROR_SUCCESS ? TRUE : FALSE);
        EXPECT_EQ(GetLastError(), row.error);
    }
    // The text is copied, not resolved: folder/link now reads "target.txt", which names a file
    // that is not in folder.
    EXPECT_EQ(fs::read_symlink(m_tree.Host("folder/link")), "target.txt");
    EXPECT_EQ(fs::read_symlink(m_tree.Host("folder/dangling")), "nowhere");
    EXPECT_EQ(fs::read_symlink(m_tree.Host("taken.txt")), "target.txt");
    // symlink_status shows empty is still a real folder and not a link put in its place.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(m_tree.Host("empty"))));
    EXPECT_FALSE(m_tree.Exists("copy"));
    EXPECT_EQ(m_tree.Read("target.txt"), "KEY");
}

// A copy that fails part-way leaves neither a partial destination nor a
// temporary file, and an existing destination as it was.
TEST_F(FileApiTest, FailedCopyLeavesNothingBehind)
{
    m_tree.Add("big.txt", std::string(12'000'000, 'b'));
    m_tree.Add("folder/existing.txt", "old contents");
    const std::vector<std::string> before = Names(m_tree.Host("folder"));

    // The callback returns true on its first call (calls becomes 1) and false on its second (calls
    // becomes 2), so the copy stops after its first progress report.
    int calls = 0;
    // Copies over an existing file, to show that an aborted replace keeps the old contents and
    // leaves no temporary file in the folder.
    EXPECT_FALSE(CopyFileEx("T:\\big.txt", "T:\\folder\\existing.txt", FALSE,
                            [&](std::uint64_t, std::uint64_t) { return ++calls < 2; }));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    EXPECT_EQ(m_tree.Read("folder/existing.txt"), "old contents");
    EXPECT_EQ(Names(m_tree.Host("folder")), before);

    // A write that fails as on a full volume: the file-size limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    // 1,000,000 bytes, well below the 12,000,000-byte source, so the copy fails part-way.
    limit.rlim_cur = 1'000'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const BOOL copied = CopyFile("T:\\big.txt", "T:\\folder\\existing.txt", FALSE);
    // Taken at once, before the second copy can overwrite it.
    const DWORD error = GetLastError();
    // A copy to a new name fails too and must leave no partial fresh.txt, which the Names check
    // below shows.
    const BOOL fresh = CopyFile("T:\\big.txt", "T:\\folder\\fresh.txt", FALSE);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    // Limit and handler are restored before any check, so that a failed check's output and the
    // later tests are not limited.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, ERROR_FILE_TOO_LARGE);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(m_tree.Read("folder/existing.txt"), "old contents");
    EXPECT_EQ(Names(m_tree.Host("folder")), before);
}

// IsSameEntry compares the entries the paths reach: through two drives, two hard links, or a
// folder and a drive mapped at it; a missing path is never the same as anything.
TEST_F(FileApiTest, IdentityOfPaths)
{
    // A second mapping adds V at folder, so T:\folder\inner.txt and V:\inner.txt reach one file.
    ZQScopedDrives twice{{{'T', m_tree.Root()}, {'V', m_tree.Host("folder")}}};
    ASSERT_EQ(::link(m_tree.Host("file.txt").c_str(), m_tree.Host("hard.txt").c_str()), 0);
    const struct {
        const char* a;
        const char* b;
        bool same;
    } rows[] = {
        {"T:\\folder\\inner.txt", "V:\\inner.txt", true},
        {"T:\\file.txt", "T:\\hard.txt", true},
        {"T:\\folder", "V:\\", true},
        {"T:\\file.txt", "T:\\folder", false},
        {"T:\\file.txt", "T:\\missing", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " ~ " << row.b);
        EXPECT_EQ(IsSameEntry(row.a, row.b), row.same);
    }
    FileIdentity identity;
    EXPECT_FALSE(GetFileIdentity("T:\\missing", &identity));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A read-only file refuses write access, a fifo refuses any open, a folder opens only for reading,
// TRUNCATE_EXISTING without write access and the unknown disposition 9 give
// ERROR_INVALID_PARAMETER.
TEST_F(FileApiTest, CreateFileDispositions)
{
    m_tree.Add("readonly.txt", "ro");
    ASSERT_TRUE(SetFileAttributes("T:\\readonly.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(::mkfifo(m_tree.Host("fifo").c_str(), 0600), 0);
    const struct {
        const char* path;
        DWORD access;
        DWORD creation;
        DWORD error;  // ERROR_SUCCESS: opens, and the last error afterwards
    } rows[] = {
        {"T:\\file.txt", GENERIC_READ, CREATE_NEW, ERROR_FILE_EXISTS},
        {"T:\\missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"T:\\missing\\x.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"T:\\folder", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"T:\\fifo", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"T:\\readonly.txt", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"T:\\file.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
        {"T:\\file.txt", GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
        {"T:\\folder", GENERIC_READ, OPEN_EXISTING, ERROR_SUCCESS},
        {"T:\\file.txt", GENERIC_WRITE, OPEN_ALWAYS, ERROR_ALREADY_EXISTS},
        {"T:\\file.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ALREADY_EXISTS},
        {"T:\\new.txt", GENERIC_WRITE, OPEN_ALWAYS, ERROR_SUCCESS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.path << " " << row.creation);
        // A code no call sets, so a row whose open succeeds shows that CreateFile set the last
        // error itself, to 0 or to ERROR_ALREADY_EXISTS.
        SetLastError(12345);
        const HANDLE handle = CreateFile(row.path, row.access, row.creation);
        EXPECT_EQ(GetLastError(), row.error);
        // OPEN_ALWAYS and CREATE_ALWAYS on an existing file succeed yet leave
        // ERROR_ALREADY_EXISTS, so that code counts as an open here.
        const bool opens = row.error == ERROR_SUCCESS || row.error == ERROR_ALREADY_EXISTS;
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE, opens);
        if (handle != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(handle));
        }
    }
    // The refused write open left the read-only file's contents untouched.
    EXPECT_EQ(m_tree.Read("readonly.txt"), "ro");
}

TEST_F(FileApiTest, ReadAndWriteThroughHandles)
{
    const HANDLE out = CreateFile("T:\\data.bin", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(out, "hello world", 11, &done));
    EXPECT_EQ(done, 11u);
    char buffer[32] = {};
    // A handle opened only for writing refuses reads with ERROR_ACCESS_DENIED.
    EXPECT_FALSE(ReadFile(out, buffer, sizeof buffer, &done));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    LONGLONG size = 0;
    ASSERT_TRUE(GetFileSizeEx(out, &size));
    EXPECT_EQ(size, 11);
    ASSERT_TRUE(CloseHandle(out));

    const HANDLE in = CreateFile("T:\\data.bin", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(ReadFile(in, buffer, sizeof buffer, &done));
    EXPECT_EQ(std::string(buffer, done), "hello world");
    // A read at the end succeeds and gives zero bytes.
    ASSERT_TRUE(ReadFile(in, buffer, sizeof buffer, &done));
    EXPECT_EQ(done, 0u);  // the end is no error
    LONGLONG position = -1;
    ASSERT_TRUE(SetFilePointerEx(in, 6, &position, FILE_BEGIN));
    EXPECT_EQ(position, 6);
    // From the end: 11 - 2 = 9.
    ASSERT_TRUE(SetFilePointerEx(in, -2, &position, FILE_END));
    EXPECT_EQ(position, 9);
    // One back from the current 9 gives 8, so the read gets bytes 8 to 10 of "hello world", which
    // is "rld"; a null pointer means the new position is not wanted.
    ASSERT_TRUE(SetFilePointerEx(in, -1, nullptr, FILE_CURRENT));
    ASSERT_TRUE(ReadFile(in, buffer, sizeof buffer, &done));
    EXPECT_EQ(std::string(buffer, done), "rld");
    // A position before the start of the file is refused, and so is the unknown move method 7.
    EXPECT_FALSE(SetFilePointerEx(in, -1, &position, FILE_BEGIN));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetFilePointerEx(in, 0, &position, 7));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(WriteFile(in, "x", 1, &done));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(CloseHandle(in));

    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A null handle is invalid as well as INVALID_HANDLE_VALUE.
    EXPECT_FALSE(ReadFile(nullptr, buffer, 1, &done));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileApiTest, WholeFileContents)
{
    m_tree.Add("settings.txt", "old");
    // Taken after settings.txt is added, so that the final check shows no temporary file was left
    // by any of the replaces below.
    const std::vector<std::string> names = Names(m_tree.Root());
    ::chmod(m_tree.Host("settings.txt").c_str(), 0640);
    ASSERT_TRUE(ReplaceFileContents("T:\\settings.txt", "new contents"));
    std::string read;
    ASSERT_TRUE(ReadFileContents("T:\\settings.txt", &read));
    EXPECT_EQ(read, "new contents");
    // Replacing the contents keeps the file's mode.
    EXPECT_EQ(Mode(m_tree.Host("settings.txt")), 0640u);

    EXPECT_FALSE(ReplaceFileContents("T:\\missing\\settings.txt", "x"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(ReadFileContents("T:\\missing.txt", &read));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(ReadFileContents("T:\\folder", &read));
    // A folder cannot be read as a file.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // With this fault injected, the replace fails with ERROR_DISK_FULL and the old contents stay;
    // it is cleared right after so that the real failure below is not masked by it.
    InjectFault("ReplaceFileContents", ERROR_DISK_FULL, "settings");
    EXPECT_FALSE(ReplaceFileContents("T:\\settings.txt", "lost"));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(m_tree.Read("settings.txt"), "new contents");
    ClearFaults();

    // A write that really fails part-way keeps the old file and leaves no temporary one.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    // 4096 bytes, far below the 100,000 being written, so the write fails part-way; SIGXFSZ is
    // ignored above so the process survives it.
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const BOOL replaced = ReplaceFileContents("T:\\settings.txt", std::string(100'000, 'z'));
    const DWORD error = GetLastError();
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(error, ERROR_FILE_TOO_LARGE);
    EXPECT_EQ(m_tree.Read("settings.txt"), "new contents");
    // Same names as before: the partly written temporary file was removed.
    EXPECT_EQ(Names(m_tree.Root()), names);
}

TEST_F(FileApiTest, WholeFileRewriteKeepsALinkALink)
{
    m_tree.Add("real.txt", "old");
    fs::create_symlink(m_tree.Host("real.txt"), m_tree.Host("link.txt"));
    // The new contents go to the link's target and the name stays a link, rather than the link
    // being replaced by a regular file.
    ASSERT_TRUE(ReplaceFileContents("T:\\link.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(m_tree.Host("link.txt")));
    EXPECT_EQ(m_tree.Read("real.txt"), "new");
}

TEST_F(FileApiTest, CurrentDirectory)
{
    const fs::path old = fs::current_path();
    ASSERT_TRUE(SetCurrentDirectory("T:\\folder"));
    EXPECT_EQ(GetCurrentDirectory(), "T:\\folder");
    // A relative path resolves against the current directory set above.
    EXPECT_EQ(GetFileAttributes("inner.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(SetCurrentDirectory("T:\\missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectory("T:\\file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // The failed calls left the current directory as it was.
    EXPECT_EQ(GetCurrentDirectory(), "T:\\folder");
    // Restored because the current directory is process wide and T's tree is removed when the test
    // ends.
    fs::current_path(old);

    EXPECT_EQ(GetLongPathName("T:\\folder\\inner.txt"), "T:\\folder\\inner.txt");
    // A missing path has no short name: the result is empty and the reason is
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetShortPathName("T:\\missing"), "");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A program started in a folder that was removed afterwards still learns
// where it stood, so that it can open the nearest folder that is left.
TEST_F(FileApiTest, ARemovedCurrentDirectoryIsNamedAsItWas)
{
    const fs::path old = fs::current_path();
    // With the current directory present, nothing counts as removed: an empty result and
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetRemovedCurrentDirectory(), "");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    m_tree.Add("gone/deeper/");
    ASSERT_TRUE(SetCurrentDirectory("T:\\gone\\deeper"));
    fs::remove_all(m_tree.Host("gone"));
    // Cleared so that the check below shows GetCurrentDirectory itself set a reason.
    SetLastError(0);
    // Once the folder is gone the current directory has no name, but the removed one still names
    // the deepest folder as it was, not its nearest remaining parent.
    EXPECT_EQ(GetCurrentDirectory(), "");
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(GetRemovedCurrentDirectory(), "T:\\gone\\deeper");
    fs::current_path(old);
    // Back in a directory that exists, the removed name is no longer reported.
    EXPECT_EQ(GetRemovedCurrentDirectory(), "");
}

}  // namespace
