// What the program does with bad input and a hard end, in a real window:
// a garbled key file and a folder where the settings store belongs are set
// aside with a word to the user, and the keys still work; ended by SIGTERM
// in the middle of a copy, it ends as its own exit does and leaves no
// partial file under the copy's name.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ZqyBadInputTest : public ZQE2ETest {};

TEST_F(ZqyBadInputTest, AGarbledKeyFileAndAFolderForTheStoreAreToldAndTheKeysStillWork)
{
    ZQE2ESession s({"left/"});
    const std::string settings = s.Home() + "/Documents/zqy";
    const std::string store = s.SettingsStore();
    fs::create_directories(settings);
    std::ofstream(settings + "/zQ_def.key", std::ios::binary) << "\x89PNG\r\n\x1a\n not a key file at all";
    fs::create_directories(store + "/in-the-way");

    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.WaitForWindow("zq/y"));
    s.Save(s.Root(), "store-set-aside");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForWindow("キー定義ファイル"));
    s.Save(s.Root(), "key-file-set-aside");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("キー定義ファイル"));
    ASSERT_TRUE(s.WaitForWindow("W:\\left - zq/y"));
    ASSERT_TRUE(s.Quit()) << "Ctrl+Q works with the default key file";

    EXPECT_TRUE(fs::exists(store + ".bak/in-the-way"));
    EXPECT_TRUE(fs::is_regular_file(store)) << "the settings were saved";
    EXPECT_EQ(s.ReadFile(settings + "/zQ_def.key.bak"), "\x89PNG\r\n\x1a\n not a key file at all");
    EXPECT_TRUE(s.ReadFile(settings + "/zQ_def.key").starts_with(std::string("zq000\0", 6)));

    // The next start finds both in order and sets nothing more aside.
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.Quit());
    EXPECT_FALSE(fs::exists(store + ".bak2"));
    EXPECT_EQ(s.ReadFile(settings + "/zQ_def.key.bak"), "\x89PNG\r\n\x1a\n not a key file at all");
}

TEST_F(ZqyBadInputTest, SigtermDuringACopyEndsTheProgramAndLeavesNoPartialFile)
{
    ZQE2ESession s({"left/", "right/"});
    // Large enough that the copy is still being written when the signal
    // comes.
    ASSERT_TRUE(StartLargeCopy(s, 4LL << 30));
    ASSERT_EQ(::kill(s.ProgramId(), SIGTERM), 0);
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_TRUE(fs::is_empty(s.Host("right"))) << "nothing under the copy's name, no part file";

    // The next start finds what the last one saved, and no copy.
    ASSERT_TRUE(s.Start());
    const std::string title = s.Title();
    EXPECT_TRUE(title == "W:\\left - zq/y" || title == "W:\\right - zq/y")
        << title << ": the panes' folders were saved at the end";
    EXPECT_TRUE(fs::is_empty(s.Host("right")));
    ASSERT_TRUE(s.Quit());
}

}  // namespace
