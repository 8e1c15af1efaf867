// The panes follow the system as it is, whatever state it was left in: a
// start from a terminal whose folder was removed meanwhile opens the
// nearest folder left, and folders typed the way this system writes them
// (/srv/data, ~/x) into the places that keep a folder are kept in the
// program's form and lead where they say.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZqyFollowSystemTest : public ZQE2ETest {
protected:
    /// The program's path of a host folder below the root, which is C:.
    static std::string OnDriveC(std::string host)
    {
        std::replace(host.begin(), host.end(), '/', '\\');
        return "C:" + host;
    }

    static std::string Title(const std::string& folder) { return folder + " - zq/y"; }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string JumpFile(const ZQE2ESession& s) { return s.Home() + "/Documents/zqy/jump_dir.xml"; }
};

TEST_F(ZqyFollowSystemTest, AStartFromARemovedFolderOpensTheNearestFolderLeftInBothPanes)
{
    ZQE2ESession s({"a/gone/", "a/x.txt"});
    // As a shell does after `mkdir gone; cd gone; rmdir ../gone`.
    const fs::path kept = fs::current_path();
    fs::current_path(s.Host("a/gone"));
    fs::remove(s.Host("a/gone"));
    const bool started = s.Start();
    fs::current_path(kept);
    ASSERT_TRUE(started);

    ASSERT_TRUE(s.WaitForTitle(ZQE2ESession::PaneTitle("a")));
    // F5 and BackSpace work in either pane.
    s.Key("F5");
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(ZQE2ESession::PaneTitle("")));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle(ZQE2ESession::PaneTitle("a")));
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(ZQE2ESession::PaneTitle("")));
    ASSERT_TRUE(s.Quit());
}

// J, 編集, a folder typed in each form, OK, 移動: the pane goes there, the
// jump folder is kept in the program's form, and its key leads there again.
TEST_F(ZqyFollowSystemTest, AJumpFolderTypedInAnyFormIsKeptInTheProgramsFormAndLeadsThere)
{
    ZQE2ESession s({"start/", "data/left/", "data/right/", "data/mine/"});
    fs::create_directories(s.Home() + "/docs");
    // What an earlier version kept of a folder typed as a host path.
    WriteFile(JumpFile(s), "<jump><page no=\"1\" title=\"\"><item key=\"C2\" title=\"old\" dest=\"" +
                               s.Host("data/right") + "\"/></page></jump>");
    ASSERT_TRUE(s.StartInBothPanes("start"));

    const struct {
        std::string typed;
        std::string kept;
    } rows[] = {
        {s.Host("data/left"), "W:\\data\\left"},
        {"~/docs", OnDriveC(s.Home() + "/docs")},
        {"W:\\data\\mine", "W:\\data\\mine"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        s.Key("j");
        ASSERT_TRUE(s.WaitForWindow("ジャンプディレクトリ"));
        s.Key("alt+r");
        ASSERT_TRUE(s.WaitForWindow("ディレクトリ登録"));
        s.Key("alt+d");
        s.Key("ctrl+a");
        s.Type(row.typed);
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("ディレクトリ登録"));
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("ジャンプディレクトリ"));
        ASSERT_TRUE(s.WaitForTitle(Title(row.kept)));
        EXPECT_NE(ZQE2ESession::ReadFile(JumpFile(s)).find("dest=\"" + row.kept + "\""), std::string::npos)
            << ZQE2ESession::ReadFile(JumpFile(s));

        // Its key leads there from elsewhere.
        s.Key("ctrl+2");
        ASSERT_TRUE(s.WaitForTitle(ZQE2ESession::PaneTitle("data/right")));
        s.Key("ctrl+1");
        ASSERT_TRUE(s.WaitForTitle(Title(row.kept)));
    }
    ASSERT_TRUE(s.Quit());
}

// X, a command line, a working folder typed as a host path: the program
// runs in that folder.
TEST_F(ZqyFollowSystemTest, AWorkingFolderTypedAsAHostPathIsWhereTheProgramRuns)
{
    ZQE2ESession s({"start/", "bin/", "data/one/"});
    const std::string script = s.Host("bin/where.sh");
    WriteFile(script, "#!/bin/sh\npwd -P > \"$1\"\n");
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_TRUE(s.StartInBothPanes("start"));

    s.Key("x");
    ASSERT_TRUE(s.WaitForWindow("ファイル名を指定して実行"));
    s.Key("ctrl+a");
    s.Type("W:\\bin\\where.sh W:\\where.txt");
    s.Key("alt+w");
    s.Key("ctrl+a");
    s.Type(s.Host("data/one"));
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("ファイル名を指定して実行"));
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::ReadFile(s.Host("where.txt")) == s.Host("data/one") + "\n"; },
                          "the program's report of its folder"))
        << ZQE2ESession::ReadFile(s.Host("where.txt"));
    ASSERT_TRUE(s.Quit());
}

}  // namespace
