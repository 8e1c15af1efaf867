/*
 * Checks the about report: its title built from the version text, one line per archiver library
 * giving its version or an unused mark, and the report's sections. Section cuts out the body under
 * one heading, up to the next star, so each test compares one part alone. The fixture maps drive T
 * to a temporary tree and points the environment-file option into it. Afterwards it puts back the
 * option and korvel's creation switch, so no test leaks them.
 */
#include "app/ZQAboutReport.h"

#include "app/ZQArchiverSet.h"
#include "common/ZQFileUtil.h"
#include "common/ZQOsVersion.h"
#include "common/ZQVersion.h"
#include "korvel/Component.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The text between the heading `heading` and the next heading (or the end).
std::string Section(const std::string& report, const std::string& heading)
{
    // A heading that is not found gives "(missing)", which no expected body equals, so the test
    // fails rather than matching empty text.
    const std::size_t start = report.find(heading);
    if (start == std::string::npos)
        return "(missing)";
    const std::size_t body = start + heading.size();
    // For "★A\r\nx\r\n★B" and the heading "★A\r\n", next is the second star and the result is
    // "x\r\n"; with no later star, the rest of the report is taken.
    const std::size_t next = report.find("★", body);
    return report.substr(body, next == std::string::npos ? std::string::npos : next - body);
}

TEST(ZQAboutReportTest, TheTitleFromTheVersionText)
{
    EXPECT_EQ(FormatAboutTitle(kProgramVersion), "マルチスレッドタブファイラ zq/y   ver. 2.80 開発版(2021/08/11)");
    // A dotted date part becomes the date in parentheses. A major version under ten is padded with
    // a space, as "02.80" shows, and with no date part the parentheses stay empty.
    EXPECT_EQ(FormatAboutTitle("12.34.20240102"), "マルチスレッドタブファイラ zq/y   ver.12.34 開発版(2024/01/02)");
    EXPECT_EQ(FormatAboutTitle("02.80"), "マルチスレッドタブファイラ zq/y   ver. 2.80 開発版()");
}

TEST(ZQAboutReportTest, ArchiverVersionLines)
{
    // The number is in hundredths, right-aligned to five characters: 267 gives " 2.67" and 1234
    // gives "12.34". No number gives the unused mark.
    EXPECT_EQ(FormatArchiverVersionLine("UNLHA32.DLL", 267), "UNLHA32.DLL\tVer.  2.67\r\n");
    EXPECT_EQ(FormatArchiverVersionLine("TAR32.DLL", 1234), "TAR32.DLL\tVer. 12.34\r\n");
    EXPECT_EQ(FormatArchiverVersionLine("CAB32.DLL", std::nullopt), "CAB32.DLL\t- 未使用 -\r\n");
}

class ZQAboutReportBuildTest : public ::testing::Test {
protected:
    // m_tree is declared before m_drives, so it already exists when its root is handed to the
    // drive mapping.
    ZQAboutReportBuildTest() : m_tree({"settings/"}), m_drives({{'T', m_tree.Root()}})
    {
        m_oldEnvFile = ZQOptions::EnvFileName.Get();
        ZQOptions::EnvFileName.Set(ZQPath("T:\\settings\\EnvVar.txt"));
    }
    ~ZQAboutReportBuildTest() override
    {
        ZQOptions::EnvFileName.Set(m_oldEnvFile);
        korvel::SetCreationRefused(false);
    }

    ZQPrivateHome m_home;
    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
    ZQPath m_oldEnvFile;
};

TEST_F(ZQAboutReportBuildTest, TheLibrariesInTheirOrderWithTheirVersions)
{
    const ZQPath fakes = plat::FromHost(std::string(ZQY_FAKE_ARCHIVERS) + "/full");
    // Only UNZIP32 and TAR32 are asked for, so just those two show the fake libraries' version
    // while the other five stay unused, all seven in a fixed order.
    const auto set = ZQArchiverSet::Create(ZQOptions::kDllModeEach, ZQOptions::kDllUnzip32 | ZQOptions::kDllTar32, fakes);
    EXPECT_EQ(Section(BuildAboutReport(set.get()), "★アーカイバDLLのバージョン\r\n"),
              "UNLHA32.DLL\t- 未使用 -\r\n"
              "UNZIP32.DLL\tVer.  1.23\r\n"
              "ISH32.DLL\t- 未使用 -\r\n"
              "UNARJ32J.DLL\t- 未使用 -\r\n"
              "TAR32.DLL\tVer.  1.23\r\n"
              "CAB32.DLL\t- 未使用 -\r\n"
              "UNRAR32.DLL\t- 未使用 -\r\n"
              "\r\n");
}

TEST_F(ZQAboutReportBuildTest, WithoutWrappersEveryLibraryIsUnused)
{
    const std::string libraries = Section(BuildAboutReport(nullptr), "★アーカイバDLLのバージョン\r\n");
    for (const char* name : {"UNLHA32.DLL", "UNZIP32.DLL", "ISH32.DLL", "UNARJ32J.DLL", "TAR32.DLL", "CAB32.DLL",
                             "UNRAR32.DLL"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(libraries.find(std::string(name) + "\t- 未使用 -\r\n"), std::string::npos);
    }
    EXPECT_EQ(libraries.find("Ver."), std::string::npos);
}

TEST_F(ZQAboutReportBuildTest, TheSetupAndBothEnvironments)
{
    ::setenv("ZQ_ABOUT_RECEIVED", "from the start", 1);
    // The file's variable shows only in the section handed to started programs, while the one set
    // here shows in both; it is unset again before other tests run.
    m_tree.Add("settings/EnvVar.txt", "# for the programs started\nZQ_ABOUT_HANDED=handed on\n");
    const std::string report = BuildAboutReport(nullptr);
    ::unsetenv("ZQ_ABOUT_RECEIVED");

    EXPECT_EQ(Section(report, "★korvelの情報\r\n"), korvel::GetInformation() + "\r\n\r\n");
    EXPECT_EQ(Section(report, "★zq/yのパス\r\n"), GetModuleDir().GetText() + "\r\n\r\n");
    EXPECT_EQ(Section(report, "★OSとバージョン\r\n"), GetOsVersionText() + "\r\n\r\n");
    const std::string received = Section(report, "★zq/yが起動時に受け取った環境変数\r\n");
    const std::string handed = Section(report, "★zq/yから起動するプロセスに渡す環境変数\r\n");
    EXPECT_NE(received.find("\r\nZQ_ABOUT_RECEIVED=from the start\r\n"), std::string::npos);
    EXPECT_EQ(received.find("ZQ_ABOUT_HANDED"), std::string::npos);
    EXPECT_NE(handed.find("\r\nZQ_ABOUT_RECEIVED=from the start\r\n"), std::string::npos);
    EXPECT_NE(handed.find("\r\nZQ_ABOUT_HANDED=handed on\r\n"), std::string::npos);
    EXPECT_TRUE(report.ends_with("\r\n\r\n"));
}

TEST_F(ZQAboutReportBuildTest, WithoutTheXmlComponentItsPartSaysSo)
{
    korvel::SetCreationRefused(true);
    EXPECT_EQ(Section(BuildAboutReport(nullptr), "★korvelの情報\r\n"), "読み込み失敗\r\n\r\n");
}

}  // namespace
