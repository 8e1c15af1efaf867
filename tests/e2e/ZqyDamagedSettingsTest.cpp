// A settings store damaged before two starts in a row: each start tells
// the user, keeps what it found in a copy of its own and carries on, so
// the copy the first start made still holds what the store held then.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
