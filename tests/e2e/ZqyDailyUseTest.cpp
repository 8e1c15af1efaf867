// What a user does every day, in a real window: typing a folder into the
// path box while another program keeps writing into the pane's folder
// (the pane reads its folder again and again meanwhile) lands in the typed
// folder; quitting with the second pane active and starting again brings
// the program back with that pane active, and the same for the first.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace {

// Another program writing a new file into `folder` every few milliseconds,
// until it is stopped.
class FolderWriter {
public:
    explicit FolderWriter(std::string folder)
        : m_folder(std::move(folder)), m_thread([this] { Write(); })
    {
    }
    ~FolderWriter()
    {
        m_stop = true;
        m_thread.join();
    }
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

private:
    void Write()
    {
        for (int n = 0; !m_stop && n < 5000; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "/new%04d.txt", n);
            std::ofstream(m_folder + name) << n;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }

    std::string m_folder;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class ZqyDailyUseTest : public ZQE2ETest {
protected:
    /// The first pane's list: the left half of the window below its bars
    /// and information views, above the status bar.
    static ZQE2EImage FirstList(const ZQE2EImage& window)
    {
        return window.Crop(0, window.height / 3, window.width / 2, window.height - 60 - window.height / 3);
    }
};

TEST_F(ZqyDailyUseTest, TypingIntoThePathBoxWhileTheFolderChangesLandsInTheTypedFolder)
{
    ZQE2ESession s({"left/a.txt", "right/", "target/x.txt"});
    ASSERT_TRUE(StartOnLeftAndRight(s));
    ZQE2EImage before = ZQE2ESession::AboveBottom(s.Shot());
    s.Key("alt+1");
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::AboveBottom(s.Shot()) != before; }, "the path box's focus"));
    const std::string typed = s.Host("target");
    const std::size_t half = typed.size() / 2;
    before = ZQE2ESession::AboveBottom(s.Shot());
    s.Type(typed.substr(0, half));
    ASSERT_TRUE(s.WaitFor([&] { return ZQE2ESession::AboveBottom(s.Shot()) != before; }, "the first half typed"));

    // The pane shows what the other program writes: it has read its folder
    // again while the box held the half-typed path.
    FolderWriter writer(s.Host("left"));
    for (int reread = 0; reread < 2; ++reread) {
        const ZQE2EImage list = FirstList(s.Shot());
        ASSERT_TRUE(s.WaitFor([&] { return FirstList(s.Shot()) != list; }, "the pane read again"));
    }
    s.Type(typed.substr(half));
    s.Key("Return");
    EXPECT_TRUE(s.WaitForTitle("W:\\target - zq/y"));
}

TEST_F(ZqyDailyUseTest, TheActivePaneComesBackAfterARestart)
{
    ZQE2ESession s({"left/a.txt", "right/b.txt"});
    ASSERT_TRUE(StartOnLeftAndRight(s));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    ASSERT_TRUE(s.Quit());

    // Started again as from the desktop, without folders on the command line.
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.WaitForTitle("W:\\right - zq/y"));
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));
    ASSERT_TRUE(s.Quit());

    ASSERT_TRUE(s.Start());
    EXPECT_TRUE(s.WaitForTitle("W:\\left - zq/y"));
    EXPECT_TRUE(s.Quit());
}

}  // namespace
