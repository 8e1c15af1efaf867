/*
 * Tests MoveToTrash and its helpers against a temporary tree mapped as drive T: and a private
 * home, checking the files/ and info/ folders of the trash an entry went to. Entries of the home
 * volume go to the home trash, and those on /dev/shm go to a .Trash- folder at that volume's top.
 * Each move leaves a .trashinfo record, whose Path line RecordedPath extracts. Other tests spoil
 * the trash, inject a fault or mount a volume inside a folder, and expect the entry to stay in
 * place with a given error. Faults are cleared in TearDown.
 */
#include "platform/TrashApi.h"

#include "platform/LastError.h"
#include "platform/VolumeMount.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using namespace plat;
namespace fs = std::filesystem;

std::string ReadText(const std::string& hostPath)
{
    std::ifstream in(hostPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "Path=" line of a record, and whether its date line has the required form.
std::string RecordedPath(const std::string& infoText)
{
    // The record must be exactly three lines in the freedesktop .trashinfo form, with a date and
    // time but no zone; anything else yields "(malformed)", which no expected path equals.
    static const std::regex kRecord(
        "\\[Trash Info\\]\nPath=([^\n]*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::smatch match;
    return std::regex_match(infoText, match, kRecord) ? match[1].str() : "(malformed)";
}

class TrashApiTest : public ::testing::Test {
protected:
    // Clears injected faults even when a test stops midway, so none carries into the next test.
    void TearDown() override { ClearFaults(); }

    std::string HomeTrash() const { return m_home.Home() + "/.local/share/Trash"; }

    // Members are built in this order: the home, then the tree with its three files, then T:
    // mapped to the tree root, which needs the tree to exist already.
    ZQPrivateHome m_home;
    ZQTempTree m_tree{{"dir/inner.txt", "dir/deep/x.txt", "outside/keep.txt"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(TrashApiTest, EntriesOfTheHomeVolumeGoToTheHomeTrashWithARecord)
{
    // A link inside dir that points outside it, to check that moving dir takes the link and not
    // its target.
    fs::create_directory_symlink(m_tree.Host("outside"), m_tree.Host("dir/link"));
    m_tree.Add("名 前%.txt", "x");
    struct Row {
        const char* name;
        const char* encoded;
    };
    // Path is percent-encoded: each UTF-8 byte of the name, the space as %20 and the percent sign
    // itself as %25, while plain ASCII such as dir stays as it is.
    const Row rows[] = {
        {"dir", "/dir"},
        {"名 前%.txt", "/%E5%90%8D%20%E5%89%8D%25.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(MoveToTrash(std::string("T:\\") + row.name)) << GetLastError();
        // symlink_status, so a link left behind would count even if it dangles.
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_tree.Host(row.name))));
        EXPECT_TRUE(fs::exists(HomeTrash() + "/files/" + row.name));
        const std::string info = ReadText(HomeTrash() + "/info/" + row.name + ".trashinfo");
        EXPECT_EQ(RecordedPath(info), m_tree.Root() + row.encoded);
    }
    // The link went with its folder; what it pointed at is untouched.
    EXPECT_TRUE(fs::is_symlink(HomeTrash() + "/files/dir/link"));
    EXPECT_TRUE(m_tree.Exists("outside/keep.txt"));
    EXPECT_TRUE(fs::exists(HomeTrash() + "/files/dir/deep/x.txt"));
}

TEST_F(TrashApiTest, ATakenTrashNameGetsANumber)
{
    m_tree.Add("a/same.txt", "first");
    m_tree.Add("b/same.txt", "second");
    ASSERT_TRUE(MoveToTrash("T:\\a\\same.txt"));
    ASSERT_TRUE(MoveToTrash("T:\\b\\same.txt"));
    EXPECT_EQ(ReadText(HomeTrash() + "/files/same.txt"), "first");
    // The second same.txt gets the suffix .2, and its record is named after the suffixed name.
    EXPECT_EQ(ReadText(HomeTrash() + "/files/same.txt.2"), "second");
    EXPECT_EQ(RecordedPath(ReadText(HomeTrash() + "/info/same.txt.2.trashinfo")), m_tree.Root() + "/b/same.txt");
}

TEST_F(TrashApiTest, WithoutAUsableTrashTheEntryStaysAndNothingIsDeleted)
{
    struct Row {
        const char* label;
        std::function<void()> spoil;
        DWORD error;
    };
    const std::string trash = HomeTrash();
    m_tree.Add("elsewhere/");
    const std::string elsewhere = m_tree.Host("elsewhere");
    // The first three rows leave the home trash unusable: it is a plain file, a link to elsewhere,
    // or has a files folder that is a link; the last row injects an error into MoveToTrash
    // instead.
    const Row rows[] = {
        {"trash is a file", [&] { std::ofstream(trash) << "x"; }, ERROR_ACCESS_DENIED},
        {"trash is a link", [&] { fs::create_directory_symlink(elsewhere, trash); }, ERROR_ACCESS_DENIED},
        {"files is a link", [&] { fs::create_directories(trash); fs::create_directory_symlink(elsewhere, trash + "/files"); },
         ERROR_ACCESS_DENIED},
        {"fault", [&] { InjectFault("MoveToTrash", ERROR_WRITE_PROTECT, "inner"); }, ERROR_WRITE_PROTECT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts with no trash; remove_all removes a link itself, not what it points at.
        fs::remove_all(trash);
        row.spoil();
        SetLastError(0);
        EXPECT_FALSE(MoveToTrash("T:\\dir\\inner.txt"));
        EXPECT_EQ(GetLastError(), row.error);
        EXPECT_TRUE(m_tree.Exists("dir/inner.txt"));
        // elsewhere must stay empty, so nothing was written through either link.
        EXPECT_EQ(fs::directory_iterator(elsewhere), fs::directory_iterator()) << "nothing went through a link";
        ClearFaults();
        std::error_code ignored;
        // Errors are ignored here, because after some rows neither path exists.
        fs::remove(trash + "/files", ignored);
        fs::remove(trash, ignored);
    }
}

TEST_F(TrashApiTest, MissingEntriesAndVolumeTopsAreRefused)
{
    // U: maps /dev/shm itself, the top of its volume.
    ZQScopedDrives shm({{'T', m_tree.Root()}, {'U', "/dev/shm"}});
    struct Row {
        const char* path;
        DWORD error;
    };
    const Row rows[] = {
        {"T:\\nothing.txt", ERROR_FILE_NOT_FOUND},
        {"T:\\nowhere\\nothing.txt", ERROR_PATH_NOT_FOUND},
        {"U:\\", ERROR_ACCESS_DENIED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        SetLastError(0);
        EXPECT_FALSE(MoveToTrash(row.path));
        EXPECT_EQ(GetLastError(), row.error);
    }
    // Refusing the volume top leaves /dev/shm in place.
    EXPECT_TRUE(fs::exists("/dev/shm"));
}

// /dev/shm is a volume of its own: its entries go to the trash at its top,
// recorded relative to that top.
TEST_F(TrashApiTest, EntriesOfAnotherVolumeGoToThatVolumesTrash)
{
    // The trash at that volume's top is named .Trash- followed by the user id.
    const std::string volumeTrash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    // Whether that trash existed before, so cleanup removes the folder only if this test made it;
    // if it is a link, the test is skipped.
    const bool hadTrash = fs::exists(fs::symlink_status(volumeTrash));
    if (hadTrash && fs::is_symlink(fs::symlink_status(volumeTrash)))
        GTEST_SKIP() << volumeTrash << " is a link";
    ZQTempTree shmTree({"f.txt"}, "/dev/shm");
    ZQScopedDrives shm({{'T', m_tree.Root()}, {'U', shmTree.Root()}});
    // The tree root without its /dev/shm/ prefix: records on this volume store paths relative to
    // its top.
    const std::string folder = shmTree.Root().substr(std::string("/dev/shm/").size());

    EXPECT_EQ(GetTrashFolder("U:\\f.txt"), volumeTrash);
    ASSERT_TRUE(MoveToTrash("U:\\f.txt")) << GetLastError();
    EXPECT_FALSE(shmTree.Exists("f.txt"));
    std::string trashedName;
    // Finds this test's record among any others there; its stem, without .trashinfo, is the
    // entry's name in files/.
    for (const auto& entry : fs::directory_iterator(volumeTrash + "/info")) {
        if (RecordedPath(ReadText(entry.path())) == folder + "/f.txt")
            trashedName = entry.path().stem().string();
    }
    ASSERT_FALSE(trashedName.empty());
    EXPECT_TRUE(fs::exists(volumeTrash + "/files/" + trashedName));
    // Removes only this test's entry, leaving others already in that trash.
    fs::remove(volumeTrash + "/files/" + trashedName);
    fs::remove(volumeTrash + "/info/" + trashedName + ".trashinfo");
    if (!hadTrash)
        fs::remove_all(volumeTrash);
}

// Mounts a volume: run by the part of the suite that runs as root.
class TrashApiMountTest : public TrashApiTest {};

// A folder holding a mount point (at any depth) stays where it is: the
// volume would go into the trash with it, and emptying the trash would
// delete its files. The folder is told by the mount table, as the caller
// named it; the mount point itself, a link and a file hold none.
TEST_F(TrashApiMountTest, AFolderHoldingAMountedVolumeStaysOutOfTheTrash)
{
    m_tree.Add("dir/deep/m/");
    const ZQScopedMount volume(ZQScopedMount::Kind::kTmpfs, m_tree.Host("dir/deep/m"));
    // Mounting needs root; when the mount fails, the test is skipped with its error.
    if (!volume.Mounted())
        GTEST_SKIP() << volume.Error();
    std::ofstream(m_tree.Host("dir/deep/m/on-the-volume.txt")) << "v";
    fs::create_directory_symlink(m_tree.Host("dir"), m_tree.Host("link"));

    // The answer comes in the caller's drive form, and a trailing backslash on the argument
    // changes nothing.
    EXPECT_EQ(FindMountPointInside("T:\\dir"), "T:\\dir\\deep\\m");
    EXPECT_EQ(FindMountPointInside("T:\\dir\\deep\\"), "T:\\dir\\deep\\m");
    // The mount point itself, a link to dir, a file, and a folder without a mount all report none.
    for (const char* none : {"T:\\dir\\deep\\m", "T:\\link", "T:\\dir\\inner.txt", "T:\\outside"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(FindMountPointInside(none), "");
    }

    EXPECT_FALSE(MoveToTrash("T:\\dir"));
    // Refused with ERROR_REPARSE_POINT_ENCOUNTERED, with the volume's file intact and nothing put
    // in the trash.
    EXPECT_EQ(GetLastError(), ERROR_REPARSE_POINT_ENCOUNTERED);
    EXPECT_EQ(ReadText(m_tree.Host("dir/deep/m/on-the-volume.txt")), "v");
    EXPECT_FALSE(fs::exists(HomeTrash() + "/files/dir"));
}

}  // namespace
