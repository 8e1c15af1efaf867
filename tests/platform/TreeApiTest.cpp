/*
 * Tests the tree calls, which work on folders opened by handle and on entries named relative to
 * them. Drive letter T: maps to a temporary host tree and U: to a second tree under /dev/shm, so
 * moves between the two cross volumes. The fixture's drives are declared after both trees, so they
 * are built from roots that already exist. Each test opens folder handles with OpenTreeFolder or
 * OpenTreeSubfolder, then lists, copies, moves, creates or removes through those handles, and
 * checks the host tree with std::filesystem or stat. Injected faults are cleared when each test
 * ends.
 */
#include "platform/TreeApi.h"

#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQSocketFile.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace plat;
namespace fs = std::filesystem;

// Closes a handle the test opened.
class Handle {
public:
    // Owns one handle, so an early ASSERT return still closes it.
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        // A failed open is wrapped too, and must not be passed to CloseHandle.
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    // Copying is deleted so that two owners never close the same handle.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Collects one listing as a map of name to attributes, so the result compares equal whatever order
// the entries came in.
std::map<std::string, DWORD> List(HANDLE folder)
{
    std::map<std::string, DWORD> entries;
    TreeEntry entry;
    while (NextTreeEntry(folder, &entry))
        entries[entry.name] = entry.attributes;
    // A listing that stops for any reason other than running out of entries is reported here.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    return entries;
}

// Lists a host folder straight from the file system, bypassing the tree calls, and sorts the names
// so they compare with a fixed vector.
std::vector<std::string> Names(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The struct is zero-filled, so a failed stat returns zeros after the failure has been reported
// with the path.
struct stat Stat(const std::string& hostPath)
{
    struct stat st {};
    EXPECT_EQ(::stat(hostPath.c_str(), &st), 0) << hostPath;
    return st;
}

// Sets the process's umask for a scope.
class ScopedUmask {
public:
    // umask returns the mask it replaces; that mask is kept and set back in the destructor.
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

class TreeApiTest : public ::testing::Test {
protected:
    // Faults injected by a test would otherwise stay active for every later test in the process.
    ~TreeApiTest() override { ClearFaults(); }

    ZQTempTree m_tree{{"top/file.txt", "top/sub/inner.txt", "top/.dotted", "elsewhere/keep.txt"}};
    // The empty initializer list and the /dev/shm base put this tree on a tmpfs volume, separate
    // from the disk tree above.
    ZQTempTree m_shm{std::initializer_list<std::string>{}, "/dev/shm"};
    // Members are built in declaration order, so both roots exist before the letters are bound to
    // them.
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}, {'U', m_shm.Root()}}};
};

TEST_F(TreeApiTest, AListingGivesEachEntryItsKind)
{
    fs::create_directory_symlink(m_tree.Host("elsewhere"), m_tree.Host("top/folder-link"));
    fs::create_symlink(m_tree.Host("top/file.txt"), m_tree.Host("top/file-link"));
    ASSERT_EQ(::mkfifo(m_tree.Host("top/pipe").c_str(), 0600), 0);
    // The host name contains '*', which the listing must show under the mapped character built
    // below.
    m_tree.Add("top/a*b.txt");
    // Stored attributes are ignored by a plain listing and read only when
    // TREE_LIST_STORED_ATTRIBUTES is passed.
    ASSERT_EQ(::setxattr(m_tree.Host("top/file.txt").c_str(), "user.DOSATTRIB", "0x4", 3, 0), 0);
    ASSERT_EQ(::setxattr(m_tree.Host("top/sub").c_str(), "user.DOSATTRIB", "0x1", 3, 0), 0);
    const std::string star = std::string("a") + "\xEF\x80\xAA" + "b.txt";  // '*' mapped to U+F02A

    const Handle plain(OpenTreeFolder("T:\\top"));
    ASSERT_TRUE(plain.Valid());
    const std::map<std::string, DWORD> expected = {
        {"file.txt", FILE_ATTRIBUTE_NORMAL},
        {"sub", FILE_ATTRIBUTE_DIRECTORY},
        {".dotted", FILE_ATTRIBUTE_HIDDEN},
        {"folder-link", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"file-link", FILE_ATTRIBUTE_REPARSE_POINT},
        {"pipe", FILE_ATTRIBUTE_DEVICE},
        {star, FILE_ATTRIBUTE_NORMAL},
    };
    // .dotted is hidden only because its name starts with a dot, and the pipe is reported as a
    // device.
    EXPECT_EQ(List(plain.Get()), expected);

    // With the store: a file's system bit, a folder's read-only.
    const Handle stored(OpenTreeFolder("T:\\top", TREE_LIST_STORED_ATTRIBUTES));
    const std::map<std::string, DWORD> entries = List(stored.Get());
    EXPECT_EQ(entries.at("file.txt"), FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(entries.at("sub"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);

    // The error is cleared first, so the value checked below can only have come from the failed
    // open.
    SetLastError(0);
    EXPECT_FALSE(OpenTreeFolder("T:\\missing") != INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// What a copy passes over is told apart, by a listing and by path: a link
// is what its target is.
TEST_F(TreeApiTest, PipesSocketsDevicesAndLinksToNothingAreToldApart)
{
    ASSERT_EQ(::mkfifo(m_tree.Host("top/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(MakeSocketFile(m_tree.Host("top/socket")));
    fs::create_symlink(m_tree.Host("top/gone"), m_tree.Host("top/dangling"));
    fs::create_symlink(m_tree.Host("top/pipe"), m_tree.Host("top/pipe-link"));
    fs::create_symlink(m_tree.Host("top/file.txt"), m_tree.Host("top/file-link"));
    // Making a character device needs privilege, so its row is checked only when mknod succeeded.
    const bool device = ::mknod(m_tree.Host("top/null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    struct Row {
        const char* name;
        DWORD attributes;
        SpecialEntry special;
    };
    std::vector<Row> rows = {
        {"pipe", FILE_ATTRIBUTE_DEVICE, SpecialEntry::kPipe},
        {"socket", FILE_ATTRIBUTE_DEVICE, SpecialEntry::kSocket},
        {"dangling", FILE_ATTRIBUTE_REPARSE_POINT, SpecialEntry::kDanglingLink},
        {"pipe-link", FILE_ATTRIBUTE_REPARSE_POINT, SpecialEntry::kPipe},
        {"file-link", FILE_ATTRIBUTE_REPARSE_POINT, SpecialEntry::kNone},
        {"file.txt", FILE_ATTRIBUTE_NORMAL, SpecialEntry::kNone},
        {"sub", FILE_ATTRIBUTE_DIRECTORY, SpecialEntry::kNone},
    };
    if (device)
        rows.push_back({"null", FILE_ATTRIBUTE_DEVICE, SpecialEntry::kDevice});
    const Handle top(OpenTreeFolder("T:\\top"));
    std::map<std::string, TreeEntry> listed;
    TreeEntry entry;
    while (NextTreeEntry(top.Get(), &entry))
        listed[entry.name] = entry;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // ASSERT stops the loop before operator[] below can insert a default entry for a name that
        // was never listed.
        ASSERT_EQ(listed.count(row.name), 1u);
        EXPECT_EQ(listed[row.name].attributes, row.attributes);
        EXPECT_EQ(listed[row.name].special, row.special);
        // Asking by path must give the same kind as the listing gave, and a link reports the kind
        // of its target.
        EXPECT_EQ(GetSpecialEntry(std::string("T:\\top\\") + row.name), row.special);
    }
    // A path that does not exist is reported as kNone, not as a special entry.
    EXPECT_EQ(GetSpecialEntry("T:\\top\\missing"), SpecialEntry::kNone);
}

// A folder made for a copy is never wider than its source, whatever the
// umask, while it is filled; once finished it has the source's exact bits
// and times. A folder that was there keeps its own.
TEST_F(TreeApiTest, AFolderMadeForACopyIsNoWiderThanItsSourceAndFinishedLikeIt)
{
    const std::time_t stamp = 1500000000;  // 2017
    struct Row {
        mode_t source;
        mode_t umask;
    };
    // Sticky and set-group-ID are kept too: a shared folder stays one.
    const Row rows[] = {{0700, 022}, {0750, 022}, {0750, 077}, {0711, 0},
                        {0555, 022}, {0777, 027}, {01777, 022}, {02775, 002}};
    // Each row gets its own caseN folder, so no row sees folders made by an earlier one.
    int n = 0;
    for (const Row& row : rows) {
        const std::string name = "case" + std::to_string(n++);
        SCOPED_TRACE(name);
        m_tree.Add(name + "/src/");
        m_tree.Add(name + "/dst/");
        ASSERT_EQ(::chmod(m_tree.Host(name + "/src").c_str(), row.source), 0);
        // utimensat takes the access time first and the modification time second; the 500 ns
        // checks that sub-second time is kept.
        const struct timespec times[2] = {{stamp, 0}, {stamp + 60, 500}};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_tree.Host(name + "/src").c_str(), times, 0), 0);
        // The mask is set only after the test's own folders exist, so it affects just the folders
        // made by the calls under test.
        const ScopedUmask mask(row.umask);

        const Handle source(OpenTreeFolder("T:\\" + name + "\\src"));
        const Handle dst(OpenTreeFolder("T:\\" + name + "\\dst"));
        BOOL created = FALSE;
        const Handle top(CreateTreeFolder("T:\\" + name + "\\top", source.Get(), &created));
        ASSERT_TRUE(top.Valid() && created);
        const Handle sub(CreateTreeSubfolder(dst.Get(), "sub", source.Get(), &created));
        ASSERT_TRUE(sub.Valid() && created);
        for (const char* made : {"top", "dst/sub"}) {
            SCOPED_TRACE(made);
            const mode_t mode = Stat(m_tree.Host(name + "/" + made)).st_mode & 07777;
            // Only the source's bits and the owner's rwx may be set while the folder is filled.
            // For example, a 0555 source may show 0755 here, since 0755 & ~(0555 | 0700) is 0, but
            // never 0777.
            EXPECT_EQ(mode & ~(row.source | S_IRWXU), 0u) << std::oct << mode;
            // Writing a file also changes the folder's modification time, so the times checked
            // below must be set by FinishTreeFolder.
            m_tree.Add(name + "/" + made + "/written.txt");
        }
        ASSERT_TRUE(FinishTreeFolder(source.Get(), top.Get()));
        ASSERT_TRUE(FinishTreeFolder(source.Get(), sub.Get()));
        for (const char* made : {"top", "dst/sub"}) {
            SCOPED_TRACE(made);
            const struct stat st = Stat(m_tree.Host(name + "/" + made));
            // The exact mode is checked, sticky and set-group-ID bits included, whatever the umask
            // was.
            EXPECT_EQ(st.st_mode & 07777, row.source) << std::oct << (st.st_mode & 07777);
            EXPECT_EQ(st.st_mtim.tv_sec, stamp + 60);
            EXPECT_EQ(st.st_mtim.tv_nsec, 500);
            EXPECT_EQ(st.st_atim.tv_sec, stamp);
        }

        // The folder that was there (dst) is opened as it is and kept so.
        const struct stat before = Stat(m_tree.Host(name + "/dst"));
        const Handle existing(CreateTreeFolder("T:\\" + name + "\\dst", source.Get(), &created));
        ASSERT_TRUE(existing.Valid());
        EXPECT_FALSE(created);
        EXPECT_TRUE(FinishTreeFolder(source.Get(), existing.Get()));
        const struct stat after = Stat(m_tree.Host(name + "/dst"));
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
    SetLastError(0);
    // With no parent folder, the create fails with ERROR_PATH_NOT_FOUND rather than making
    // parents.
    EXPECT_FALSE(Handle(CreateTreeFolder("T:\\missing\\top", INVALID_HANDLE_VALUE, nullptr)).Valid());
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// Mounts a volume: run by the part of the suite that runs as root.
class TreeApiMountTest : public TreeApiTest {};

// A walk never leaves its tree: neither through a link nor into another
// volume or a bind mount mounted inside it; nor does a walk that starts at
// one when asked to take its top as it takes every folder below. Such a
// top goes only as a link.
TEST_F(TreeApiMountTest, ASubfolderThatIsALinkOrAMountPointIsNotOpened)
{
    fs::create_directory_symlink(m_tree.Host("elsewhere"), m_tree.Host("top/link"));
    m_tree.Add("top/volume/");
    m_tree.Add("top/bound/");
    const ZQScopedMount volume(ZQScopedMount::Kind::kTmpfs, m_tree.Host("top/volume"));
    const ZQScopedMount bound(ZQScopedMount::Kind::kBind, m_tree.Host("top/bound"), m_tree.Host("elsewhere"));
    const Handle top(OpenTreeFolder("T:\\top"));
    ASSERT_TRUE(top.Valid());

    // A plain subfolder still opens, which shows that the refusals below are specific to links and
    // mounts.
    const Handle sub(OpenTreeSubfolder(top.Get(), "sub"));
    EXPECT_TRUE(sub.Valid());
    for (const char* name : {"link", "volume", "bound"}) {
        SCOPED_TRACE(name);
        // The link case comes first in the loop, so it is always checked; the mount cases skip the
        // rest of the test when the tmpfs mount failed.
        if (std::string(name) != "link" && !volume.Mounted()) {
            GTEST_SKIP() << volume.Error();
        }
        SetLastError(0);
        const Handle refused(OpenTreeSubfolder(top.Get(), name));
        EXPECT_FALSE(refused.Valid());
        EXPECT_EQ(GetLastError(), ERROR_REPARSE_POINT_ENCOUNTERED);
        SetLastError(0);
        // With TREE_OPEN_AS_ENTERED, a top folder that is itself a link or a mount point is
        // refused with the same error.
        const Handle refusedTop(OpenTreeFolder(std::string("T:\\top\\") + name, TREE_OPEN_AS_ENTERED));
        EXPECT_FALSE(refusedTop.Valid());
        EXPECT_EQ(GetLastError(), ERROR_REPARSE_POINT_ENCOUNTERED);
    }
    EXPECT_TRUE(Handle(OpenTreeFolder("T:\\top\\sub\\", TREE_OPEN_AS_ENTERED)).Valid());
    struct Removal {
        const char* name;
        BOOL removed;
        DWORD error;
    };
    // RemoveTreeLink removes only a link: mount points are refused as reparse points, and a real
    // folder gives ERROR_DIRECTORY.
    const Removal removals[] = {
        {"volume", FALSE, ERROR_REPARSE_POINT_ENCOUNTERED},
        {"bound", FALSE, ERROR_REPARSE_POINT_ENCOUNTERED},
        {"sub", FALSE, ERROR_DIRECTORY},
        {"link", TRUE, 0},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.name);
        SetLastError(0);
        EXPECT_EQ(RemoveTreeLink(std::string("T:\\top\\") + removal.name), removal.removed);
        EXPECT_EQ(GetLastError(), removal.error);
    }
    // Only the link's name is gone; its target and the mounted folders keep their contents.
    EXPECT_EQ(Names(m_tree.Host("top")), (std::vector<std::string>{".dotted", "bound", "file.txt", "sub", "volume"}));
    EXPECT_EQ(Names(m_tree.Host("elsewhere")), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(Names(m_tree.Host("top/sub")), std::vector<std::string>{"inner.txt"});
    // Listings and attributes show them as reparse points, as Windows shows a mounted volume.
    EXPECT_EQ(GetFileAttributes("T:\\top\\volume"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile("T:\\top\\bound", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    FindClose(find);
    // ... but a drive's own root is a plain folder.
    const ZQScopedDrives onVolume({{'T', m_tree.Root()}, {'V', m_tree.Host("top/volume")}});
    EXPECT_EQ(GetFileAttributes("V:\\"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(TreeApiTest, FilesAreCopiedMovedAndRemovedRelativeToTheirFolders)
{
    // taken.txt holds "old", so a refused copy or move onto it can be seen to have changed
    // nothing.
    m_tree.Add("dst/taken.txt", "old");
    ASSERT_EQ(::mkfifo(m_tree.Host("top/pipe").c_str(), 0600), 0);
    fs::create_symlink(m_tree.Host("top/file.txt"), m_tree.Host("top/file-link"));
    m_tree.Add("top/file.txt", "contents");
    // The file is dated 50 hours back, so a copy that took the current time would fail the time
    // checks.
    fs::last_write_time(m_tree.Host("top/file.txt"), fs::file_time_type::clock::now() - std::chrono::hours(50));
    const Handle top(OpenTreeFolder("T:\\top"));
    const Handle dst(OpenTreeFolder("T:\\dst"));
    // U: is on tmpfs, so copies and moves into it cross volumes.
    const Handle shm(OpenTreeFolder("U:\\"));
    std::map<std::string, TreeEntry> entries;
    TreeEntry entry;
    // Copies take a TreeEntry from a listing, so the entries are gathered once up front.
    while (NextTreeEntry(top.Get(), &entry))
        entries[entry.name] = entry;

    ASSERT_TRUE(CopyTreeEntry(top.Get(), entries.at("file.txt"), dst.Get(), "copy.txt", TREE_COPY_FAIL_IF_EXISTS, {}));
    EXPECT_EQ(m_tree.Read("dst/copy.txt"), "contents");
    WIN32_FILE_ATTRIBUTE_DATA from;
    WIN32_FILE_ATTRIBUTE_DATA to;
    ASSERT_TRUE(GetFileAttributesEx("T:\\top\\file.txt", &from));
    ASSERT_TRUE(GetFileAttributesEx("T:\\dst\\copy.txt", &to));
    EXPECT_EQ(FileTimeToU64(to.ftLastWriteTime), FileTimeToU64(from.ftLastWriteTime));
    EXPECT_EQ(FileTimeToU64(to.ftCreationTime), FileTimeToU64(from.ftCreationTime));
    ASSERT_TRUE(
        CopyTreeEntry(top.Get(), entries.at("file-link"), dst.Get(), "from-link.txt", TREE_COPY_FAIL_IF_EXISTS, {}));
    EXPECT_EQ(fs::read_symlink(m_tree.Host("dst/from-link.txt")), m_tree.Host("top/file.txt"))
        << "a link copies as a link";

    // Copying fails onto an existing name under TREE_COPY_FAIL_IF_EXISTS; a pipe or a folder is
    // refused with ERROR_ACCESS_DENIED even without that flag.
    const struct {
        const char* name;
        const char* to;
        DWORD flags;
        DWORD error;
    } refusals[] = {
        {"file.txt", "taken.txt", TREE_COPY_FAIL_IF_EXISTS, ERROR_FILE_EXISTS},
        {"pipe", "pipe", 0, ERROR_ACCESS_DENIED},
        {"sub", "sub", 0, ERROR_ACCESS_DENIED},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(CopyTreeEntry(top.Get(), entries.at(row.name), dst.Get(), row.to, row.flags, {}));
        EXPECT_EQ(GetLastError(), row.error);
    }
    EXPECT_EQ(m_tree.Read("dst/taken.txt"), "old");

    // Moves: a rename on one volume, a copy and a delete across; a folder does not cross.
    ASSERT_TRUE(MoveTreeEntry(dst.Get(), "copy.txt", top.Get(), "moved.txt", {}));
    // Across volumes the move copies and then deletes, so the source name is checked to be gone.
    ASSERT_TRUE(MoveTreeEntry(top.Get(), "moved.txt", shm.Get(), "across.txt", {}));
    EXPECT_EQ(m_shm.Read("across.txt"), "contents");
    EXPECT_FALSE(m_tree.Exists("top/moved.txt"));
    EXPECT_FALSE(MoveTreeEntry(top.Get(), "sub", shm.Get(), "sub", {}));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    // With no flags, a move onto an existing name fails with ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(MoveTreeEntry(dst.Get(), "from-link.txt", dst.Get(), "taken.txt", {}));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // Removal: read-only does not refuse, a folder is no file, a full folder stays.
    fs::permissions(m_tree.Host("dst/taken.txt"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(DeleteTreeEntry(dst.Get(), "taken.txt"));
    EXPECT_FALSE(DeleteTreeEntry(top.Get(), "sub"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveTreeFolder(top.Get(), "sub"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_EQ(Names(m_tree.Host("dst")), std::vector<std::string>{"from-link.txt"});

    // Folders: made, found, or a file in the way.
    BOOL created = FALSE;
    const Handle made(CreateTreeSubfolder(dst.Get(), "new", top.Get(), &created));
    EXPECT_TRUE(made.Valid() && created);
    // A second create of the same name returns the existing folder and sets created to FALSE.
    const Handle again(CreateTreeSubfolder(dst.Get(), "new", top.Get(), &created));
    EXPECT_TRUE(again.Valid() && !created);
    // A non-folder already using the name makes the create fail.
    EXPECT_FALSE(Handle(CreateTreeSubfolder(dst.Get(), "from-link.txt", top.Get(), &created)).Valid());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(RemoveTreeFolder(dst.Get(), "new"));
}

// Fault injection sees the path a path call would have been given.
TEST_F(TreeApiTest, FaultsAreInjectedUnderThePathCallsNames)
{
    // Each handle-relative call checks the fault registered for the path call it stands for.
    const Handle top(OpenTreeFolder("T:\\top"));
    InjectFault("DeleteFile", ERROR_SHARING_VIOLATION, "T:\\top\\file.txt");
    // The two folder faults are named by part of a path only, yet still hit the calls below.
    InjectFault("FindFirstFile", ERROR_ACCESS_DENIED, "\\sub");
    InjectFault("RemoveDirectory", ERROR_BUSY, "sub");
    EXPECT_FALSE(DeleteTreeEntry(top.Get(), "file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(Handle(OpenTreeSubfolder(top.Get(), "sub")).Valid());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveTreeFolder(top.Get(), "sub"));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    // The faulted delete must not have removed the file.
    EXPECT_TRUE(m_tree.Exists("top/file.txt"));
}

// The folders the kernel passes through: another letter, a link or a bind
// mount reaching one folder give one identity.
TEST_F(TreeApiMountTest, IdentityChainsFollowLinksLettersAndBindMounts)
{
    // The top folder is reached four ways: through a link, through a bind mount, through its own
    // letter W:, and through T: directly.
    fs::create_directory_symlink(m_tree.Host("top"), m_tree.Host("alias"));
    m_tree.Add("bound/");
    const ZQScopedMount bound(ZQScopedMount::Kind::kBind, m_tree.Host("bound"), m_tree.Host("top"));
    const ZQScopedDrives letters({{'T', m_tree.Root()}, {'W', m_tree.Host("top")}});
    std::vector<FileIdentity> top;
    bool whole = false;
    // whole is true for this path, which exists in full.
    ASSERT_TRUE(GetIdentityChain("T:\\top", &top, &whole));
    EXPECT_TRUE(whole);
    // The last path continues past existing folders into sub\new\deeper, which do not exist; it
    // still gets a chain, but whole is false.
    std::vector<std::string> reaching = {"W:\\", "T:\\alias", "T:\\alias\\sub\\new\\deeper"};
    if (bound.Mounted())
        reaching.push_back("T:\\bound\\sub");
    for (const std::string& path : reaching) {
        SCOPED_TRACE(path);
        std::vector<FileIdentity> chain;
        ASSERT_TRUE(GetIdentityChain(path, &chain, &whole));
        // The identity at the front of top's chain must appear in each reaching path's chain.
        EXPECT_NE(std::find(chain.begin(), chain.end(), top.front()), chain.end());
        EXPECT_EQ(whole, path.find("new") == std::string::npos);
    }
    std::vector<FileIdentity> elsewhere;
    ASSERT_TRUE(GetIdentityChain("T:\\elsewhere", &elsewhere));
    // A folder that is outside top must not pass through top's identity.
    EXPECT_EQ(std::find(elsewhere.begin(), elsewhere.end(), top.front()), elsewhere.end());
}

// A copy or a move across volumes stopped in the middle of a file leaves
// no partial destination, and the source as it was.
TEST_F(TreeApiTest, AStoppedCopyOrMoveLeavesNothingBehind)
{
    // 9 MiB of data, so the copy reports progress more than once.
    m_tree.Add("big.bin", std::string(9 << 20, 'b'));
    // Returns true only while no bytes are reported done; the calls below then fail with
    // ERROR_REQUEST_ABORTED.
    const auto stopAfterFirstChunk = [](std::uint64_t done, std::uint64_t) { return done == 0; };
    EXPECT_FALSE(CopyFileEx("T:\\big.bin", "T:\\dst-new.bin", FALSE, stopAfterFirstChunk));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    EXPECT_FALSE(m_tree.Exists("dst-new.bin"));
    EXPECT_FALSE(MoveFileWithProgress("T:\\big.bin", "U:\\big.bin", stopAfterFirstChunk));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    // The aborted cross-volume move leaves nothing on U: and the source keeps its full size.
    EXPECT_TRUE(Names(m_shm.Root()).empty());
    EXPECT_EQ(fs::file_size(m_tree.Host("big.bin")), std::uintmax_t{9} << 20);
}

// Copied as what it is: a link (to a file, a folder, nothing) is made
// again with its own text and never read through; a file as a plain file.
// Copied for a move, the names one file has stay one file, and a folder
// takes its source's group, bits and user attributes.
TEST_F(TreeApiTest, EntriesAreCopiedAsWhatTheyAreAndAMovesCopyKeepsTheirNames)
{
    m_tree.Add("top/secret", "KEY");
    fs::create_symlink(m_tree.Host("top/secret"), m_tree.Host("top/file-link"));
    // The relative link texts here and in the next line must be copied as written, not resolved
    // against the source folder.
    fs::create_directory_symlink("../elsewhere", m_tree.Host("top/folder-link"));
    fs::create_symlink("gone", m_tree.Host("top/dangling"));
    // second.txt is a second name for file.txt, in another folder.
    ASSERT_EQ(::link(m_tree.Host("top/file.txt").c_str(), m_tree.Host("top/sub/second.txt").c_str()), 0);
    ASSERT_EQ(::lsetxattr(m_tree.Host("top/sub").c_str(), "user.comment", "folder", 6, 0), 0);
    // Mode 02750 with set-group-ID, plus the user attribute set above, must both reach the moved
    // copy.
    ASSERT_EQ(::chmod(m_tree.Host("top/sub").c_str(), 02750), 0);
    const Handle top(OpenTreeFolder("T:\\top"));
    const Handle sub(OpenTreeSubfolder(top.Get(), "sub"));
    const Handle shm(OpenTreeFolder("U:\\"));
    std::map<std::string, TreeEntry> entries;
    TreeEntry entry;
    while (NextTreeEntry(top.Get(), &entry))
        entries[entry.name] = entry;
    while (NextTreeEntry(sub.Get(), &entry))
        entries[entry.name] = entry;

    for (const char* name : {"file-link", "folder-link", "dangling"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(CopyTreeEntry(top.Get(), entries.at(name), shm.Get(), name, TREE_COPY_FAIL_IF_EXISTS, {}));
        EXPECT_EQ(fs::read_symlink(m_shm.Host(name)), fs::read_symlink(m_tree.Host(std::string("top/") + name)));
        // Copying the same link again fails, since the name is now taken.
        EXPECT_FALSE(CopyTreeEntry(top.Get(), entries.at(name), shm.Get(), name, TREE_COPY_FAIL_IF_EXISTS, {}));
        EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    }
    EXPECT_FALSE(CopyTreeEntry(top.Get(), entries.at("sub"), shm.Get(), "sub", 0, {}));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // The link table is shared by both copies below, so the second name of the same file becomes a
    // link to the first copy instead of a new file.
    const Handle links(CreateTreeLinkTable());
    BOOL created = FALSE;
    const Handle copy(CreateTreeSubfolder(shm.Get(), "sub", sub.Get(), &created));
    ASSERT_TRUE(copy.Valid() && created);
    // Starts with every bit set, so the checks prove that the copy wrote 0 to it.
    DWORD lost = ~DWORD{0};
    ASSERT_TRUE(CopyTreeEntry(top.Get(), entries.at("file.txt"), shm.Get(), "file.txt",
                              TREE_COPY_FAIL_IF_EXISTS | TREE_COPY_AS_MOVED, {}, links.Get(), &lost));
    EXPECT_EQ(lost, 0u);
    ASSERT_TRUE(CopyTreeEntry(sub.Get(), entries.at("second.txt"), copy.Get(), "second.txt",
                              TREE_COPY_FAIL_IF_EXISTS | TREE_COPY_AS_MOVED, {}, links.Get(), &lost));
    // The same inode number shows that the two copied names are one file.
    EXPECT_EQ(Stat(m_shm.Host("file.txt")).st_ino, Stat(m_shm.Host("sub/second.txt")).st_ino);
    // FinishMovedTreeFolder carries over the source folder's bits, group and user attributes.
    ASSERT_TRUE(FinishMovedTreeFolder(sub.Get(), copy.Get(), &lost));
    EXPECT_EQ(lost, 0u);
    EXPECT_EQ(Stat(m_shm.Host("sub")).st_mode & 07777, 02750u);
    EXPECT_EQ(Stat(m_shm.Host("sub")).st_gid, Stat(m_tree.Host("top/sub")).st_gid);
    char value[16] = {};
    EXPECT_EQ(::lgetxattr(m_shm.Host("sub").c_str(), "user.comment", value, sizeof value), 6);
    EXPECT_EQ(std::string(value), "folder");
}

// Whether a move may empty a folder once its contents arrived elsewhere.
TEST_F(TreeApiTest, AFolderTellsWhetherItsEntriesMayBeRemoved)
{
    const Handle top(OpenTreeFolder("T:\\top"));
    EXPECT_TRUE(CanRemoveFromTreeFolder(top.Get()));
    // Permissions do not restrict root, so the refused case cannot be shown when running as root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may change every folder";
    // Taking write away from top means its entries may no longer be removed.
    ASSERT_EQ(::chmod(m_tree.Host("top").c_str(), 0555), 0);
    EXPECT_FALSE(CanRemoveFromTreeFolder(top.Get()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Write is given back so that the temporary tree can be removed after the test.
    ASSERT_EQ(::chmod(m_tree.Host("top").c_str(), 0755), 0);
}

}  // namespace
