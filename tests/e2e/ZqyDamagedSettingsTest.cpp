// A settings store damaged before two starts in a row: each start tells
// the user, keeps what it found in a copy of its own and carries on, so
// the copy the first start made still holds what the store held then.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class ZqyDamagedSettingsTest : public ZQE2ETest {};

void Overwrite(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Starts on a damaged store: the warning comes up over the window and is
// answered, and the program ends as the user ends it.
bool StartDamagedAndQuit(ZQE2ESession& s, const std::string& what)
{
    if (!s.Start({"/D1=" + s.Host("left")}))
        return false;
    if (!s.WaitForWindow("zq/y"))
        return false;
    s.Save(s.Root(), what);
    s.Key("Return");
    return s.WaitForNoWindow("zq/y") && s.Quit();
}

TEST_F(ZqyDamagedSettingsTest, TwoDamagedStartsInARowKeepTheFirstCopy)
{
    ZQE2ESession s({"left/"});
    const std::string store = s.SettingsStore();
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.Quit());
    const std::string saved = s.ReadFile(store);
    ASSERT_GT(saved.size(), 100u) << "the first start saved its settings";

    // Cut inside a value's name, as a full disk or a crash leaves a file.
    const std::size_t line = saved.find("\n\"", saved.size() / 2);
    ASSERT_NE(line, std::string::npos) << saved;
    const std::string truncated = saved.substr(0, line + 3);
    Overwrite(store, truncated);
    ASSERT_TRUE(StartDamagedAndQuit(s, "store-truncated"));
    EXPECT_EQ(s.ReadFile(store + ".bak"), truncated);

    Overwrite(store, "junk");
    ASSERT_TRUE(StartDamagedAndQuit(s, "store-junk"));
    EXPECT_EQ(s.ReadFile(store + ".bak"), truncated) << "the first copy still holds what the store held";
    EXPECT_EQ(s.ReadFile(store + ".bak2"), "junk");
    EXPECT_NE(s.ReadFile(store), "junk") << "the store was saved again";
    EXPECT_FALSE(fs::exists(store + ".bak3"));
}

// A pipe where the jump list belongs: zqy never waits on it, says once
// that it cannot read it, answers the keys, and leaves the pipe as it was.
TEST_F(ZqyDamagedSettingsTest, APipeInPlaceOfTheJumpListHoldsNothingUp)
{
    ZQE2ESession s({"left/", "left/sub/"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.Quit());
    const std::string jump = s.Home() + "/Documents/zqy/jump_dir.xml";
    fs::remove(jump);
    ASSERT_EQ(::mkfifo(jump.c_str(), 0600), 0);

    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.WaitForWindow("zq/y"));
    s.Save(s.Root(), "jump-list-pipe");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("zq/y"));
    // The window answers: into "sub" and back.
    s.Key("End");
    s.Key("Return");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left/sub")));
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
    // Ctrl+Q: the question, then the word that the list was not saved.
    s.Key("ctrl+q");
    ASSERT_TRUE(s.WaitForWindow("終了の確認"));
    s.Key("alt+y");
    ASSERT_TRUE(s.WaitForWindow("zq/y"));
    s.Save(s.Root(), "jump-list-not-saved");
    s.Key("Return");
    EXPECT_EQ(s.WaitForExit(), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(jump.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
    EXPECT_FALSE(fs::exists(jump + ".bak"));
}

}  // namespace
