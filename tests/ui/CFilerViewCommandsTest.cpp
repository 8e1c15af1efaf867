// The file commands a view starts on its pane's list, and drops handed to
// the command starters.

#include "tests/ui/CFilerViewFixture.h"

#include "common/ZQWinConstants.h"
#include "operations/ZQCommandThread.h"
#include "workers/ZQDirectoryLocks.h"
#include "ui/ZQCommandIds.h"
#include "ui/ZQCommandViewStarters.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace {

// Every command slot is destroyed before and after each test, so no command left over from one
// test holds a slot in the next; TearDown releases the directory locks the test thread holds
// before it destroys the slots.
class CFilerViewCommandsTest : public CFilerViewFixture {
protected:
    void SetUp() override
    {
        CFilerViewFixture::SetUp();
        ZQCommandThread::DestroyAll();
    }

    void TearDown() override
    {
        ZQDirectoryLocks::Instance().ReleaseThread();
        ZQCommandThread::DestroyAll();
        CFilerViewFixture::TearDown();
    }
};

TEST_F(CFilerViewCommandsTest, FileCommandsStartOnTheViewsPaneAndMarkTheTargets)
{
    InstallFiles(4);
    MakeView();
    // The commands wait for the folder, so their marks stay to be seen.
    ASSERT_TRUE(ZQDirectoryLocks::Instance().Acquire(ZQPath("T:\\"), ZQDirectoryLocks::kExclusive));
    // Item 1 is marked, so the delete takes it as its target, and a started command write-locks
    // its target.
    List().MarkItem(*List().ItemAt(1));
    EXPECT_TRUE(view->OnCommand(kCmdDelete));
    EXPECT_TRUE(List().ItemAt(1)->IsWriteLocked());
    // The cursor on item 2 chooses the recycle's target.
    List().SetCursor(2);
    EXPECT_TRUE(view->OnCommand(kCmdRecycle));
    EXPECT_TRUE(List().ItemAt(2)->IsWriteLocked());
    EXPECT_TRUE(ZQCommandThread::AnyCommandBusy());

    // Both slots are busy now.
    List().SetCursor(3);
    // With no free slot the third command only reports in the status line, and its target, item 3,
    // gets no read lock.
    EXPECT_TRUE(view->OnCommand(kCmdCopyToOther));
    EXPECT_EQ(ui.StatusTexts().back(), "全てのスレッドが実行中です");
    EXPECT_FALSE(List().ItemAt(3)->IsReadLocked());

    // The frame's own commands are not the view's.
    EXPECT_FALSE(view->OnCommand(kCmdThreadCancel));
}

// One cursor item goes to the clipboard with no box; with marks a box asks what to copy: IDNO
// gives full paths each ending in CRLF, IDYES gives the view's rendered lines after a first line
// with the folder, IDCANCEL leaves the clipboard alone.
TEST_F(CFilerViewCommandsTest, FileNamesGoToTheClipboardAsPathsOrAsTheViewShowsThem)
{
    InstallFiles(4);
    MakeView();
    auto clipboard = [] { return QGuiApplication::clipboard()->text().toStdString(); };
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    List().SetCursor(2);
    EXPECT_TRUE(view->OnCommand(kCmdCopyNames));
    EXPECT_EQ(clipboard(), "T:\\file02.txt") << "one path, no line end";

    SetMarks({1, 3});
    ui.QueueAnswer(IDNO);
    view->OnCommand(kCmdCopyNames);
    EXPECT_EQ(clipboard(), "T:\\file01.txt\r\nT:\\file03.txt\r\n");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "クリップボードへ転送する内容");

    ui.QueueAnswer(IDYES);
    view->OnCommand(kCmdCopyNames);
    std::string line;
    // Item 1's line as the view renders it, which the IDYES copy must contain followed by CRLF.
    view->GetRenderer()->RenderLine(1, line, false);
    const std::string shown = clipboard();
    EXPECT_EQ(shown.substr(0, 5), "T:\\\r\n");
    EXPECT_NE(shown.find(line + "\r\n"), std::string::npos);

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    ui.QueueAnswer(IDCANCEL);
    view->OnCommand(kCmdCopyNames);
    EXPECT_EQ(clipboard(), "kept");
}

// A slot starter replaces the current one for this test and the previous one is put back at the
// end.
TEST_F(CFilerViewCommandsTest, ADropIsHandedToACommandSlot)
{
    InstallFiles(2);
    ZQCommandViewStarters starters;
    ZQViewStarters* previous = SetViewStarters(&starters);
    ZQDropRequest drop;
    drop.paths = {"U:\\x"};
    drop.effect = 1;
    EXPECT_TRUE(ViewStarters().IssueDropData(0, drop));
    EXPECT_EQ(ZQCommandThread::Get(0)->GetName(), "ドロップ");
    // A request with no paths starts nothing and returns false.
    EXPECT_FALSE(ViewStarters().IssueDropData(0, ZQDropRequest()));
    SetViewStarters(previous);
}

}  // namespace
