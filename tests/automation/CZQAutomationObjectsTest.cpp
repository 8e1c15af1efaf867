/*
 * Exercises the automation objects in-process against ZQFakeAutomationHost. The events object sits
 * on a connection named "none", so no bus is involved and each error stays on the object that was
 * called, where TakeError reads it. Each test calls methods of the list model, list view, control,
 * directory and text viewer, then checks two things: the error the called object holds, and the
 * request strings the fake recorded, which Take returns for the calls made since the previous
 * Take. Argument checks fail before any request reaches the host. A refusal the host reports comes
 * back as the matching ZQAutomationError.
 */
#include "automation/ZQAutomationObjects.h"

#include "automation/CZQControl.h"
#include "automation/CZQDirectory.h"
#include "automation/CZQListModel.h"
#include "automation/CZQListView.h"
#include "automation/CZQTextViewer.h"
#include "automation/ZQAutomationError.h"
#include "automation/ZQAutomationEvents.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/automation/ZQFakeAutomationHost.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using Requests = std::vector<std::string>;

// The objects without a bus: calls made in-process keep their error.
class CZQAutomationObjectsTest : public ::testing::Test {
protected:
    // Makes sure the test application exists before the first fixture of the suite is built.
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CZQListModel& Model() { return m_objects.GetListModel(); }
    CZQListView& View() { return m_objects.GetListView(); }
    CZQControl& Control() { return m_objects.GetControl(); }

    // Members are built in declaration order, so m_host and m_events exist before m_objects, which
    // is given references to both.
    ZQFakeAutomationHost m_host;
    ZQAutomationEvents m_events{QDBusConnection(QStringLiteral("none"))};
    ZQAutomationObjects m_objects{m_host, m_events};
};

TEST_F(CZQAutomationObjectsTest, APaneOtherThanZeroOrOneFailsBeforeAnythingIsAsked)
{
    // Every call that takes a pane, each wrapped to take only the pane. The other arguments are
    // fixed, so the pane is the one thing that varies. SetCursorMarkOf passes mark 2, which is
    // itself refused, so its row also shows that the pane is checked first.
    const std::vector<std::pair<const char*, std::function<void(int)>>> calls = {
        {"put_CurrentPane", [&](int pane) { Model().put_CurrentPane(pane); }},
        {"get_CurrentDirOf", [&](int pane) { Model().get_CurrentDirOf(pane); }},
        {"put_CurrentDirOf", [&](int pane) { Model().put_CurrentDirOf(pane, "C:\\"); }},
        {"GetCursorFullPathOf", [&](int pane) { Model().GetCursorFullPathOf(pane); }},
        {"MoveCursorToName", [&](int pane) { Model().MoveCursorToName(pane, "a"); }},
        {"RefreshList", [&](int pane) { Model().RefreshList(pane); }},
        {"GetCursorItemNameOf", [&](int pane) { Model().GetCursorItemNameOf(pane); }},
        {"GetCursorAttributesOf", [&](int pane) { Model().GetCursorAttributesOf(pane); }},
        {"GetCursorMarkOf", [&](int pane) { Model().GetCursorMarkOf(pane); }},
        {"SetCursorMarkOf", [&](int pane) { Model().SetCursorMarkOf(pane, 2); }},
        {"ChangeDir", [&](int pane) { Model().ChangeDir(pane, "C:\\", "", true); }},
        {"SetWallPaper", [&](int pane) { View().SetWallPaper(pane, "C:\\a.bmp", 0); }},
        {"SetInfoWallPaper", [&](int pane) { View().SetInfoWallPaper(pane, "C:\\a.bmp", 0); }},
        {"GetItemInfoStringOf", [&](int pane) { View().GetItemInfoStringOf(pane); }},
    };
    for (const auto& [name, call] : calls) {
        // Values on both sides of the accepted 0 and 1, plus 128, 129 and INT_MIN. 129 is refused
        // here even though the fake records it for calls made without a pane.
        for (int pane : {-1, 2, 5, 128, 129, INT_MIN}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(pane));
            call(pane);
            // The failing method belongs either to the list model or to the list view, so the
            // error is read from the model first and otherwise from the view.
            const ZQAutomationError* error = Model().TakeError();
            EXPECT_EQ(error ? error : View().TakeError(), &ZQAutomationError::kInvalidPane);
            // No request may reach the host: the pane is rejected before the host is asked
            // anything.
            EXPECT_EQ(m_host.Take(), Requests{});
        }
    }
    EXPECT_STREQ(ZQAutomationError::kInvalidPane.message, "不正なペインが指定されました");
}

TEST_F(CZQAutomationObjectsTest, TheMarkIsCheckedAfterThePane)
{
    struct Row {
        int pane;
        uint mark;
        const ZQAutomationError* error;
        Requests requests;
    };
    // Marks 2 and 0xFFFFFFFF are refused as flags, while 0 and 1 pass. With pane 5 and mark 2 both
    // are wrong and the pane error wins, which shows the order of the checks. Accepted calls reach
    // the host as "SetMark pane mark".
    const Row rows[] = {
        {0, 2, &ZQAutomationError::kInvalidFlag, {}},
        {5, 2, &ZQAutomationError::kInvalidPane, {}},
        {1, 0xFFFFFFFFu, &ZQAutomationError::kInvalidFlag, {}},
        {1, 1, nullptr, {"SetMark 1 1"}},
        {0, 0, nullptr, {"SetMark 0 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.pane) + " " + std::to_string(row.mark));
        Model().SetCursorMarkOf(row.pane, row.mark);
        EXPECT_EQ(Model().TakeError(), row.error);
        EXPECT_EQ(m_host.Take(), row.requests);
    }
}

TEST_F(CZQAutomationObjectsTest, ChangesOfFolderAreHandedOnWithTheCursorNameAndWithoutTheHistoryFlag)
{
    // The same call with the history flag true and with it false records the same request, because
    // the flag is not passed on. The cursor name follows the "|" after the folder.
    Model().ChangeDir(1, "C:\\作業", "一覧.txt", true);
    Model().ChangeDir(1, "C:\\作業", "一覧.txt", false);
    // Calls without a pane record 129 where the others record their pane number.
    Model().put_CurrentDir("D:\\");
    Model().put_CurrentDirOf(0, "C:\\x y");
    Model().put_CurrentPane(1);
    Model().MoveCursorToName(0, "名前");
    Model().RefreshList(1);
    EXPECT_EQ(Model().TakeError(), nullptr);
    // With no cursor name the request ends in a bare "|". Spaces inside the folder ("C:\x y") are
    // kept as they are, with no quoting.
    EXPECT_EQ(m_host.Take(), (Requests{"ChangeDir 1 C:\\作業 |一覧.txt", "ChangeDir 1 C:\\作業 |一覧.txt",
                                       "ChangeDir 129 D:\\ |", "ChangeDir 0 C:\\x y |", "SetCurrentPane 1",
                                       "MoveCursor 0 名前", "Refresh 1"}));
}

// What the host refuses, the call answers with its error; each of the
// three ways to change a folder the same.
TEST_F(CZQAutomationObjectsTest, RefusedFoldersAndWallpapersFailTheCall)
{
    using Result = ZQAutomationHost::ChangeDirResult;
    // Each result the fake host can report for a folder change, paired with the error the call
    // must leave; kPosted leaves none.
    const std::pair<Result, const ZQAutomationError*> results[] = {
        {Result::kPosted, nullptr},
        {Result::kTooLong, &ZQAutomationError::kPathTooLong},
        {Result::kNotFound, &ZQAutomationError::kNoDirectory},
    };
    const std::vector<std::function<void()>> changes = {
        [&] { Model().put_CurrentDir("C:\\x"); },
        [&] { Model().put_CurrentDirOf(1, "C:\\x"); },
        [&] { Model().ChangeDir(0, "C:\\x", "a", true); },
    };
    // Each result is tried against each of the three folder-changing calls, 3×3 runs. The error is
    // taken after every call, so each check sees only the error of its own call.
    for (const auto& [result, error] : results) {
        m_host.changeDirResult = result;
        for (std::size_t call = 0; call < changes.size(); ++call) {
            SCOPED_TRACE(std::to_string(static_cast<int>(result)) + " " + std::to_string(call));
            changes[call]();
            EXPECT_EQ(Model().TakeError(), error);
        }
    }
    // With wallpaperTaken false the fake refuses any wallpaper, and both setters report
    // kInvalidWallpaper for any pane and path.
    m_host.wallpaperTaken = false;
    View().SetWallPaper(0, "C:\\pipe", 0);
    EXPECT_EQ(View().TakeError(), &ZQAutomationError::kInvalidWallpaper);
    View().SetInfoWallPaper(1, "C:\\folder", 0);
    EXPECT_EQ(View().TakeError(), &ZQAutomationError::kInvalidWallpaper);
    // A path that is too long is reported under the standard D-Bus InvalidArgs error name rather
    // than a name of the program's own.
    EXPECT_STREQ(ZQAutomationError::kPathTooLong.name, "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST_F(CZQAutomationObjectsTest, HostPathsComeInAsTheProgramsPaths)
{
    // A temporary folder with one subfolder, mapped as drive T. Host paths under it must therefore
    // reach the host as T: paths written with backslashes.
    ZQTempTree tree({"フォルダ/"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    Model().put_CurrentDir(QString::fromStdString(tree.Root() + "/フォルダ"));
    Model().ChangeDir(0, QString::fromStdString(tree.Root()), "フォルダ", false);
    View().SetWallPaper(1, QString::fromStdString(tree.Root() + "/a.bmp"), 3);
    // An empty wallpaper path is passed through unchanged, which leaves two spaces between the
    // pane and the style in the request.
    View().SetInfoWallPaper(0, "", 0);
    EXPECT_EQ(m_host.Take(), (Requests{"ChangeDir 129 T:\\フォルダ |", "ChangeDir 0 T:\\ |フォルダ",
                                       "SetWallPaper 1 T:\\a.bmp 3", "SetInfoWallPaper 0  0"}));
}

TEST_F(CZQAutomationObjectsTest, ReadsAnswerFromThePanesAsTheyAreNow)
{
    // The fake's pane fields are, in order: folder, cursor full path, cursor name, attributes,
    // mark. The values differ between the panes, so reading the wrong pane or field shows up.
    m_host.state.currentPane = 1;
    m_host.state.panes[0] = {"C:\\左", "C:\\左\\a.txt", "a.txt", 0x20, 0x01};
    m_host.state.panes[1] = {"D:\\右", "D:\\右\\鍵.txt", "鍵.txt", 0x01, 0x10};

    // The calls without a pane read the current pane, 1 here, so they answer with the right-hand
    // pane's folder and path.
    EXPECT_EQ(Model().get_CurrentDir(), "D:\\右");
    EXPECT_EQ(Model().GetCursorFullPath(), "D:\\右\\鍵.txt");
    EXPECT_EQ(Model().get_CurrentPane(), 1);
    EXPECT_EQ(Model().get_CurrentDirOf(0), "C:\\左");
    EXPECT_EQ(Model().GetCursorFullPathOf(0), "C:\\左\\a.txt");
    EXPECT_EQ(Model().GetCursorItemNameOf(1), "鍵.txt");
    EXPECT_EQ(Model().GetCursorAttributesOf(0), 0x20u);
    EXPECT_EQ(Model().GetCursorMarkOf(1), 0x10u);
    EXPECT_EQ(Model().TakeError(), nullptr);

    // Nothing to read (no main window): empty answers, no failure.
    m_host.readable = false;
    // With readable false the host has nothing to report: the getters answer an empty string or 0
    // and set no error.
    EXPECT_EQ(Model().get_CurrentDir(), "");
    EXPECT_EQ(Model().GetCursorMarkOf(0), 0u);
    EXPECT_EQ(Model().TakeError(), nullptr);
}

TEST_F(CZQAutomationObjectsTest, SelectedItemsAreTheCurrentPanesInTheirOrder)
{
    // Names with spaces, kanji and half-width kana must come back unchanged and in the order the
    // host gives them.
    m_host.marked = {"C:\\作業\\一.txt", "C:\\作業\\two words", "C:\\作業\\ｶﾅ"};
    EXPECT_EQ(Model().GetSelectedItems(), (QStringList{"C:\\作業\\一.txt", "C:\\作業\\two words", "C:\\作業\\ｶﾅ"}));
    m_host.marked.clear();
    EXPECT_EQ(Model().GetSelectedItems(), QStringList{});
    // Each GetSelectedItems asks the host once, even when nothing is marked.
    EXPECT_EQ(m_host.Take(), (Requests{"CollectMarked 129", "CollectMarked 129"}));
}

TEST_F(CZQAutomationObjectsTest, RectanglesAndHandlesOfCodesNotHandledFail)
{
    // Window code 0 has the rectangle left 10, top 20, right 810, bottom 620, and code 3 has an
    // empty one. Code 7 is not known to the fake.
    m_host.rects = {{0, {10, 20, 810, 620}}, {3, {}}};
    m_host.handles = {{0, 0x3a00007}, {4, 0}};
    int top = -1, right = -1, bottom = -1;
    // The left edge is the return value; the other three edges come back through the out
    // parameters.
    EXPECT_EQ(Control().GetWindowRect(0, top, right, bottom), 10);
    EXPECT_EQ(std::tie(top, right, bottom), std::make_tuple(20, 810, 620));
    // A known code with an empty rectangle answers 0 everywhere and sets no error, unlike an
    // unknown code.
    EXPECT_EQ(Control().GetWindowRect(3, top, right, bottom), 0);
    EXPECT_EQ(std::tie(top, right, bottom), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Control().TakeError(), nullptr);
    // An unknown code sets kFailed. The out parameters are not checked after a failure.
    Control().GetWindowRect(7, top, right, bottom);
    EXPECT_EQ(Control().TakeError(), &ZQAutomationError::kFailed);

    EXPECT_EQ(Control().GetWindowHandle(0), 0x3a00007);
    // A handle of 0 is a valid answer for a known code; only the unknown code -1 fails.
    EXPECT_EQ(Control().GetWindowHandle(4), 0);
    EXPECT_EQ(Control().TakeError(), nullptr);
    Control().GetWindowHandle(-1);
    EXPECT_EQ(Control().TakeError(), &ZQAutomationError::kFailed);
    EXPECT_STREQ(ZQAutomationError::kFailed.message, "取得に失敗しました");
}

TEST_F(CZQAutomationObjectsTest, EachColourIsItsOwn)
{
    // Each pair is a setter and its getter, listed in the order of the colour index the host
    // records in "SetColor i".
    const std::vector<std::pair<std::function<void(uint)>, std::function<uint()>>> colours = {
        {[&](uint c) { View().put_ColorNormal(c); }, [&] { return View().get_ColorNormal(); }},
        {[&](uint c) { View().put_ColorBack(c); }, [&] { return View().get_ColorBack(); }},
        {[&](uint c) { View().put_ColorDirectory(c); }, [&] { return View().get_ColorDirectory(); }},
        {[&](uint c) { View().put_ColorHidden(c); }, [&] { return View().get_ColorHidden(); }},
        {[&](uint c) { View().put_ColorReadOnly(c); }, [&] { return View().get_ColorReadOnly(); }},
        {[&](uint c) { View().put_ColorSystem(c); }, [&] { return View().get_ColorSystem(); }},
        {[&](uint c) { View().put_ColorVirtualBack(c); }, [&] { return View().get_ColorVirtualBack(); }},
        {[&](uint c) { View().put_ColorInfo(c); }, [&] { return View().get_ColorInfo(); }},
    };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // A distinct value for each colour, from 0x00010012 for index 0 up to 0x00080012 for index
        // 7, so a getter reading another colour's slot fails the second loop.
        colours[i].first(0x00010000u * (i + 1) + 0x12);
        EXPECT_EQ(m_host.Take(), Requests{"SetColor " + std::to_string(i)});
    }
    // The colours are read back only after all of them were set, so a setter that wrote into
    // another colour's slot would have been overwritten and shows up here.
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i].second(), 0x00010000u * (i + 1) + 0x12) << i;
}

TEST_F(CZQAutomationObjectsTest, TheRestAsksTheHostOrAnswersItself)
{
    m_host.itemInfo = "一覧.txt      1,234 24-12-14 10:40";
    m_host.viewerOpen = true;
    m_host.viewerLine = "三行目の本文";
    // The item info string is passed through unchanged, commas and runs of spaces included.
    EXPECT_EQ(View().GetItemInfoStringOf(1), QString::fromStdString(m_host.itemInfo));
    View().RedrawAllViews();
    Control().StatusBarMessage("スクリプトから");
    Control().SetForegroundWindow();
    Control().WriteAllSettings();
    Control().ReadAllSettings();
    EXPECT_EQ(m_host.Take(), (Requests{"GetItemInfoString 1", "RedrawAllViews", "StatusBarMessage スクリプトから",
                                       "WriteAllSettings", "ReadAllSettings"}));
    // The version string is fixed. The directory and text viewer answers come straight from the
    // fake's fields.
    EXPECT_EQ(Control().GetVersion(), "02.80.20210811");
    EXPECT_EQ(m_objects.GetDirectory().GetUserHome(), QString::fromStdString(m_host.userHome));
    EXPECT_EQ(m_objects.GetDirectory().GetZQFullPath(), QString::fromStdString(m_host.programPath));
    EXPECT_TRUE(m_objects.GetTextViewer().IsOpen());
    EXPECT_EQ(m_objects.GetTextViewer().GetCurrentLine(), "三行目の本文");
}

}  // namespace
