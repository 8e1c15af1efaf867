/*
 * Checks ZQServiceFile, which writes and removes a D-Bus session service file for the Quillzap
 * name under the user's data home. Contents puts the program in single quotes on the Exec line and
 * refuses what no single line can carry. Register makes the missing folders and replaces an older
 * file, and Unregister also succeeds when the file is already gone. Failures set the platform last
 * error, and FailureText names the service, the path and that error's message.
 */
#include "common/ZQServiceFile.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each call builds a new object, so the tests see results only through the files on disk and the
// last error.
ZQServiceFile Quillzap()
{
    return ZQServiceFile(ZQServiceFile::kQuillzapService);
}

class ZQServiceFileTest : public ::testing::Test {
protected:
    // This is where the file must land when XDG_DATA_HOME is unset or relative, as
    // DataHomeDefaultsToTheHomeFolder checks.
    fs::path ServiceFile() const { return fs::path(m_home.Home()) / ".local/share/dbus-1/services/vmr.zqy.Quillzap.service"; }

    std::string Read(const fs::path& path) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ZQPrivateHome m_home;
};

TEST(ZQServiceFileContentsTest, QuotesTheProgramForTheExecLine)
{
    struct Row {
        std::string program;
        std::string exec;  // empty: refused
    };
    // Worked case: "it's" becomes 'it'\''s' for the shell-style split, and then each backslash is
    // doubled for the key file, giving 'it'\\''s'. Shell characters such as $, ; and backticks
    // pass through unchanged inside the quotes; a newline, a tab or an empty program is refused.
    const Row rows[] = {
        {"/usr/bin/zqy", "'/usr/bin/zqy'"},
        // The quote escaped for the split, its backslash for the key file.
        {"/opt/zq y/it's/zqy", "'/opt/zq y/it'\\\\''s/zqy'"},
        {"/opt/back\\slash/zqy", "'/opt/back\\\\slash/zqy'"},
        {"/opt/$HOME;rm -rf ~/`x`", "'/opt/$HOME;rm -rf ~/`x`'"},
        {"/opt/line\nExec=/bin/evil", ""},
        {"/opt/tab\tname", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        std::string expected =
            row.exec.empty() ? std::string() : "[D-BUS Service]\nName=vmr.zqy.Quillzap\nExec=" + row.exec + "\n";
        EXPECT_EQ(Quillzap().Contents(row.program), expected);
    }
}

TEST_F(ZQServiceFileTest, RegisterWritesTheFileWithItsFoldersAndUnregisterRemovesIt)
{
    // No services folder exists at first, so Register has to create the whole chain of folders.
    ASSERT_FALSE(fs::exists(ServiceFile().parent_path()));
    EXPECT_EQ(Quillzap().GetPath(), plat::FromHost(ServiceFile().string()));

    ASSERT_TRUE(Quillzap().Register("/usr/bin/zqy"));
    EXPECT_EQ(Read(ServiceFile()), "[D-BUS Service]\nName=vmr.zqy.Quillzap\nExec='/usr/bin/zqy'\n");
    // Registering again overwrites the Exec line instead of adding a second one.
    ASSERT_TRUE(Quillzap().Register("/usr/local/bin/zqy"));
    EXPECT_EQ(Read(ServiceFile()), "[D-BUS Service]\nName=vmr.zqy.Quillzap\nExec='/usr/local/bin/zqy'\n");

    EXPECT_TRUE(Quillzap().Unregister());
    EXPECT_FALSE(fs::exists(ServiceFile()));
    // Removing a file that is already gone still reports success.
    EXPECT_TRUE(Quillzap().Unregister());
}

TEST_F(ZQServiceFileTest, AProgramNoLineCanCarryWritesNothingAndSaysWhy)
{
    EXPECT_FALSE(Quillzap().Register("/opt/a\nb"));
    // A program path with a newline fails with ERROR_BAD_PATHNAME and leaves no file behind.
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_BAD_PATHNAME);
    const std::string text = Quillzap().FailureText(true);
    EXPECT_NE(text.find("vmr.zqy.Quillzap"), std::string::npos) << text;
    EXPECT_NE(text.find(Quillzap().GetPath()), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(ServiceFile()));
}

// What stands in the way of the file is named as the reason, never the
// text of success.
TEST_F(ZQServiceFileTest, ARegistrationThatFailsNamesItsReason)
{
    struct Row {
        const char* what;
        fs::path inTheWay;
        bool folder;
        bool registering;
        plat::DWORD error;
    };
    const fs::path services = ServiceFile().parent_path();
    const Row rows[] = {
        {"the services folder a file", services, false, true, plat::ERROR_ALREADY_EXISTS},
        {"the bus's data folder a file", services.parent_path(), false, true, plat::ERROR_ALREADY_EXISTS},
        {"the service file a folder, registering", ServiceFile(), true, true, plat::ERROR_ACCESS_DENIED},
        {"the service file a folder, unregistering", ServiceFile(), true, false, plat::ERROR_ACCESS_DENIED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts again from a missing data folder, so an obstacle from an earlier row
        // cannot affect this one.
        fs::remove_all(services.parent_path());
        fs::create_directories(row.inTheWay.parent_path());
        // The folder gets something inside, so it cannot be removed as an empty one.
        if (row.folder)
            fs::create_directories(row.inTheWay / "inside");
        else
            std::ofstream(row.inTheWay) << "in the way";
        // Clearing the error first ensures the value checked below comes from this call.
        plat::SetLastError(0);
        EXPECT_FALSE(row.registering ? Quillzap().Register("/usr/bin/zqy") : Quillzap().Unregister());
        EXPECT_EQ(plat::GetLastError(), row.error);
        const std::string text = Quillzap().FailureText(row.registering);
        // The failure text must end with the system message for the expected error.
        EXPECT_TRUE(text.ends_with(plat::FormatMessage(row.error))) << text;
    }
}

TEST_F(ZQServiceFileTest, DataHomeDefaultsToTheHomeFolder)
{
    std::string saved = std::getenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Quillzap().GetPath(), plat::FromHost(ServiceFile().string()));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Quillzap().GetPath(), plat::FromHost(ServiceFile().string()));
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
