/*
 * Checks how FormatOsVersion joins a distribution name taken from os-release text with the
 * kernel's system name, release and machine. The live system must report a Linux kernel whose
 * release appears between spaces in GetOsVersionText.
 */
#include "common/ZQOsVersion.h"

#include "platform/VersionApi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZQOsVersionTest, TheDistributionAndTheKernel)
{
    struct Row {
        const char* why;
        const char* osRelease;
        const char* expected;
    };
    // PRETTY_NAME wins over NAME plus VERSION. Single or double quotes and backslash escapes are
    // removed, and a line starting with # is ignored. With no text the system name takes the
    // distribution's place, giving Linux twice.
    const Row rows[] = {
        {"pretty name", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 x86_64"},
        {"name and version", "NAME='Fedora Linux'\nVERSION=\"40 (Workstation)\"",
         "Fedora Linux 40 (Workstation) Linux 6.1.0-18-amd64 x86_64"},
        {"escapes and a comment", "# PRETTY_NAME=\"no\"\nPRETTY_NAME=\"A \\\"quoted\\\" \\\\ name\"\n",
         "A \"quoted\" \\ name Linux 6.1.0-18-amd64 x86_64"},
        {"no file", "", "Linux Linux 6.1.0-18-amd64 x86_64"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        plat::OSVERSIONINFO info;
        info.osRelease = row.osRelease;
        info.sysName = "Linux";
        info.release = "6.1.0-18-amd64";
        info.machine = "x86_64";
        EXPECT_EQ(FormatOsVersion(info), row.expected);
    }
}

TEST(ZQOsVersionTest, ThisSystemNamesItsKernel)
{
    plat::OSVERSIONINFO info;
    ASSERT_TRUE(plat::GetVersionEx(&info));
    EXPECT_EQ(info.sysName, "Linux");
    EXPECT_FALSE(info.release.empty());
    const std::string text = GetOsVersionText();
    EXPECT_NE(text.find(" Linux " + info.release + " "), std::string::npos) << text;
}

}  // namespace
