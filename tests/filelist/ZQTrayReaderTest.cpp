#include "filelist/virtual/ZQTrayReader.h"

#include "filelist/virtual/ZQFileTray.h"
#include "filelist/virtual/ZQTrayReadStatus.h"
#include "tests/filelist/ZQFolderFactoryFixture.h"
#include "tests/support/ZQFakeClock.h"
#include "workers/ZQThreadList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

/// Runs the posted work, as the user-interface thread would, until `done`
/// holds; false when it does not within 20 s.
bool PumpUntil(ZQScriptedUiService& ui, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (ui.RunPosted() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// A pipe made by the test, let go when the test ends: whatever still
/// waits to read it then gets its end.
class ScopedPipe {
public:
    explicit ScopedPipe(std::string path) : m_path(std::move(path)) { m_made = ::mkfifo(m_path.c_str(), 0600) == 0; }
    ~ScopedPipe()
    {
        const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    bool Made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
};

}  // namespace

// A shown tray is read again off the caller's thread: the refresh returns
// with the listing as it was, and the fresh one comes in through the
// user-interface thread's queue. An update keeps the marks, F5 does not.
TEST_F(ZQFolderFactoryTest, AShownTrayIsReadAgainOffTheCallersThread)
{
    tree.Add("t.ftr", "T:\\a\\x.txt\r\nT:\\a\\y.txt\r\n");
    Show(0, "T:\\t.ftr");
    ZQFileOperator* list = factory->GetCurrentList(0);
    ASSERT_EQ(list->GetCount(), 3);
    list->MarkItem(*list->FindItem("T:\\a\\x.txt"));

    tree.Add("t.ftr", "T:\\a\\x.txt\r\nT:\\a\\y.txt\r\nT:\\b\\z.txt\r\n");
    ASSERT_TRUE(factory->UpdateCurrentTab(0));
    EXPECT_EQ(list->GetCount(), 3) << "read on the caller's thread";
    ASSERT_TRUE(PumpUntil(ui, [&] { return list->GetCount() == 4; }));
    EXPECT_EQ(factory->GetCurrentList(0), list);
    EXPECT_TRUE(list->FindItem("T:\\a\\x.txt")->IsMarked());
    EXPECT_TRUE(list->FindItem("T:\\b\\z.txt")->HasFlag(ZQFileItem::kNew));

    tree.Add("t.ftr", "T:\\a\\y.txt\r\n");
    ASSERT_TRUE(factory->RefreshCurrentTab(0));
    EXPECT_EQ(list->GetCount(), 4) << "read on the caller's thread";
    ASSERT_TRUE(PumpUntil(ui, [&] { return list->GetCount() == 2; }));
    EXPECT_EQ(list->GetMarkCount(), 0);
}

// A long read shows how far it has come once it has taken a while, each
// time the percentage grows, and ends when it is told to.
TEST_F(ZQFolderFactoryTest, ALongTrayReadShowsItsProgressAndEndsWhenTold)
{
    ZQFakeClock clock;
    bool stopped = false;
    ZQTrayReadStatus status(ZQPath("T:\\t.ftr"), [&] { return stopped; });
    EXPECT_TRUE(status.Report(0, 4000));
    clock.Advance(ZQTrayReadStatus::kFirstShowMs);
    EXPECT_TRUE(status.Report(1000, 4000));
    EXPECT_TRUE(status.Report(1001, 4000));
    EXPECT_TRUE(status.Report(3000, 4000));
    ui.RunPosted();
    EXPECT_EQ(log.statusTexts, (std::vector<std::string>{"読み込み中:T:\\t.ftr 25%", "読み込み中:T:\\t.ftr 75%"}));
    EXPECT_TRUE(status.WasShown());
    stopped = true;
    EXPECT_FALSE(status.Report(3500, 4000));
}

// A tray that has gone since it was shown leaves the tab for the folder
// that held it, as a folder that went does.
TEST_F(ZQFolderFactoryTest, ATrayThatWentLeavesItsTabForItsFolder)
{
    tree.Add("a/t.ftr", "T:\\a\\x.txt\r\n");
    Show(0, "T:\\a\\t.ftr");
    std::filesystem::remove(tree.Host("a/t.ftr"));
    ASSERT_TRUE(factory->RefreshCurrentTab(0));
    ASSERT_TRUE(PumpUntil(ui, [&] { return CurrentPath(0) == "T:\\a"; })) << CurrentPath(0);
    Settle();
    EXPECT_EQ(log.statusTexts.back(), "カレント自動補正:T:\\a");
}

// A pipe in a tray's place is refused at once, and the status says why; a
// tray's read does not hold quitting up, since it ends as soon as it is
// asked to, while a folder's change still does.
TEST_F(ZQFolderFactoryTest, APipeAsATrayIsRefusedAtOnceAndATraysReadHoldsNoQuittingUp)
{
    Show(0, "T:\\a");
    ScopedPipe pipe(tree.Host("p.ftr"));
    ASSERT_TRUE(pipe.Made());
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\p.ftr"), "", true));
    EXPECT_EQ(ZQThreadList::Get()->RunningNames().find("PathChanger:T:\\p.ftr"), std::string::npos);
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\a");
    EXPECT_EQ(log.statusTexts.back(),
              "カレントディレクトリ変更失敗:T:\\p.ftr ファイルトレイ「T:\\p.ftr」は通常のファイルではないため、開けません");

    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\b"), "", true));
    EXPECT_NE(ZQThreadList::Get()->RunningNames().find("PathChanger:T:\\b"), std::string::npos);
    Settle();
}
