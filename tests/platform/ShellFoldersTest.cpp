/*
 * Tests how program-form paths on drive C:, which maps to the host root, are produced for shell
 * folders, the temporary folder, temporary file names and system folders. The fixture gives each
 * test a private home and a drive table holding only C:. Special folders come from user-dirs.dirs,
 * the environment and fixed defaults. The temporary folder must be a 0700 folder owned by the
 * user, with fallbacks exercised through planted files and injected faults. InjectFault and
 * ClearFaults change the global behaviour of later calls, so any test that injects a fault clears
 * it before it ends.
 */
#include "platform/ShellFolders.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A host path under C: (the root) written in program form, independently of FromHost.
std::string OnC(std::string host)
{
    std::replace(host.begin(), host.end(), '/', '\\');
    return "C:" + host;
}

class ShellFoldersTest : public ::testing::Test {
protected:
    void WriteUserDirs(const std::string& text)
    {
        std::ofstream(m_home.Home() + "/.config/user-dirs.dirs") << text;
    }

    std::string RuntimeFolder() const { return m_home.Home() + "/run/zqy"; }
    // The fallback is per effective uid, so users never share it.
    static std::string Fallback() { return "/tmp/zqy-" + std::to_string(::geteuid()); }

    // The temporary folder is `used`: a folder of the user's own, 0700.
    static void ExpectTempPathIsPrivate(const std::string& used)
    {
        // GetTempPath returns the folder with a trailing backslash.
        EXPECT_EQ(plat::GetTempPath(), OnC(used) + "\\");
        struct stat st {};
        ASSERT_EQ(::lstat(used.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // Masking with 07777 also checks that no setuid, setgid or sticky bit is set beside 0700.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }

    ZQPrivateHome m_home;
    ZQScopedDrives m_onlyC{{}};
};

TEST_F(ShellFoldersTest, FoldersFromTheUserDirectories)
{
    const std::string home = m_home.Home();
    // $HOME is expanded and \$ yields a literal dollar sign, giving "My $Desk". The music entry
    // has no row and only checks that parsing continues past the desktop line.
    WriteUserDirs("# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/My \\$Desk\"\n"
                  "XDG_MUSIC_DIR=\"/srv/music\"\n");
    ::setenv("XDG_DOCUMENTS_DIR", (home + "/Dokumente").c_str(), 1);
    struct Row {
        int csidl;
        std::string path;
    };
    // The common folders are fixed system paths, not taken from the home.
    const Row rows[] = {
        {plat::CSIDL_DESKTOPDIRECTORY, OnC(home + "/My $Desk")},
        {plat::CSIDL_PERSONAL, OnC(home + "/Dokumente")},
        {plat::CSIDL_PROFILE, OnC(home)},
        {plat::CSIDL_STARTUP, OnC(home + "/.config/autostart")},
        {plat::CSIDL_PROGRAMS, OnC(home + "/.local/share/applications")},
        {plat::CSIDL_FONTS, OnC(home + "/.local/share/fonts")},
        {plat::CSIDL_SENDTO, OnC(home + "/.local/share/zqy/SendTo")},
        {plat::CSIDL_COMMON_PROGRAMS, "C:\\usr\\share\\applications"},
        {plat::CSIDL_COMMON_STARTUP, "C:\\etc\\xdg\\autostart"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.csidl);
        EXPECT_EQ(plat::GetSpecialFolderPath(row.csidl), row.path);
    }
}

TEST_F(ShellFoldersTest, DefaultsWhenNothingSaysOtherwise)
{
    const std::string home = m_home.Home();
    ::unsetenv("XDG_DOCUMENTS_DIR");
    // A relative folder is not a folder the file may name.
    WriteUserDirs("XDG_DESKTOP_DIR=\"Desktop2\"\n");
    EXPECT_EQ(plat::GetSpecialFolderPath(plat::CSIDL_DESKTOPDIRECTORY), OnC(home + "/Desktop"));
    EXPECT_EQ(plat::GetSpecialFolderPath(plat::CSIDL_PERSONAL), OnC(home + "/Documents"));
    // Each id without a mapping, here the cookies and history ids and a value with no row, yields
    // an empty string.
    for (const int csidl : {plat::CSIDL_COOKIES, plat::CSIDL_HISTORY, 0x7777}) {
        SCOPED_TRACE(csidl);
        // The error is reset so the expectation proves the call itself set ERROR_PATH_NOT_FOUND.
        plat::SetLastError(0);
        EXPECT_EQ(plat::GetSpecialFolderPath(csidl), "");
        EXPECT_EQ(plat::GetLastError(), plat::ERROR_PATH_NOT_FOUND);
    }
}

TEST_F(ShellFoldersTest, TempFolderIsPrivateToTheUser)
{
    const std::string elsewhere = m_home.Home() + "/elsewhere";
    fs::create_directory(elsewhere);
    struct Row {
        const char* what;
        void (*prepare)(const std::string& folder, const std::string& elsewhere);
        bool usesRuntime;
    };
    // A new or too-open folder at the runtime location is still used, and must come out 0700. A
    // symbolic link or a plain file there sends the temporary folder to the fallback. The chmod
    // follows mkdir because the umask can strip bits from mkdir's mode.
    const Row rows[] = {
        {"new", [](const std::string&, const std::string&) {}, true},
        {"too open", [](const std::string& f, const std::string&) { ::mkdir(f.c_str(), 0777); ::chmod(f.c_str(), 0777); }, true},
        {"a link", [](const std::string& f, const std::string& e) { fs::create_directory_symlink(e, f); }, false},
        {"a file", [](const std::string& f, const std::string&) { std::ofstream(f) << "x"; }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with nothing at the runtime location.
        fs::remove_all(RuntimeFolder());
        row.prepare(RuntimeFolder(), elsewhere);
        ExpectTempPathIsPrivate(row.usesRuntime ? RuntimeFolder() : Fallback());
    }
}

// Gives a folder to another user: run by the part of the suite that runs as root.
class ShellFoldersRootTest : public ShellFoldersTest {};

TEST_F(ShellFoldersRootTest, ARuntimeFolderOfSomeoneElsesIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user takes root";
    ASSERT_EQ(::mkdir(RuntimeFolder().c_str(), 0700), 0);
    // uid 12345 stands for any user other than the one running the test.
    ASSERT_EQ(::chown(RuntimeFolder().c_str(), 12345, 12345), 0);
    ExpectTempPathIsPrivate(Fallback());
}

// Without a runtime folder, a shared temporary folder someone else made
// first is refused; the folder then is one in the user's own cache folder
// (made when missing), per host, as private as the others.
TEST_F(ShellFoldersTest, TempFolderTakenBySomeoneElseGivesWayToOneOfTheUsersOwn)
{
    // Saved so the runtime variable can be set back at the end of the test.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = saved ? saved : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string cache = m_home.Home() + "/new-cache";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // Passing one less than the buffer size keeps a terminating zero even if the name is
    // truncated.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string own = cache + "/zqy-run-" + host;

    // The injected fault makes the shared /tmp/zqy- folder fail with access denied, so the folder
    // in XDG_CACHE_HOME is made and used.
    plat::InjectFault("GetTempPath", plat::ERROR_ACCESS_DENIED, "/tmp/zqy-");
    EXPECT_EQ(plat::GetTempPath(), OnC(own) + "\\");
    struct stat st {};
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // Nothing usable anywhere: no folder, and the caller is told.
    plat::InjectFault("GetTempPath", plat::ERROR_ACCESS_DENIED, "/zqy-run-");
    EXPECT_EQ(plat::GetTempPath(), "");
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
    // Cleared so the faults do not leak into later tests.
    plat::ClearFaults();
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

TEST_F(ShellFoldersTest, TempFileNamesAreCreatedExclusively)
{
    const std::string dir = OnC(m_home.Home());
    const std::string first = plat::GetTempFileName(dir, "ZQT");
    // The directory is given with and without a trailing backslash, and both must yield dir + "\"
    // + file with a single separator.
    const std::string second = plat::GetTempFileName(dir + "\\", "ZQT");
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        SCOPED_TRACE(name);
        const std::string file = name.substr(name.rfind('\\') + 1);
        EXPECT_EQ(name, dir + "\\" + file);
        EXPECT_EQ(file.compare(0, 3, "ZQT"), 0);
        EXPECT_EQ(file.substr(file.size() - 4), ".tmp");
        // Every character between the prefix and ".tmp" must be an uppercase hex digit.
        EXPECT_EQ(file.find_first_not_of("0123456789ABCDEF", 3), file.size() - 4);
        EXPECT_TRUE(fs::is_regular_file(plat::ToHost(name)));
    }
    // A nonzero unique number gives prefix plus that number in hex, here ZQ1A2B.tmp, and the next
    // line shows no file is created.
    EXPECT_EQ(plat::GetTempFileName(dir, "ZQ", 0x1A2B), dir + "\\ZQ1A2B.tmp");
    EXPECT_FALSE(fs::exists(m_home.Home() + "/ZQ1A2B.tmp"));
}

TEST_F(ShellFoldersTest, TempFileNameFailures)
{
    const std::string dir = OnC(m_home.Home());
    struct Row {
        std::string dir;
        std::string prefix;
        plat::DWORD error;
    };
    // The rows cover a missing folder, prefixes holding a separator, and drive Q:, which the drive
    // table lacks.
    const Row rows[] = {
        {dir + "\\missing", "ZQ", plat::ERROR_DIRECTORY},
        {dir, "..\\ZQ", plat::ERROR_INVALID_NAME},
        {dir, "a/b", plat::ERROR_INVALID_NAME},
        {"Q:\\", "ZQ", plat::ERROR_PATH_NOT_FOUND},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dir + " " + row.prefix);
        plat::SetLastError(0);
        EXPECT_EQ(plat::GetTempFileName(row.dir, row.prefix), "");
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
    plat::InjectFault("GetTempFileName", plat::ERROR_DISK_FULL, "", 1);
    EXPECT_EQ(plat::GetTempFileName(dir, "ZQ"), "");
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_DISK_FULL);
    EXPECT_NE(plat::GetTempFileName(dir, "ZQ"), "");
}

TEST_F(ShellFoldersTest, ProgramAndSystemFolders)
{
    // The Windows folder maps to /usr and the system folder to /usr/bin.
    EXPECT_EQ(plat::GetWindowsDirectory(), "C:\\usr");
    EXPECT_EQ(plat::GetSystemDirectory(), "C:\\usr\\bin");
    // The module file name is the running executable as given by /proc/self/exe.
    EXPECT_EQ(plat::GetModuleFileName(), OnC(fs::read_symlink("/proc/self/exe").string()));
}

}  // namespace
