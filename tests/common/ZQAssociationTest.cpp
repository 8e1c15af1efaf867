/*
 * Checks FindAssociatedExecutable, which maps a file extension to a program. The path runs through
 * MIME glob weights, default-application lists, the MIME cache and desktop entries. The fixture
 * points XDG_DATA_DIRS and XDG_CONFIG_DIRS at a temporary system tree and puts each value back in
 * TearDown. Per-user files go under the private home supplied by ZQPrivateHome.
 */
#include "common/ZQAssociation.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Private XDG folders: the user's under the private home, the system's in
// a tree of the test's own.
class ZQAssociationTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"XDG_DATA_DIRS", m_system.Host("share")},
                                          {"XDG_CONFIG_DIRS", m_system.Host("xdg")}}) {
            const char* old = std::getenv(name);
            // A variable that was unset is saved as an empty string.
            m_saved.emplace_back(name, old ? old : "");
            ::setenv(name, value.c_str(), 1);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::string User(const std::string& relative) const { return m_home.Home() + "/" + relative; }

    ZQPrivateHome m_home;
    ZQTempTree m_system{"share/", "xdg/"};
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(ZQAssociationTest, TheTypeOfTheExtensionLeadsThroughTheListsToTheEntrysProgram)
{
    m_system.Add("share/mime/globs2",
                 "# comment\n50:text/plain:*.txt\n10:text/x-weak:*.txt\n50:text/x-readme:*.README:cs\n");
    m_system.Add("share/applications/plain.desktop", "[Desktop Entry]\nExec=\"/opt/my editor/ed\" --new %f\n");
    m_system.Add("share/applications/readme.desktop", "[Desktop Action x]\nExec=wrong\n[Desktop Entry]\nExec=less\n");
    m_system.Add("share/applications/mimeinfo.cache", "[MIME Cache]\ntext/x-readme=readme.desktop;\n");
    m_system.Add("xdg/mimeapps.list", "[Default Applications]\ntext/plain=gone.desktop;plain.desktop;\n");
    // Trace: "TXT" matches *.txt regardless of case, and weight 50 text/plain outranks weight 10
    // text/x-weak. gone.desktop has no file, so the list falls through to plain.desktop. Its
    // quoted program path comes back as a C: path with backslashes, with the arguments dropped.
    EXPECT_EQ(FindAssociatedExecutable("TXT"), "C:\\opt\\my editor\\ed");
    // *.README carries the cs flag and so matches only that exact case. With no default listed,
    // the cache names readme.desktop, and Exec is taken from its Desktop Entry group, not the
    // action group before it.
    EXPECT_EQ(FindAssociatedExecutable("README"), "less");
    EXPECT_EQ(FindAssociatedExecutable("readme"), "");
    // No glob covers these, so the result is an empty string.
    EXPECT_EQ(FindAssociatedExecutable("odt"), "");
    EXPECT_EQ(FindAssociatedExecutable(""), "");
}

TEST_F(ZQAssociationTest, TheUsersChoiceComesFirst)
{
    m_system.Add("share/mime/globs2", "50:text/plain:*.txt\n");
    m_system.Add("share/applications/system.desktop", "[Desktop Entry]\nExec=system-editor %f\n");
    m_system.Add("xdg/mimeapps.list", "[Default Applications]\ntext/plain=system.desktop\n");
    EXPECT_EQ(FindAssociatedExecutable("txt"), "system-editor");
    // The user's data and config folders under the home take precedence over the system default
    // set up above.
    std::filesystem::create_directories(User(".local/share/applications"));
    std::ofstream(User(".local/share/applications/mine.desktop")) << "[Desktop Entry]\nExec=my-editor\n";
    std::ofstream(User(".config/mimeapps.list")) << "[Default Applications]\ntext/plain=mine.desktop;\n";
    EXPECT_EQ(FindAssociatedExecutable("txt"), "my-editor");
}

}  // namespace
