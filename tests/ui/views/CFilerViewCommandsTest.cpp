// The file commands a view starts on its pane's list, and drops handed to
// the command starters.

#include "tests/ui/views/CFilerViewFixture.h"

#include "common/ZQWinConstants.h"
#include "operations/ZQCommandThread.h"
#include "workers/ZQDirectoryLocks.h"
#include "common/commands/ZQCommandIds.h"
#include "operations/ZQOperationBodies.h"
#include "shell/ZQShellNewTypes.h"
#include "ui/shell/ZQClipboard.h"
#include "ui/commands/ZQCommandViewStarters.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

class CFilerViewCommandsTest : public CFilerViewFixture {
protected:
    // Destroys all command threads after the base setup, so each test starts with every slot free.
    void SetUp() override
    {
        CFilerViewFixture::SetUp();
        ZQCommandThread::DestroyAll();
    }

    void TearDown() override
    {
        // Releases the locks taken on the test thread, including the exclusive lock on T:\, before
        // the threads are destroyed.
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
    List().MarkItem(*List().ItemAt(1));
    EXPECT_TRUE(view->OnCommand(kCmdDelete));
    // Item 1 was marked, so the delete targets it and write-locks it.
    EXPECT_TRUE(List().ItemAt(1)->IsWriteLocked());
    List().SetCursor(2);
    // With no marks, recycle targets the cursor item, item 2.
    EXPECT_TRUE(view->OnCommand(kCmdRecycle));
    EXPECT_TRUE(List().ItemAt(2)->IsWriteLocked());
    EXPECT_TRUE(ZQCommandThread::AnyCommandBusy());

    // Both slots are busy now.
    List().SetCursor(3);
    EXPECT_TRUE(view->OnCommand(kCmdCopyToOther));
    EXPECT_EQ(ui.StatusTexts().back(), "全てのスレッドが実行中です");
    // A refused command must leave no lock on its target.
    EXPECT_FALSE(List().ItemAt(3)->IsReadLocked());

    // The frame's own commands are not the view's.
    EXPECT_FALSE(view->OnCommand(kCmdThreadCancel));
}

TEST_F(CFilerViewCommandsTest, FileNamesGoToTheClipboardAsPathsOrAsTheViewShowsThem)
{
    InstallFiles(4);
    MakeView();
    // Reads the system clipboard as a std::string each time it is called.
    auto clipboard = [] { return QGuiApplication::clipboard()->text().toStdString(); };
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    List().SetCursor(2);
    EXPECT_TRUE(view->OnCommand(kCmdCopyNames));
    EXPECT_EQ(clipboard(), "T:\\file02.txt") << "one path, no line end";

    SetMarks({1, 3});
    // With marks, a box asks what to copy; IDNO selects plain paths, each line ending in CRLF, the
    // last one too.
    ui.QueueAnswer(IDNO);
    view->OnCommand(kCmdCopyNames);
    EXPECT_EQ(clipboard(), "T:\\file01.txt\r\nT:\\file03.txt\r\n");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "クリップボードへ転送する内容");

    ui.QueueAnswer(IDYES);
    view->OnCommand(kCmdCopyNames);
    std::string line;
    // Renders item 1's line with the view's renderer, so the copied text can be searched for it.
    view->GetRenderer()->RenderLine(1, line, false);
    const std::string shown = clipboard();
    EXPECT_EQ(shown.substr(0, 5), "T:\\\r\n");
    EXPECT_NE(shown.find(line + "\r\n"), std::string::npos);

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Cancelling the box leaves the clipboard as it was.
    ui.QueueAnswer(IDCANCEL);
    view->OnCommand(kCmdCopyNames);
    EXPECT_EQ(clipboard(), "kept");
}

TEST_F(CFilerViewCommandsTest, ADropIsHandedToACommandSlot)
{
    InstallFiles(2);
    // Installs the real view starters in place of the current hook and restores the previous ones
    // at the end.
    ZQCommandViewStarters starters;
    ZQViewStarters* previous = ViewStartersHook().Install(&starters);
    ZQDropRequest drop;
    drop.paths = {"U:\\x"};
    drop.effect = 1;
    // A drop on pane 0 with one path and effect 1 goes to command slot 0, which takes the drop
    // command's name.
    EXPECT_TRUE(ViewStarters().IssueDropData(0, drop));
    EXPECT_EQ(ZQCommandThread::Get(0)->GetName(), "ドロップ");
    // An empty drop request is refused.
    EXPECT_FALSE(ViewStarters().IssueDropData(0, ZQDropRequest()));
    ViewStartersHook().Install(previous);
}

/// The clipboard as the running program connects it.
class ClipboardServices final : public ZQFileOperatorServicesStandIn {
public:
    // Installs itself as the file operator services for its lifetime and restores the previous
    // services in its destructor.
    ClipboardServices() : m_previous(FileOperatorServicesHook().Install(this)) {}
    ~ClipboardServices() override { FileOperatorServicesHook().Install(m_previous); }

    int PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut) override
    {
        return ZQClipboard::PutFiles(std::move(files), cut);
    }
    bool ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect) override
    {
        return ZQClipboard::ReadFiles(paths, effect);
    }

private:
    ZQFileOperatorServices* m_previous;
};

TEST_F(CFilerViewCommandsTest, CopiedFilesArePastedIntoTheViewsFolder)
{
    ClipboardServices services;
    ZQOperationBodies bodies;
    // Installs the real operation bodies so the paste really copies files; the previous bodies are
    // restored at the end.
    ZQFileOperatorBodies* previousBodies = FileOperatorBodiesHook().Install(&bodies);
    // The file names hold a space and non-ASCII characters, so the paste must carry such names
    // through the clipboard.
    m_other.Add("x/a b.txt", "alpha");
    m_other.Add("x/日本語.txt", "nihongo");
    InstallFiles(2);
    MakeView();
    QGuiApplication::clipboard()->setText(QStringLiteral("text only"));
    EXPECT_TRUE(view->OnCommand(kCmdPaste));
    EXPECT_TRUE(Serve([] { return !ZQCommandThread::AnyCommandBusy(); }));
    // The paste still starts with text on the clipboard, but its command ends in kFailed.
    EXPECT_EQ(ZQCommandThread::Get(0)->GetState(), ZQCommandThread::kFailed) << "text is no file to paste";

    // What another pane copied: a snapshot of U:\x with both files marked.
    auto copied = std::make_unique<ZQNTFS_Files>();
    ASSERT_TRUE(copied->Read(ZQPath("U:\\x")));
    copied->MarkAll(true);
    // Puts a file list on the clipboard with cut false; the test expects PutFiles to return 4 for
    // this list.
    ASSERT_EQ(ZQClipboard::PutFiles(std::move(copied), false), 4);
    EXPECT_TRUE(view->OnCommand(kCmdPaste));
    EXPECT_EQ(ZQCommandThread::Get(0)->GetName(), "貼り付け");
    EXPECT_TRUE(Serve([] { return !ZQCommandThread::AnyCommandBusy(); }));
    // Both files now sit in T:\, the view's folder, with their contents.
    EXPECT_EQ(m_tree.Read("a b.txt"), "alpha");
    EXPECT_EQ(m_tree.Read("日本語.txt"), "nihongo");
    EXPECT_TRUE(m_other.Exists("x/a b.txt")) << "copied, not moved";
    // Clears the clipboard so the file list does not carry over into later tests.
    QGuiApplication::clipboard()->clear();
    FileOperatorBodiesHook().Install(previousBodies);
}

TEST_F(CFilerViewCommandsTest, ANewFileItemMakesAFileFromItsTemplate)
{
    // A private home for this test, whose Templates folder holds the template file.
    ZQPrivateHome home;
    std::ofstream(home.Home() + "/Templates/メモ.txt") << "template\n";
    // The shell-new types are loaded after the template is written, so kCmdNewFileFirst is the
    // entry made from it.
    LoadShellNewTypes();
    InstallFiles(2);
    MakeView();
    EXPECT_TRUE(view->OnCommand(kCmdNewFileFirst));
    EXPECT_EQ(m_tree.Read("新規メモ.txt"), "template\n");
    // The next new-file id returns true but makes nothing, and reports this in the status log.
    EXPECT_TRUE(view->OnCommand(kCmdNewFileFirst + 1));
    ASSERT_FALSE(log.status.empty());
    EXPECT_EQ(log.status.back(), "新規作成できませんでした");
}

}  // namespace
