// What the program does with bad input and a hard end, in a real window:
// a garbled key file and a folder where the settings store belongs are set
// aside with a word to the user, and the keys still work; ended by SIGTERM
// in the middle of a copy, it ends as its own exit does and leaves no
// partial file under the copy's name.

#include "tests/e2e/ZQE2ESession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ZqyBadInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZQE2ESession::CanRun())
            GTEST_SKIP() << "no Xvfb to run zqy in";
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool Quit(ZQE2ESession& s)
    {
        s.Key("ctrl+q");
        if (!s.WaitForWindow("終了の確認"))
            return false;
        s.Key("alt+y");
        return s.WaitForExit() == 0;
    }

    /// The size of the file the program is writing into `folder` without
    /// a name yet (what /proc shows of its open files); -1 when there is
    /// none.
    static long long UnnamedFileSize(int pid, const std::string& folder)
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (!target.starts_with(folder + "/#"))
                continue;
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) == 0)
                return st.st_size;
        }
        return -1;
    }
};

TEST_F(ZqyBadInputTest, AGarbledKeyFileAndAFolderForTheStoreAreToldAndTheKeysStillWork)
{
    ZQE2ESession s({"left/"});
    const std::string settings = s.Home() + "/Documents/zqy";
    const std::string store = s.Home() + "/.config/vmr/hkcu.reg";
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
    ASSERT_TRUE(Quit(s)) << "Ctrl+Q works with the default key file";

    EXPECT_TRUE(fs::exists(store + ".bak/in-the-way"));
    EXPECT_TRUE(fs::is_regular_file(store)) << "the settings were saved";
    EXPECT_EQ(Read(settings + "/zQ_def.key.bak"), "\x89PNG\r\n\x1a\n not a key file at all");
    EXPECT_TRUE(Read(settings + "/zQ_def.key").starts_with(std::string("zq000\0", 6)));

    // The next start finds both in order and sets nothing more aside.
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(Quit(s));
    EXPECT_FALSE(fs::exists(store + ".bak2"));
    EXPECT_EQ(Read(settings + "/zQ_def.key.bak"), "\x89PNG\r\n\x1a\n not a key file at all");
}

TEST_F(ZqyBadInputTest, SigtermDuringACopyEndsTheProgramAndLeavesNoPartialFile)
{
    ZQE2ESession s({"left/", "right/"});
    // Large enough that the copy is still being written when the signal
    // comes; sparse, so that the source costs no disk.
    constexpr long long kSize = 4LL << 30;
    std::ofstream(s.Host("left/big.bin")).close();
    fs::resize_file(s.Host("left/big.bin"), kSize);
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));

    // "..", then big.bin: mark it and copy it to the other pane.
    const ZQE2EImage before = s.Shot();
    s.Key("Down");
    s.Key("space");
    ASSERT_TRUE(s.WaitFor([&] { return s.Shot() != before; }, "the mark"));
    s.Key("c");
    const int pid = s.ProgramId();
    ASSERT_TRUE(s.WaitFor([&] { return UnnamedFileSize(pid, s.Host("right")) > 0; }, "the copy being written"));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_TRUE(fs::is_empty(s.Host("right"))) << "nothing under the copy's name, no part file";

    // The next start finds what the last one saved, and no copy.
    ASSERT_TRUE(s.Start());
    const std::string title = s.Title();
    EXPECT_TRUE(title == "W:\\left - zq/y" || title == "W:\\right - zq/y")
        << title << ": the panes' folders were saved at the end";
    EXPECT_TRUE(fs::is_empty(s.Host("right")));
    ASSERT_TRUE(Quit(s));
}

}  // namespace
