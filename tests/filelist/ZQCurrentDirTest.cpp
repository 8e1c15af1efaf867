/*
 * Tests ZQCurrentDir, a per-drive table of remembered directories indexed from 0 as the letters
 * from A. SaveAll and LoadAll keep it in the profile section "Directory" under keys such as "T:".
 * The table is static, so the fixture calls Init before and after each test. It also gives the
 * profile a private home and maps T: onto a temporary tree with work, work\sub and other. The
 * process fixture saves and restores the process's current directory, which its tests change.
 */
#include "filelist/ZQCurrentDir.h"

#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "tests/support/ZQForeignLock.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZQCurrentDirTest : public ::testing::Test {
protected:
    ZQCurrentDirTest() { ZQCurrentDir::Init(); }
    ~ZQCurrentDirTest() override { ZQCurrentDir::Init(); }

    ZQPrivateHome m_home;
    ZQTempTree m_tree{"work/", "work/sub/", "other/"};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQCurrentDirTest, AFreshInstallationStartsEveryDriveAtItsRoot)
{
    ZQCurrentDir::LoadAll();
    for (int drive = 0; drive < ZQCurrentDir::kDriveCount; ++drive) {
        // Index to letter: 0 is "A:\" and 19 is 'A'+19, which is "T:\".
        const std::string root = std::string(1, static_cast<char>('A' + drive)) + ":\\";
        SCOPED_TRACE(root);
        EXPECT_EQ(ZQCurrentDir::GetDriveDir(drive).GetText(), root);
    }
}

TEST_F(ZQCurrentDirTest, SaveAllAndLoadAllKeepOneDirectoryPerDriveUnderItsLetter)
{
    // Index 19 is T and 3 is D. D is not mapped, yet SetDriveDir still accepts it.
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(19, "T:\\work\\sub"));
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(3, "D:\\ﾃﾞｰﾀ"));
    ASSERT_TRUE(ZQCurrentDir::SaveAll());
    EXPECT_EQ(plat::GetProfileString("Directory", "T:"), "T:\\work\\sub");
    EXPECT_EQ(plat::GetProfileString("Directory", "D:"), "D:\\ﾃﾞｰﾀ");
    // The "missing" default is not returned, so the A: key is present with an empty value.
    EXPECT_EQ(plat::GetProfileString("Directory", "A:", "missing"), "");

    ZQCurrentDir::Init();
    ZQCurrentDir::LoadAll();
    EXPECT_EQ(ZQCurrentDir::GetDriveDir(19).GetText(), "T:\\work\\sub");
    EXPECT_EQ(ZQCurrentDir::GetDriveDir(3).GetText(), "D:\\ﾃﾞｰﾀ");
    // Saved empty: nothing remembered, so the drive starts at its root.
    EXPECT_EQ(ZQCurrentDir::GetDriveDir(0).GetText(), "A:\\");
}

TEST_F(ZQCurrentDirTest, GetDriveDirFallsBackToTheRootAndRefusesOtherIndexes)
{
    // SetDriveDir stores any text for an index in range. GetDriveDir returns that text only when
    // it names the same drive (in either letter case) and otherwise falls back to the root.
    // Indexes -1 and 26 are refused on both sides, and GetDriveDir then returns "".
    const struct {
        const char* label;
        int drive;
        const char* stored;
        const char* expected;
    } rows[] = {
        {"remembered", 19, "T:\\work", "T:\\work"},
        {"lower-case letter", 19, "t:\\work", "t:\\work"},
        {"nothing remembered", 19, "", "T:\\"},
        {"another drive", 19, "U:\\work", "T:\\"},
        {"a network path", 19, "\\\\server\\share", "T:\\"},
        {"index -1", -1, nullptr, ""},
        {"index 26", 26, nullptr, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(ZQCurrentDir::SetDriveDir(row.drive, row.stored ? row.stored : "X:\\"), row.stored != nullptr);
        EXPECT_EQ(ZQCurrentDir::GetDriveDir(row.drive).GetText(), row.expected);
    }
}

TEST_F(ZQCurrentDirTest, RememberDirStoresThePathForItsDriveWhenItsDriveExists)
{
    const struct {
        const char* label;
        const char* path;
        int drive;
        plat::DWORD error;  // 0: remembered
    } rows[] = {
        {"existing directory", "T:\\work\\sub", 19, 0},
        {"deleted directory under an existing one", "T:\\work\\gone", 19, 0},
        {"several missing levels", "T:\\gone\\deeper\\still", 19, 0},
        {"drive root", "T:\\", 19, 0},
        {"unmapped drive", "Q:\\data", 16, plat::ERROR_INVALID_DRIVE},
        {"unknown server", "\\\\nosuchserver\\share\\dir", -1, plat::ERROR_BAD_NETPATH},
    };
    // RememberDir succeeds whenever the drive exists, even if the directory or several of its
    // parents are missing. On failure the entry stays at the root Init gave it, and the error is
    // kept for GetLastRememberError.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ZQCurrentDir::Init();
        EXPECT_EQ(ZQCurrentDir::RememberDir(row.path), row.error == 0);
        const ZQPath expected = row.error == 0 ? ZQPath(row.path) : ZQPath(row.drive);
        EXPECT_EQ(ZQCurrentDir::GetDriveDir(row.drive).GetText(), expected.GetText());
        if (row.error != 0) {
            EXPECT_EQ(ZQCurrentDir::GetLastRememberError(), row.error);
        }
    }
}

TEST_F(ZQCurrentDirTest, AnExclusivelyLockedDirectoryIsNotRemembered)
{
    // Sets T:\other first, so the failed attempt can be seen to leave the entry unchanged.
    ASSERT_TRUE(ZQCurrentDir::RememberDir("T:\\other"));
    {
        // An exclusive lock held by another party makes RememberDir fail with access denied.
        const ZQForeignLock sortWriteBack("T:\\work\\sub", ZQDirectoryLocks::kExclusive);
        EXPECT_FALSE(ZQCurrentDir::RememberDir("T:\\work\\sub"));
        EXPECT_EQ(ZQCurrentDir::GetLastRememberError(), plat::ERROR_ACCESS_DENIED);
        EXPECT_EQ(ZQCurrentDir::GetDriveDir(19).GetText(), "T:\\other");
    }

    // Read and write locks of running commands do not stand in the way.
    for (int weaker : {ZQDirectoryLocks::kWrite, ZQDirectoryLocks::kRead, ZQDirectoryLocks::kNone}) {
        SCOPED_TRACE(weaker);
        const ZQForeignLock running("T:\\work", weaker);
        EXPECT_TRUE(ZQCurrentDir::RememberDir("T:\\work"));
        EXPECT_EQ(ZQCurrentDir::GetDriveDir(19).GetText(), "T:\\work");
        // Resets the entry each time round, so every lock level shows its own change.
        ASSERT_TRUE(ZQCurrentDir::SetDriveDir(19, "T:\\other"));
    }
}

class ZQCurrentDirProcessTest : public ZQCurrentDirTest {
protected:
    ZQCurrentDirProcessTest() : m_saved(plat::GetCurrentDirectory()) {}
    ~ZQCurrentDirProcessTest() override { plat::SetCurrentDirectory(m_saved); }

    std::string m_saved;
};

TEST_F(ZQCurrentDirProcessTest, GetCurrentDirAnswersTheRememberedDirectoryOfTheProcesssDrive)
{
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\work\\sub"));
    ASSERT_EQ(plat::GetCurrentDirectory(), "T:\\work\\sub");

    // Nothing remembered yet: the process's directory is remembered.
    EXPECT_EQ(ZQCurrentDir::GetCurrentDir().GetText(), "T:\\work\\sub");
    EXPECT_EQ(ZQCurrentDir::GetDriveDir(19).GetText(), "T:\\work\\sub");

    // Once something is remembered, GetCurrentDir follows the table rather than the process's
    // directory.
    ASSERT_TRUE(ZQCurrentDir::RememberDir("T:\\other"));
    EXPECT_EQ(ZQCurrentDir::GetCurrentDir().GetText(), "T:\\other");
}

TEST_F(ZQCurrentDirProcessTest, AFirstStartOpensTheFolderTheProgramWasStartedIn)
{
    // Nothing stored: a new user's first start, from a terminal in T:\work\sub.
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\work\\sub"));
    ZQCurrentDir::LoadAll();
    EXPECT_EQ(ZQCurrentDir::GetCurrentDir().GetText(), "T:\\work\\sub");
    // Drives never visited still start at their roots.
    EXPECT_EQ(ZQCurrentDir::GetDriveDir(3).GetText(), "D:\\");

    // Once a folder was stored for the drive, the next start opens it.
    ASSERT_TRUE(ZQCurrentDir::RememberDir("T:\\other"));
    ASSERT_TRUE(ZQCurrentDir::SaveAll());
    ZQCurrentDir::Init();
    ZQCurrentDir::LoadAll();
    EXPECT_EQ(ZQCurrentDir::GetCurrentDir().GetText(), "T:\\other");
}

// Started from a folder removed since: the folder is named as it was, and
// the folder change to it opens the nearest one that is left.
TEST_F(ZQCurrentDirProcessTest, AFirstStartFromARemovedFolderNamesItAsItWas)
{
    m_tree.Add("work/sub/gone/");
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\work\\sub\\gone"));
    // The folder is removed while it is still the process's current directory, before LoadAll
    // runs.
    ASSERT_TRUE(plat::RemoveDirectory("T:\\work\\sub\\gone"));
    ZQCurrentDir::LoadAll();
    EXPECT_EQ(ZQCurrentDir::GetProcessDir().GetText(), "T:\\work\\sub\\gone");
    EXPECT_EQ(ZQCurrentDir::GetCurrentDir().GetText(), "T:\\work\\sub\\gone");
}

}  // namespace
