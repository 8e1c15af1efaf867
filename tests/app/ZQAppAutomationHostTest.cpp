#include "app/ZQAppAutomationHost.h"

#include "tests/ui/mainframe/CMainFrameFixture.h"
#include "ui/views/CFilerView.h"

#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

using State = ZQAutomationHost::State;

class ZQAppAutomationHostTest : public CMainFrameTest {
protected:
    /// The window showing T:\ in both panes, the host on it.
    void SetUpFrame()
    {
        MakeFrame();
        ASSERT_TRUE(ShowFolder(0, "T:\\"));
        automation.SetFrame(frame.get());
    }
    /// Puts the first pane's cursor on `name`.
    ZQFileItem& CursorOn(const std::string& name)
    {
        ZQFileOperator* list = ZQFolderFactory::GetExistingInstance()->GetCurrentList(0);
        list->SetCursor(list->IndexOfName(name));
        return *list->ItemAt(list->GetCursor());
    }
    State Read()
    {
        State state;
        EXPECT_TRUE(automation.ReadState(state));
        return state;
    }
    /// Asks the first pane to show `path`, as a script does.
    ZQAutomationHost::ChangeDirResult ChangeDir(const std::string& path)
    {
        refusal.clear();
        return automation.ChangeDir(0, path, "", refusal);
    }

    ZQAppAutomationHost automation;
    /// What the last ChangeDir gave as its refusal.
    std::string refusal;
};

TEST_F(ZQAppAutomationHostTest, ReadsThePanesAndMarksTheCursorItemUnlessWriteLocked)
{
    SetUpFrame();
    State state;
    ZQAppAutomationHost withoutWindow;
    EXPECT_FALSE(withoutWindow.ReadState(state));

    CursorOn("報告書_2024年度.txt");
    state = Read();
    EXPECT_EQ(state.currentPane, frame->GetActivePane());
    EXPECT_EQ(state.panes[0].directory, "T:\\");
    EXPECT_EQ(state.panes[0].cursorName, "報告書_2024年度.txt");
    EXPECT_EQ(state.panes[0].cursorPath, "T:\\報告書_2024年度.txt");
    EXPECT_EQ(state.panes[0].marks, 0u);

    EXPECT_TRUE(automation.SetMark(0, 1));
    EXPECT_EQ(Read().panes[0].marks, 0x01u);
    std::vector<std::string> marked;
    ASSERT_TRUE(automation.CollectMarked(0, marked));
    EXPECT_EQ(marked, std::vector<std::string>{"T:\\報告書_2024年度.txt"});
    EXPECT_TRUE(automation.SetMark(0, 0));
    EXPECT_EQ(Read().panes[0].marks, 0u);

    // Nothing marked: the cursor item is the selection.
    CursorOn("readme.md");
    ASSERT_TRUE(automation.CollectMarked(0, marked));
    EXPECT_EQ(marked, std::vector<std::string>{"T:\\readme.md"});

    // A running command changes this item: it is never marked.
    CursorOn("ﾃﾞｰﾀ.csv").AddFlags(ZQFileItem::kWriteLocked);
    EXPECT_TRUE(automation.SetMark(0, 1));
    EXPECT_EQ(Read().panes[0].marks, 0x10u);
}

TEST_F(ZQAppAutomationHostTest, PostedChangesRunFromTheEventLoopAndTheViewsAnswer)
{
    SetUpFrame();
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();

    // The folder changes after the call has returned, from the event loop.
    ChangeDir("T:\\日本語フォルダ");
    EXPECT_EQ(Read().panes[0].directory, "T:\\");
    EXPECT_TRUE(PumpUntil([&] { return ZQPath(Read().panes[0].directory).IsSameDirText("T:\\日本語フォルダ"); }))
        << Read().panes[0].directory;
    // A drive without its root is its root, named as every root is.
    ChangeDir("T:");
    ASSERT_TRUE(PumpUntil([&] { return Read().panes[0].directory == "T:\\" && !factory->IsChangingFolder(); }))
        << Read().panes[0].directory;

    automation.MoveCursor(0, "表計算.xlsx");
    automation.MoveCursor(0, "ない.txt");
    EXPECT_TRUE(PumpUntil([&] { return Read().panes[0].cursorName == "表計算.xlsx"; }));
    Pump();
    EXPECT_EQ(Read().panes[0].cursorName, "表計算.xlsx") << "a name not listed moves nothing";

    // The cursor line as the view renders it, but with the whole name.
    CursorOn("とても長い名前のファイルでございます.docx");
    std::string line;
    ASSERT_TRUE(automation.GetItemInfoString(0, line));
    EXPECT_NE(line.find("とても長い名前のファイルでございます"), std::string::npos) << line;

    ZQAutomationHost::Rect rect;
    EXPECT_FALSE(automation.GetWindowRect(7, rect));
    ASSERT_TRUE(automation.GetWindowRect(3, rect));
    EXPECT_LT(rect.left, rect.right);
    EXPECT_LT(rect.top, rect.bottom);
    std::int32_t handle = 0;
    EXPECT_FALSE(automation.GetWindowHandle(5, handle));
    ASSERT_TRUE(automation.GetWindowHandle(0, handle));
    EXPECT_NE(handle, 0);

    // A colour put is read back and shown by the views at once.
    automation.SetColor(kColorVirtual, 0x123456);
    EXPECT_EQ(automation.GetColor(kColorVirtual), 0x123456u);
    EXPECT_EQ(frame->GetFilerView(0)->GetColors().virtualBack, 0x123456u);
    EXPECT_NE(automation.GetColor(kColorBack), 0x123456u);
}

// A script's folder is the one its path names, "." and ".." applied as a
// path box applies them. A folder that is not there, and a path longer
// than the system takes, are refused and leave the pane where it is.
TEST_F(ZQAppAutomationHostTest, AScriptsFolderIsTheOneItsPathNamesOrItIsRefused)
{
    SetUpFrame();
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    using Result = ZQAutomationHost::ChangeDirResult;
    std::string pastTheLimit = "T:\\書類";
    for (int name = 0; name < 20; ++name)
        pastTheLimit += "\\" + std::string(250, 'y');
    struct Row {
        std::string path;
        Result result;
        std::string shown;
    };
    // Each row's folder differs from the one before, so that a change shows.
    const Row rows[] = {
        {"T:\\日本語フォルダ\\..\\書類", Result::kPosted, "T:\\書類"},
        {"t:\\日本語フォルダ\\.", Result::kPosted, "T:\\日本語フォルダ"},
        {"T:\\日本語フォルダ\\..", Result::kPosted, "T:\\"},
        {"T:\\..\\..\\書類\\.\\", Result::kPosted, "T:\\書類"},
        {"T:\\ない", Result::kNotFound, "T:\\書類"},
        {"T:\\書類\\ない\\", Result::kNotFound, "T:\\書類"},
        {"Q:\\", Result::kNotFound, "T:\\書類"},
        {"T:\\報告書_2024年度.txt", Result::kNotFound, "T:\\書類"},
        {"", Result::kNotFound, "T:\\書類"},
        {"T:\\" + std::string(300, 'x'), Result::kTooLong, "T:\\書類"},
        {pastTheLimit, Result::kTooLong, "T:\\書類"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.substr(0, 40));
        EXPECT_EQ(ChangeDir(row.path), row.result);
        Pump();
        EXPECT_TRUE(PumpUntil([&] { return Read().panes[0].directory == row.shown && !factory->IsChangingFolder(); }))
            << Read().panes[0].directory;
    }
}

// A long path of ".." is answered at once: each name is not looked up.
TEST_F(ZQAppAutomationHostTest, ALongPathOfClimbsIsAnsweredAtOnce)
{
    SetUpFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\書類"));
    std::string climbs = "T:\\日本語フォルダ";
    for (int i = 0; i < 80000; ++i)
        climbs += "\\..";
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ChangeDir(climbs), ZQAutomationHost::ChangeDirResult::kPosted);
    // Looking each ".." up took half a minute here; resolving them, a blink.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(PumpUntil([&] { return Read().panes[0].directory == "T:\\"; })) << Read().panes[0].directory;
}

// A mark a script sets shows at once and goes with the mark, and a cursor
// the script moves onto another page takes the page with it: the host
// tells the view as the pane's own commands do, so nothing has to be
// found out when the view paints.
TEST_F(ZQAppAutomationHostTest, AScriptsMarksShowAndItsCursorTakesThePage)
{
    for (int file = 0; file < 200; ++file)
        tree.Add("many/f" + std::to_string(1000 + file) + ".txt");
    SetUpFrame();
    ASSERT_TRUE(ShowFolder(0, "T:\\many"));
    CFilerView* view = frame->GetFilerView(0);
    ZQFileOperator* list = ZQFolderFactory::GetExistingInstance()->GetCurrentList(0);
    ASSERT_NE(view, nullptr);
    const int index = list->IndexOfName("f1002.txt");
    list->SetCursor(index);
    view->Redraw();
    const QRect row = view->GetGrid().ItemRect(index);
    const QImage unmarked = view->grab(row).toImage();

    ASSERT_TRUE(automation.SetMark(0, 1));
    EXPECT_NE(view->grab(row).toImage(), unmarked) << "the mark shows";
    ASSERT_TRUE(automation.SetMark(0, 0));
    EXPECT_EQ(view->grab(row).toImage(), unmarked) << "the mark went";

    const int far = list->IndexOfName("f1180.txt");
    ASSERT_FALSE(view->GetGrid().IsOnPage(far));
    automation.MoveCursor(0, "f1180.txt");
    ASSERT_TRUE(PumpUntil([&] { return Read().panes[0].cursorName == "f1180.txt"; }));
    EXPECT_TRUE(view->GetGrid().IsOnPage(far));
}

// A script asking for a tray that cannot be listed is answered at once
// with the reason, and the window goes on answering: a pipe nobody writes
// is never opened, a tray too large to list is not read. A tray in a
// folder the user may pass through but not list is shown.
TEST_F(ZQAppAutomationHostTest, ATrayThatCannotBeListedIsRefusedAtOnceAndOneInAnUnlistableFolderIsShown)
{
    tree.Add("trays/");
    ASSERT_EQ(::mkfifo(tree.Host("trays/fifo.ftr").c_str(), 0600), 0);
    {
        std::ofstream create(tree.Host("trays/huge.ftr"));
    }
    std::filesystem::resize_file(tree.Host("trays/huge.ftr"), std::uint64_t{1} << 30);
    tree.Add("locked/t.ftr", "T:\\報告書_2024年度.txt\r\n");
    SetUpFrame();
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    using Result = ZQAutomationHost::ChangeDirResult;

    EXPECT_EQ(ChangeDir("T:\\trays\\fifo.ftr"), Result::kNotListable);
    EXPECT_EQ(refusal, "ファイルトレイ「T:\\trays\\fifo.ftr」は通常のファイルではないため、開けません");
    EXPECT_EQ(ChangeDir("T:\\trays\\huge.ftr"), Result::kNotListable);
    EXPECT_NE(refusal.find("1,073,741,824バイト"), std::string::npos) << refusal;
    Pump();
    EXPECT_FALSE(factory->IsChangingFolder());
    EXPECT_EQ(Read().panes[0].directory, "T:\\");

    std::filesystem::permissions(tree.Host("locked"),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    EXPECT_EQ(ChangeDir("T:\\locked\\t.ftr"), Result::kPosted);
    const bool shown = PumpUntil([&] { return Read().panes[0].directory == "T:\\locked\\t.ftr"; });
    std::filesystem::permissions(tree.Host("locked"), std::filesystem::perms::owner_all);
    ASSERT_TRUE(shown) << Read().panes[0].directory;
    EXPECT_NE(factory->GetCurrentList(0)->FindItem("T:\\報告書_2024年度.txt"), nullptr);
}

}  // namespace
