/*
 * Drives the folder factory from its fixture and checks what each call leaves behind: the tab
 * paths, the current indexes, the history lines, the logged signal lines, the status texts and the
 * add-in notifications. Folder changes end later, so a test calls Settle (or ui.RunPosted for
 * posted visitors) before it looks at their results. Table tests either rebuild the fixture for
 * each row or let the rows run on one after another. A test that shuts the singleton down makes a
 * new one with AllowNewInstance and GetInstance, so the fixture's factory pointer is live again
 * when TearDown runs.
 */
#include "filelist/ZQFolderFactory.h"

#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFileListVisitor.h"
#include "filelist/ZQMoveCursorVisitor.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQRefreshExceptMarkVisitor.h"
#include "filelist/ZQVisitorPost.h"
#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "tests/filelist/ZQFolderFactoryFixture.h"

#include <filesystem>
#include <functional>

namespace {

// One row of TabCommands: where the tabs are built (pane, count, current index, lock of the
// current tab, whether the services hook stays installed), the command to run, and what must
// follow it.
struct TabCommandCase {
    const char* name;
    int pane;           // the pane the tabs are made in; the other holds "T:\other"
    // Passed to MakeTabs, so tab i of the pane shows "T:\tab<i>" and has that folder in its
    // history line.
    int tabs;
    int current;
    bool lockCurrent;
    bool withServices;
    // Returns int so that NewTab, which gives back an index, and the bool commands wrapped by Ok
    // share one result column.
    std::function<int(ZQFolderFactory&)> command;
    int result;
    // Expected paths of the row's pane; "" stands for a new tab's placeholder, whose path is
    // empty.
    std::vector<std::string> paneTabs;
    int paneCurrent;
    std::vector<std::string> otherTabs;
    // The exact, ordered log lines that the command alone emits, since the log is cleared just
    // before it runs; empty means it emits nothing.
    std::vector<std::string> signalLines;
};

// Maps a bool command result to 1 or 0 so it can be compared with a row's int result.
int Ok(bool done)
{
    return done ? 1 : 0;
}

}  // namespace

TEST_F(ZQFolderFactoryTest, TabCommands)
{
    // The paths MakeTabs gives tabs 0 to 2, and the path of the other pane's only tab.
    const std::string t0 = "T:\\tab0", t1 = "T:\\tab1", t2 = "T:\\tab2", other = "T:\\other";
    // Examples traced from the rows: with 3 tabs and tab 2 current, CloseTab removes index 2 and
    // selects 1. NewTab(0, -1) inserts after the current tab, -2 appends, and 7 with 2 tabs lands
    // at index 2. A new tab's caption is empty, so its line ends in a space. MoveTabLeft of a
    // first tab returns 1 in both panes, but only in pane 1 does it remove the tab and insert it
    // again at 0. Closing a locked or only tab returns 0 and emits nothing.
    const TabCommandCase cases[] = {
        {"close the only tab", 0, 1, 0, false, true, [](ZQFolderFactory& f) { return Ok(f.CloseTab(0)); },
         0, {t0}, 0, {other}, {}},
        {"close a locked tab", 0, 2, 0, true, true, [](ZQFolderFactory& f) { return Ok(f.CloseTab(0)); },
         0, {t0, t1}, 0, {other}, {}},
        {"close the last of three", 0, 3, 2, false, true, [](ZQFolderFactory& f) { return Ok(f.CloseTab(0)); },
         1, {t0, t1}, 1, {other}, {"TabRemoved 0 2", "TabSelected 0 1", "ActivePaneChanged 0"}},
        {"close the middle of three", 1, 3, 1, false, true, [](ZQFolderFactory& f) { return Ok(f.CloseTab(1)); },
         1, {t0, t2}, 1, {other}, {"TabRemoved 1 1", "TabSelected 1 1", "ActivePaneChanged 1"}},
        {"new tab after the current one", 0, 3, 0, false, true, [](ZQFolderFactory& f) { return f.NewTab(0, -1); },
         1, {t0, "", t1, t2}, 1, {other}, {"TabInserted 0 1 ", "TabSelected 0 1", "ActivePaneChanged 0"}},
        {"new tab at the end", 0, 3, 0, false, true, [](ZQFolderFactory& f) { return f.NewTab(0, -2); },
         3, {t0, t1, t2, ""}, 3, {other}, {"TabInserted 0 3 ", "TabSelected 0 3", "ActivePaneChanged 0"}},
        {"new tab after tab 0", 0, 3, 2, false, true, [](ZQFolderFactory& f) { return f.NewTab(0, 0); },
         1, {t0, "", t1, t2}, 1, {other}, {"TabInserted 0 1 ", "TabSelected 0 1", "ActivePaneChanged 0"}},
        {"new tab after an index past the end", 0, 2, 0, false, true,
         [](ZQFolderFactory& f) { return f.NewTab(0, 7); }, 2, {t0, t1, ""}, 2, {other},
         {"TabInserted 0 2 ", "TabSelected 0 2", "ActivePaneChanged 0"}},
        {"new tab without services", 0, 1, 0, false, false, [](ZQFolderFactory& f) { return f.NewTab(0, -1); },
         1, {t0, ""}, 1, {other}, {"TabInserted 0 1 ", "TabSelected 0 1", "ActivePaneChanged 0"}},
        {"first tab of pane 0 to the left", 0, 3, 0, false, true,
         [](ZQFolderFactory& f) { return Ok(f.MoveTabLeft(0)); }, 1, {t0, t1, t2}, 0, {other}, {}},
        {"first tab of pane 1 to the left", 1, 3, 0, false, true,
         [](ZQFolderFactory& f) { return Ok(f.MoveTabLeft(1)); }, 1, {t0, t1, t2}, 0, {other},
         {"TabRemoved 1 0", "TabInserted 1 0 T:\\tab0", "TabSelected 1 0", "ActivePaneChanged 1"}},
        {"middle tab to the left", 0, 3, 1, false, true, [](ZQFolderFactory& f) { return Ok(f.MoveTabLeft(0)); },
         1, {t1, t0, t2}, 0, {other},
         {"TabRemoved 0 1", "TabInserted 0 0 T:\\tab1", "TabSelected 0 0", "ActivePaneChanged 0"}},
        {"middle tab to the right", 0, 3, 1, false, true, [](ZQFolderFactory& f) { return Ok(f.MoveTabRight(0)); },
         1, {t0, t2, t1}, 2, {other},
         {"TabRemoved 0 1", "TabInserted 0 2 T:\\tab1", "TabSelected 0 2", "ActivePaneChanged 0"}},
        {"last tab to the right", 0, 3, 2, false, true, [](ZQFolderFactory& f) { return Ok(f.MoveTabRight(0)); },
         1, {t0, t1, t2}, 2, {other},
         {"TabRemoved 0 2", "TabInserted 0 2 T:\\tab2", "TabSelected 0 2", "ActivePaneChanged 0"}},
        {"move the only tab", 0, 1, 0, false, true, [](ZQFolderFactory& f) { return Ok(f.MoveTabRight(0)); },
         0, {t0}, 0, {other}, {}},
        {"move without services", 0, 3, 1, false, false, [](ZQFolderFactory& f) { return Ok(f.MoveTabLeft(0)); },
         0, {t0, t1, t2}, 1, {other}, {}},
        {"move to the other pane", 0, 3, 1, false, true,
         [](ZQFolderFactory& f) { return Ok(f.MoveTabToOtherPane(0)); }, 1, {t0, t2}, 1, {other, t1},
         {"TabRemoved 0 1", "TabInserted 1 1 T:\\tab1", "TabSelected 0 1", "TabSelected 1 1",
          "ActivePaneChanged 1"}},
        {"last tab to the other pane", 1, 2, 1, false, true,
         [](ZQFolderFactory& f) { return Ok(f.MoveTabToOtherPane(1)); }, 1, {t0}, 0, {other, t1},
         {"TabRemoved 1 1", "TabInserted 0 1 T:\\tab1", "TabSelected 1 0", "TabSelected 0 1",
          "ActivePaneChanged 0"}},
    };
    // Every row starts from a fresh factory, services and log, so no row sees the tabs of another.
    for (const TabCommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        // TearDown and SetUp run by hand here; gtest still runs its own TearDown once after the
        // loop.
        TearDown();
        SetUp();
        // The pane index is 0 or 1, so 1 - pane gives the other one: 0 gives 1, 1 gives 0.
        const int otherPane = 1 - row.pane;
        MakeTabs(row.pane, row.tabs);
        // The other pane's tab gets "T:\other" both in its listing and in its history line, so
        // TabPaths and HistoryPaths of that pane can both be compared with otherTabs.
        factory->GetList(otherPane, 0)->SetPath(ZQPath(other));
        services.history.GetLine(otherPane, 0)->Add(ZQPath(other), "");
        // MakeTabs leaves tab 0 current; this selects the row's tab before the lock is applied to
        // it.
        factory->SelectTab(row.pane, row.current);
        factory->GetPane(row.pane)->GetCurrentTab()->SetLocked(row.lockCurrent);
        if (!row.withServices)
            FolderFactoryServicesHook().Install(nullptr);
        // MakeTabs, SelectTab and SetLocked have already logged lines; only the command's lines
        // are compared.
        log.lines.clear();

        EXPECT_EQ(row.command(*factory), row.result);
        EXPECT_EQ(TabPaths(row.pane), row.paneTabs);
        EXPECT_EQ(factory->GetPane(row.pane)->GetCurrentIndex(), row.paneCurrent);
        EXPECT_EQ(TabPaths(otherPane), row.otherTabs);
        EXPECT_EQ(log.lines, row.signalLines);
        // A tab moved to the other pane must have its list's pane index rewritten, not just its
        // slot.
        for (int pane = 0; pane < 2; ++pane) {
            for (int tab = 0; tab < factory->GetPane(pane)->GetTabCount(); ++tab)
                EXPECT_EQ(factory->GetList(pane, tab)->GetPane(), pane) << pane << " " << tab;
        }
        // Only with services is there a history that must stay in step with the tabs.
        if (row.withServices) {
            // The history lines move with their tabs; a new tab's line is empty.
            std::vector<std::string> expected = row.paneTabs;
            // A new tab's history line has no item, which HistoryPaths shows as "(empty)", while
            // its path is "". For example {t0, "", t1, t2} becomes {t0, "(empty)", t1, t2}.
            std::replace(expected.begin(), expected.end(), std::string(), std::string("(empty)"));
            EXPECT_EQ(HistoryPaths(row.pane), expected);
            EXPECT_EQ(HistoryPaths(otherPane), row.otherTabs);
        }
        FolderFactoryServicesHook().Install(&services);
    }
}

// A new tab holds a placeholder listing: no items, no capabilities, and a fixed display text
// instead of a path.
TEST_F(ZQFolderFactoryTest, NewTabsHoldAPlaceholderShowingUnknown)
{
    const int index = factory->NewTab(0, -1);
    // One tab with tab 0 current, so "after the current one" is index 1.
    ASSERT_EQ(index, 1);
    const ZQFileOperator* list = factory->GetList(0, index);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetDisplayPath(), "不明");
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCapabilities(), 0u);
}

// A change asked of a locked tab goes to a copy inserted right after it, captioned with the locked
// tab's folder. The copy then changes and becomes current, while the locked tab keeps its folder
// and its lock.
TEST_F(ZQFolderFactoryTest, ChangingALockedTabOpensADuplicateThatChanges)
{
    Show(0, "T:\\a");
    factory->GetPane(0)->GetTab(0)->SetLocked(true);
    log.lines.clear();

    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\b"), "", true));
    Settle();

    EXPECT_EQ(TabPaths(0), (std::vector<std::string>{"T:\\a", "T:\\b"}));
    EXPECT_EQ(factory->GetPane(0)->GetCurrentIndex(), 1);
    EXPECT_TRUE(factory->GetPane(0)->GetTab(0)->IsLocked());
    EXPECT_FALSE(factory->GetPane(0)->GetTab(1)->IsLocked());
    // The copy's history goes on from the locked tab's; the locked tab's stays.
    const ZQHistoryLine& copyLine = *factory->GetPane(0)->GetTab(1)->GetHistoryLine();
    // Item 0 of a history line is the newest: the copy holds b first, then the a it started from.
    ASSERT_EQ(copyLine.GetCount(), 2);
    EXPECT_EQ(copyLine.ItemAt(0)->directory.GetText(), "T:\\b");
    EXPECT_EQ(copyLine.ItemAt(1)->directory.GetText(), "T:\\a");
    EXPECT_EQ(factory->GetPane(0)->GetTab(0)->GetHistoryLine()->GetCount(), 1);
    // HistoryPaths gives each line's newest folder: the locked tab's line still ends at a, the
    // copy's at b.
    EXPECT_EQ(HistoryPaths(0), (std::vector<std::string>{"T:\\a", "T:\\b"}));
    EXPECT_EQ(log.Of("TabInserted"), (std::vector<std::string>{"TabInserted 0 1 T:\\a"}));
}

// SwapPanes moves the current listings between the panes and nothing else: history lines stay with
// their tabs, pane 1 keeps both tabs and the active pane stays 1. Each moved list gets its new
// pane index and goes on watching its folder.
TEST_F(ZQFolderFactoryTest, SwappingPanesExchangesOnlyTheListings)
{
    Show(0, "T:\\a");
    Show(1, "T:\\b");
    factory->NewTab(1, -2);
    factory->SelectTab(1, 0);
    factory->ActivatePane(1);
    const ZQHistoryLine* line0 = factory->GetPane(0)->GetTab(0)->GetHistoryLine().Get();
    const ZQHistoryLine* line1 = factory->GetPane(1)->GetTab(0)->GetHistoryLine().Get();
    log.lines.clear();

    // The expected log shows both lists installed first, then a TabChanged for each pane's current
    // tab.
    EXPECT_TRUE(factory->SwapPanes());

    EXPECT_EQ(CurrentPath(0), "T:\\b");
    EXPECT_EQ(CurrentPath(1), "T:\\a");
    EXPECT_EQ(factory->GetCurrentList(0)->GetPane(), 0);
    EXPECT_EQ(factory->GetCurrentList(1)->GetPane(), 1);
    EXPECT_TRUE(factory->GetCurrentList(0)->IsWatching());
    EXPECT_TRUE(factory->GetCurrentList(1)->IsWatching());
    EXPECT_EQ(factory->GetPane(0)->GetTab(0)->GetHistoryLine().Get(), line0);
    EXPECT_EQ(factory->GetPane(1)->GetTab(0)->GetHistoryLine().Get(), line1);
    EXPECT_EQ(factory->GetPane(1)->GetTabCount(), 2);
    EXPECT_EQ(factory->GetActivePaneIndex(), 1);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"ListInstalled 0", "ListInstalled 1", "TabChanged 0 0", "TabChanged 1 0"}));
}

// GoToParent shows the folder above and puts the cursor on the folder just left, and the history
// records the shown folder as current.
TEST_F(ZQFolderFactoryTest, GoingToTheParentPutsTheCursorOnTheFolderLeft)
{
    struct Case {
        const char* start;
        const char* shown;
        const char* cursorName;  // null: not looked at
    };
    // A trailing backslash gives the same parent; the parent of a drive root is the root itself,
    // so that row has no cursor to check.
    const Case cases[] = {
        {"T:\\a\\b", "T:\\a", "b"},
        {"T:\\a\\b\\", "T:\\a", "b"},
        {"T:\\b", "T:\\", "b"},
        {"T:\\", "T:\\", nullptr},
    };
    // The rows share one fixture; each Show starts from where the row before left pane 0.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.start);
        Show(0, row.start);
        ASSERT_TRUE(factory->GoToParent(0));
        Settle();
        EXPECT_EQ(CurrentPath(0), row.shown);
        if (row.cursorName) {
            EXPECT_EQ(factory->GetCurrentList(0)->GetCursorName().GetText(), row.cursorName);
        }
        EXPECT_EQ(factory->GetPane(0)->GetTab(0)->GetHistoryLine()->GetCurrent()->directory.GetText(), row.shown);
    }
}

// The parent of a share path is the server. The status text and the history's current item are
// checked before Settle, so both are set when the change starts; Settle then lets that change end
// before TearDown.
TEST_F(ZQFolderFactoryTest, GoingToTheParentOfAShareOpensTheServer)
{
    factory->GetCurrentList(0)->SetPath(ZQPath("\\\\server\\share"));

    ASSERT_TRUE(factory->GoToParent(0));

    EXPECT_EQ(log.statusTexts.back(), "読み込み中:\\\\server");
    EXPECT_EQ(factory->GetPane(0)->GetTab(0)->GetHistoryLine()->GetCurrent()->directory.GetText(), "\\\\server");
    Settle();
}

// Back shows a again with the cursor that was on it when it was left; a second back fails because
// the line holds only two folders.
TEST_F(ZQFolderFactoryTest, GoingBackAndForwardRestoresTheCursor)
{
    Show(0, "T:\\a");
    ZQFileOperator* a = factory->GetCurrentList(0);
    a->SetCursor(a->IndexOfName("y.txt"));
    Show(0, "T:\\b");

    ASSERT_TRUE(factory->GoBackOrForward(0, true));
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\a");
    EXPECT_EQ(factory->GetCurrentList(0)->GetCursorName().GetText(), "y.txt");
    EXPECT_FALSE(factory->GoBackOrForward(0, true));

    ASSERT_TRUE(factory->GoBackOrForward(0, false));
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\b");
    // Forward returns to b without adding an item, so the line still counts 2.
    EXPECT_EQ(factory->GetPane(0)->GetTab(0)->GetHistoryLine()->GetCount(), 2);
}

// A running command's snapshot holds x.txt marked with read and change locks. A refresh while it
// runs keeps the listing as it was and carries the write lock over; once the running list is
// empty, a refresh reads the disk again.
TEST_F(ZQFolderFactoryTest, RefreshDuringARunningCommandTakesOverItsLockMarks)
{
    Show(0, "T:\\a");
    ZQFileOperator& shown = *factory->GetCurrentList(0);
    // Clone yields the base type, so the cast gets back a file operator that the unique_ptr then
    // owns.
    ZQFileOperator* copy = dynamic_cast<ZQFileOperator*>(shown.Clone().release());
    std::unique_ptr<ZQFileOperator> source(copy);
    source->MarkItem(*source->FindItem("x.txt"));
    std::unique_ptr<ZQFileOperator> snapshot = source->SnapshotTargets();
    snapshot->SetLockMode(ZQFileList::kLockRead | ZQFileList::kLockChange);
    services.running.push_back(std::move(snapshot));
    // Added on disk after the pane was read; whether the refresh finds it tells whether the folder
    // was read again.
    tree.Add("a/new.txt");

    EXPECT_TRUE(factory->RefreshCurrentTab(0));
    ZQFileOperator& locked = *factory->GetCurrentList(0);
    EXPECT_TRUE(locked.FindItem("x.txt")->IsWriteLocked());
    EXPECT_EQ(locked.FindItem("new.txt"), nullptr) << "the listing was read again";
    EXPECT_TRUE(locked.IsWatching());

    services.running.clear();
    EXPECT_TRUE(factory->RefreshCurrentTab(0));
    ZQFileOperator& fresh = *factory->GetCurrentList(0);
    EXPECT_NE(fresh.FindItem("new.txt"), nullptr);
    EXPECT_FALSE(fresh.FindItem("x.txt")->IsWriteLocked());
}

// Removing a/b removes c too, so the refresh walks up to T:\a, the nearest folder left, and the
// new listing belongs to pane 0.
TEST_F(ZQFolderFactoryTest, RefreshOfAVanishedFolderFallsBackToTheNearestParent)
{
    Show(0, "T:\\a\\b\\c");
    std::filesystem::remove_all(tree.Host("a/b"));

    EXPECT_TRUE(factory->RefreshCurrentTab(0));
    EXPECT_EQ(CurrentPath(0), "T:\\a");
    EXPECT_EQ(factory->GetCurrentList(0)->GetPane(), 0);

    // A locked tab keeps its stale listing instead.
    Show(0, "T:\\c");
    factory->GetPane(0)->GetTab(0)->SetLocked(true);
    std::filesystem::remove_all(tree.Host("c"));
    // A locked tab does not fall back: the refresh returns false and the tab keeps its vanished
    // folder.
    EXPECT_FALSE(factory->RefreshCurrentTab(0));
    EXPECT_EQ(CurrentPath(0), "T:\\c");
}

// CreateFolderForPath begins at the parent of the path and walks up to the first folder that
// exists; a root gives itself, and an empty or relative path gives null.
TEST_F(ZQFolderFactoryTest, CreateFolderForPathStartsAtTheParentAndStops)
{
    struct Case {
        const char* path;
        const char* expected;  // null: none
    };
    const Case cases[] = {
        {"T:\\a\\b\\c", "T:\\a\\b"},
        {"T:\\gone\\deeper", "T:\\"},
        {"T:\\", "T:\\"},
        {"", nullptr},
        {"relative", nullptr},
        {"relative\\name", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        std::unique_ptr<ZQFileOperator> folder = factory->CreateFolderForPath(ZQPath(row.path));
        if (!row.expected) {
            EXPECT_EQ(folder, nullptr);
            continue;
        }
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->GetPath().GetText(), row.expected);
        // These folders are installed in no tab, so each is closed here.
        folder->Close();
    }
}

namespace {

// A folder kind that is an archive which cannot be packed again.
class ZQUnrepackableArchive : public ZQNTFS_Files {
public:
    // Reports only kArchive, so the factory treats it as an archive without the re-pack capability
    // and adds a note to the status text.
    std::uint32_t GetCapabilities() const override { return ZQFileOperator::kArchive; }
};

}  // namespace

// OnFolderChanged is called directly after installing a list showing T:\a. A success whose request
// matches the list (case and a trailing backslash ignored), or an empty request, gives the change
// text; a success with another request gives the correction text; a failure names the requested
// path.
TEST_F(ZQFolderFactoryTest, StatusTextsOfFolderChanges)
{
    struct Case {
        const char* name;
        bool archive;
        bool success;
        const char* requested;
        const char* text;
    };
    const Case cases[] = {
        {"changed", false, true, "T:\\a", "カレント変更:T:\\a"},
        {"changed with a trailing backslash", false, true, "t:\\A\\", "カレント変更:T:\\a"},
        {"corrected to a parent", false, true, "T:\\a\\gone", "カレント自動補正:T:\\a"},
        {"nothing requested", false, true, "", "カレント変更:T:\\a"},
        {"failed", false, false, "Q:\\nowhere", "カレントディレクトリ変更失敗:Q:\\nowhere"},
        {"archive that cannot be re-packed", true, true, "T:\\a", "カレント変更:T:\\a この書庫は再圧縮できません"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ZQFileOperator> list;
        // The archive row installs a bare object with only its path set; the other rows use a real
        // folder made by the factory.
        if (row.archive)
            list = std::make_unique<ZQUnrepackableArchive>();
        else
            list = factory->CreateFolder(ZQPath("T:\\a"));
        list->SetPath(ZQPath("T:\\a"));
        ASSERT_TRUE(factory->InstallList(0, 0, std::move(list)));
        log.lines.clear();

        factory->OnFolderChanged(0, 0, row.success, ZQPath(row.requested), "");

        EXPECT_EQ(log.statusTexts.back(), row.text);
        // Every outcome, even a failure, emits TabChanged and then TabCaptionChanged for the tab.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"TabChanged 0 0", "TabCaptionChanged 0 0"}));
    }
    // The add-ins hear of each folder once, whatever happened meanwhile.
    EXPECT_EQ(services.notified, (std::vector<std::pair<int, std::string>>{{0, "T:\\a"}}));
    // The drive table is indexed from A, so 'T' - 'A' is 19, drive T's slot; it now holds the
    // folder the pane shows.
    EXPECT_EQ(ZQCurrentDir::GetDriveDir('T' - 'A').GetText(), "T:\\a");
}

// Pane 0 has only tab 0 and there is no pane 2, so the first two calls name no slot, and the third
// offers nothing to install.
TEST_F(ZQFolderFactoryTest, InstallListRefusesABadIndexOrNothing)
{
    const std::uint64_t before = factory->GetCurrentList(0)->GetSerial();
    EXPECT_FALSE(factory->InstallList(0, 1, std::make_unique<ZQNullFiles>()));
    EXPECT_FALSE(factory->InstallList(2, 0, std::make_unique<ZQNullFiles>()));
    EXPECT_FALSE(factory->InstallList(0, 0, nullptr));
    // An unchanged serial and no ListInstalled line show that the current list was not replaced.
    EXPECT_EQ(factory->GetCurrentList(0)->GetSerial(), before);
    EXPECT_TRUE(log.Of("ListInstalled").empty());
}

TEST_F(ZQFolderFactoryTest, RestoringAPaneFromTheHistoryAndTheTabStateFile)
{
    ZQHistoryDir& history = services.history;
    history.RemoveLine(0, 0);
    for (const char* folder : {"T:\\a", "T:\\b"}) {
        ZQCountedPtr<ZQHistoryLine> line(new ZQHistoryLine);
        // folder is a const char*, so it is wrapped in a std::string to compare by content.
        line->Add(ZQPath(folder), folder == std::string("T:\\a") ? "y.txt" : "");
        history.AppendLine(0, line);
    }
    history.SetActiveIndex(0, 1);
    tree.Add("settings/tab_info.xml",
               "<tabinfo><pane no=\"0\"><tab no=\"0\" lock=\"0\"/><tab no=\"1\" lock=\"1\"/></pane></tabinfo>");

    EXPECT_TRUE(factory->RestorePane(0));
    Settle();

    EXPECT_EQ(TabPaths(0), (std::vector<std::string>{"T:\\a", "T:\\b"}));
    EXPECT_EQ(factory->GetPane(0)->GetCurrentIndex(), 1);
    EXPECT_EQ(factory->GetList(0, 0)->GetCursorName().GetText(), "y.txt");
    EXPECT_FALSE(factory->GetPane(0)->GetTab(0)->IsLocked());
    EXPECT_TRUE(factory->GetPane(0)->GetTab(1)->IsLocked());
    EXPECT_EQ(factory->GetPane(0)->GetTab(0)->GetHistoryLine().Get(), history.GetLine(0, 0).Get());
    // Notifications are suppressed during the restore and the begin and end calls balance,
    // bringing the count back to zero.
    EXPECT_GE(services.suppressCalls, 2);
    EXPECT_EQ(services.suppressed, 0);
    const std::vector<std::string> expected{"TabInserted 0 0 T:\\a", "TabInserted 0 1 T:\\b", "TabSelected 0 1",
                                            "TabCaptionChanged 0 1"};
    // Only the first four lines are compared; lines after them come from the folder reads that end
    // later.
    std::vector<std::string> restoring(log.lines.begin(), log.lines.begin() + 4);
    EXPECT_EQ(restoring, expected);
    // The restored folders, read after the restore returned, are not
    // news to the add-ins; the first change after them is.
    EXPECT_TRUE(services.notified.empty());
    Show(0, "T:\\c");
    EXPECT_EQ(services.notified, (std::vector<std::pair<int, std::string>>{{0, "T:\\c"}}));
}

// Scripts know the active pane's folder as the current one. When the
// other pane's restore ends last, switching panes afterwards still tells
// that pane's folder, and the active pane's own folder is no news.
TEST_F(ZQFolderFactoryTest, AfterARestoreOnlyTheActivePanesFolderCountsAsTold)
{
    using Told = std::vector<std::pair<int, std::string>>;
    // Each pane's history is set to one line: a for pane 0, b for pane 1.
    for (int pane = 0; pane < 2; ++pane) {
        services.history.RemoveLine(pane, 0);
        ZQCountedPtr<ZQHistoryLine> line(new ZQHistoryLine);
        line->Add(ZQPath(pane == 0 ? "T:\\a" : "T:\\b"), "");
        services.history.AppendLine(pane, line);
    }
    factory->SetActivePaneIndex(0);
    EXPECT_TRUE(factory->RestorePane(0));
    Settle();
    EXPECT_TRUE(factory->RestorePane(1));
    Settle();

    // Pane 0 is active and its folder was not told before, yet after the restore nothing is
    // recorded, because the active pane's folder counts as told.
    EXPECT_TRUE(factory->NotifyCurrentTabChanged(0));
    EXPECT_EQ(services.notified, Told{}) << "the active pane's folder did not change";
    factory->ActivatePane(1);
    EXPECT_TRUE(factory->NotifyCurrentTabChanged(1));
    factory->ActivatePane(0);
    EXPECT_TRUE(factory->NotifyCurrentTabChanged(0));
    // Activating pane 1 tells b; going back to pane 0 tells a again, because the last folder told
    // is now b.
    EXPECT_EQ(services.notified, (Told{{1, "T:\\b"}, {0, "T:\\a"}}));
}

// With no history line, the pane opens the directory remembered for drive T, not the process's
// current directory, and records it once in a new line.
TEST_F(ZQFolderFactoryTest, RestoringAPaneWithoutHistoryOpensTheDrivesCurrentDirectory)
{
    // The process's current directory is T:\c, but T's entry is then set to b; the test expects b,
    // so the drive's entry is the one opened.
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\c"));
    ZQCurrentDir::Init();
    ZQCurrentDir::SetDriveDir('T' - 'A', "T:\\b");
    services.history.RemoveLine(1, 0);

    EXPECT_TRUE(factory->RestorePane(1));
    Settle();

    EXPECT_EQ(TabPaths(1), (std::vector<std::string>{"T:\\b"}));
    ASSERT_EQ(services.history.GetLineCount(1), 1);
    EXPECT_EQ(services.history.GetLine(1, 0)->GetCount(), 1) << "the folder is recorded once";
    EXPECT_EQ(HistoryPaths(1), (std::vector<std::string>{"T:\\b"}));
    EXPECT_EQ(log.Of("TabInserted"), (std::vector<std::string>{"TabInserted 1 0 T:\\b"}));
    // Init runs again so the per-drive directories are read afresh after this test changed T's
    // entry.
    ZQCurrentDir::Init();
}

// A first start from a folder removed since (the shell still stands in
// it): the pane opens the nearest folder left and the status bar says so.
TEST_F(ZQFolderFactoryTest, RestoringAPaneStartedFromARemovedFolderOpensTheNearestFolderLeft)
{
    // The folder is made, entered as the process's current directory, then removed, so Init takes
    // a directory that no longer exists.
    tree.Add("c/gone/deeper/");
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\c\\gone\\deeper"));
    std::filesystem::remove_all(tree.Host("c/gone"));
    ZQCurrentDir::Init();
    services.history.RemoveLine(1, 0);

    EXPECT_TRUE(factory->RestorePane(1));
    Settle();

    EXPECT_EQ(TabPaths(1), (std::vector<std::string>{"T:\\c"}));
    ASSERT_FALSE(log.statusTexts.empty());
    // The nearest folder left is T:\c, and the status bar shows the correction text for it.
    EXPECT_EQ(log.statusTexts.back(), "カレント自動補正:T:\\c");
    // F5 and BackSpace work on from there.
    EXPECT_TRUE(factory->RefreshCurrentTab(1));
    EXPECT_EQ(CurrentPath(1), "T:\\c");
    EXPECT_TRUE(factory->GoToParent(1));
    Settle();
    EXPECT_EQ(CurrentPath(1), "T:\\");
    // Moves the process's current directory to the root before Init runs again.
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\"));
    ZQCurrentDir::Init();
}

TEST_F(ZQFolderFactoryTest, AHistoryLineWithoutAFolderRecordsTheFolderOpenedInstead)
{
    // As the directory history holds it after a start without its file.
    ASSERT_TRUE(plat::SetCurrentDirectory("T:\\c"));
    ZQCurrentDir::Init();
    ZQCurrentDir::SetDriveDir('T' - 'A', "T:\\b");
    services.history.RemoveLine(0, 0);
    // An empty line: a tab with no folder in its history.
    services.history.AddEmptyLine(0);

    // The restore opens drive T's remembered b and writes it into that empty line.
    EXPECT_TRUE(factory->RestorePane(0));
    Settle();
    EXPECT_EQ(TabPaths(0), (std::vector<std::string>{"T:\\b"}));
    EXPECT_EQ(HistoryPaths(0), (std::vector<std::string>{"T:\\b"}));

    // Back from the next folder leads to it; nothing older is left.
    Show(0, "T:\\a");
    // b and a, so back reaches b and goes no further, and forward returns to a.
    EXPECT_EQ(services.history.GetLine(0, 0)->GetCount(), 2);
    EXPECT_TRUE(factory->GoBackOrForward(0, true));
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\b");
    EXPECT_FALSE(factory->GoBackOrForward(0, true));
    EXPECT_TRUE(factory->GoBackOrForward(0, false));
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\a");
    ZQCurrentDir::Init();
}

// Only the exact value "1" locks a tab; "01", "true" and an empty value leave it unlocked, and tab
// 0, which the file does not name, stays unlocked.
TEST_F(ZQFolderFactoryTest, TabStateFileLockValues)
{
    struct Case {
        const char* lock;
        bool locked;
    };
    const Case cases[] = {{"1", true}, {"0", false}, {"01", false}, {"true", false}, {"", false}};
    MakeTabs(1, 2);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.lock);
        // Each row starts from an unlocked tab 1, so a lock left by the "1" row cannot carry into
        // the next row.
        factory->GetPane(1)->GetTab(1)->SetLocked(false);
        tree.Add("settings/tab_info.xml", std::string("<tabinfo><pane no=\"1\"><tab no=\"1\" lock=\"") +
                                                row.lock + "\"/></pane></tabinfo>");
        EXPECT_TRUE(factory->LoadTabInfo());
        EXPECT_EQ(factory->GetPane(1)->GetTab(1)->IsLocked(), row.locked);
        EXPECT_FALSE(factory->GetPane(1)->GetTab(0)->IsLocked());
    }
}

TEST_F(ZQFolderFactoryTest, TabStateFileRoundTripAndDamage)
{
    MakeTabs(1, 2);
    // A file that does not exist yet makes the load succeed with nothing to do.
    EXPECT_TRUE(factory->LoadTabInfo()) << "a missing file is nothing to do";
    factory->GetPane(1)->GetTab(1)->SetLocked(true);

    ASSERT_TRUE(factory->SaveTabInfo());
    const std::string saved = tree.Read("settings/tab_info.xml");
    // The saved file is laid out with tabs and newlines; pane 0's one unlocked tab must appear in
    // exactly this form.
    EXPECT_NE(saved.find("<pane no=\"0\">\n\t\t<tab no=\"0\" lock=\"0\" />\n\t</pane>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<tab no=\"1\" lock=\"1\" />"), std::string::npos) << saved;
    // find equals rfind only when lock="1" occurs at most once, and the line above shows it
    // occurs.
    EXPECT_EQ(saved.find("lock=\"1\""), saved.rfind("lock=\"1\"")) << "only one tab is locked";

    factory->GetPane(1)->GetTab(1)->SetLocked(false);
    // The lock was cleared in memory; loading the saved file sets it again.
    EXPECT_TRUE(factory->LoadTabInfo());
    EXPECT_TRUE(factory->GetPane(1)->GetTab(1)->IsLocked());

    // A broken file leaves the tabs unlocked, is told once (both panes read
    // it at start) and is kept aside before it is written over, each
    // damage in a copy of its own.
    const std::string damages[] = {"<tabinfo><pane", "", "\x89PNG\r\n\x1a\ngarbage\x01"};
    // Three broken contents: a cut-off tag, an empty file, and non-text bytes.
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        const std::string& broken = damages[i];
        // The first broken file is kept as ".bak"; a later one goes to ".bak" followed by i + 1,
        // so i = 1 gives ".bak2" and i = 2 gives ".bak3".
        const std::string kept = "settings/tab_info.xml.bak" + (i == 0 ? std::string() : std::to_string(i + 1));
        SCOPED_TRACE(broken.size());
        factory->GetPane(1)->GetTab(1)->SetLocked(false);
        tree.Add("settings/tab_info.xml", broken);
        const std::size_t boxesBefore = ui.Boxes().size();
        // Loading twice fails both times without locking the tab, and the message appears at most
        // once.
        EXPECT_FALSE(factory->LoadTabInfo());
        EXPECT_FALSE(factory->LoadTabInfo());
        EXPECT_FALSE(factory->GetPane(1)->GetTab(1)->IsLocked());
        // Saving moves the broken file to its copy before writing; ".bak" keeps the first damage
        // across all three rounds.
        ASSERT_TRUE(factory->SaveTabInfo());
        EXPECT_EQ(tree.Read(kept), broken);
        EXPECT_EQ(tree.Read("settings/tab_info.xml.bak"), "<tabinfo><pane") << "the first copy stays";
        EXPECT_TRUE(factory->LoadTabInfo());
        // At most one box per round; only the first round, which starts with none, gets the box,
        // and its text names the kept copy.
        ASSERT_LE(ui.Boxes().size(), boxesBefore + 1);
        if (boxesBefore == 0) {
            ASSERT_EQ(ui.Boxes().size(), 1u);
            EXPECT_NE(ui.Boxes()[0].text.find("tab_info.xml.bak として残し"), std::string::npos) << ui.Boxes()[0].text;
        }
    }
    EXPECT_EQ(ui.Boxes().size(), 1u) << "once for the program's run";
}

// Cursors set after the folders were read must come back after a restart, as must each tab's
// folder and which pane was active.
TEST_F(ZQFolderFactoryTest, ARestartBringsBackTheActivePaneAndEachTabsFolderAndCursor)
{
    // The cursor moves after each folder was opened: only the tabs' own
    // listings know where it stands when the program ends.
    const auto putCursor = [&](int pane, int tab, const std::string& name) {
        ZQFileOperator* list = factory->GetList(pane, tab);
        ASSERT_GE(list->IndexOfName(name), 0) << name;
        list->SetCursor(list->IndexOfName(name));
    };
    Show(0, "T:\\a");
    putCursor(0, 0, "y.txt");
    Show(1, "T:\\b");
    putCursor(1, 0, "z.txt");
    const int second = factory->NewTab(1, -2);
    // The second tab of pane 1 shows a, and its cursor is then put on the folder b.
    ASSERT_TRUE(factory->ChangeFolder(1, second, ZQPath("T:\\a"), "", true));
    Settle();
    putCursor(1, second, "b");
    factory->SelectTab(1, 0);
    factory->ActivatePane(1);

    // What the program does when it ends: the history is saved, then the
    // factory saves its tab state and goes.
    ASSERT_TRUE(services.history.Save());
    ASSERT_TRUE(ZQFolderFactory::Shutdown());
    ZQFolderFactory::AllowNewInstance();
    factory = ZQFolderFactory::GetInstance();
    // The new instance has its own signals, so the log is connected again.
    log.Connect(*factory);
    // A fresh history loaded from what was saved, as a new start would have.
    services.history = ZQHistoryDir();
    ASSERT_TRUE(services.history.Load());
    ASSERT_TRUE(factory->RestorePane(0));
    ASSERT_TRUE(factory->RestorePane(1));
    // Quitting before the tabs have read their folders loses no cursor.
    EXPECT_EQ(services.history.GetLine(1, 1)->GetCurrent()->cursorName, "b");
    Settle();

    // The active pane comes back as 1 from the saved state.
    EXPECT_EQ(factory->GetActivePaneIndex(), 1);
    EXPECT_EQ(TabPaths(0), (std::vector<std::string>{"T:\\a"}));
    EXPECT_EQ(TabPaths(1), (std::vector<std::string>{"T:\\b", "T:\\a"}));
    EXPECT_EQ(factory->GetPane(1)->GetCurrentIndex(), 0);
    EXPECT_EQ(factory->GetList(0, 0)->GetCursorName().GetText(), "y.txt");
    EXPECT_EQ(factory->GetList(1, 0)->GetCursorName().GetText(), "z.txt");
    EXPECT_EQ(factory->GetList(1, 1)->GetCursorName().GetText(), "b");

    // A tab state file from before the active pane was kept leaves it as
    // it is; so does a value that names no pane.
    for (const char* root : {"<tabinfo>", "<tabinfo active=\"2\">", "<tabinfo active=\"\">"}) {
        SCOPED_TRACE(root);
        factory->SetActivePaneIndex(1);
        tree.Add("settings/tab_info.xml", std::string(root) + "</tabinfo>");
        EXPECT_TRUE(factory->LoadTabInfo());
        EXPECT_EQ(factory->GetActivePaneIndex(), 1);
    }
    tree.Add("settings/tab_info.xml", "<tabinfo active=\"0\"></tabinfo>");
    EXPECT_TRUE(factory->LoadTabInfo());
    EXPECT_EQ(factory->GetActivePaneIndex(), 0);
}

// Shutdown saves the pane's folder to the profile and the lock to the tab state file, then leaves
// no instance; a second Shutdown returns false.
TEST_F(ZQFolderFactoryTest, ShutdownSavesAndEndsTheInstance)
{
    Show(0, "T:\\a");
    factory->GetPane(0)->GetTab(0)->SetLocked(true);

    EXPECT_TRUE(ZQFolderFactory::Shutdown());

    EXPECT_EQ(ZQFolderFactory::GetInstance(), nullptr);
    EXPECT_EQ(ZQFolderFactory::GetExistingInstance(), nullptr);
    EXPECT_FALSE(ZQFolderFactory::Shutdown());
    EXPECT_EQ(plat::GetProfileString("Directory", "LastDir0"), "T:\\a");
    EXPECT_NE(tree.Read("settings/tab_info.xml").find("lock=\"1\""), std::string::npos);
    // A new instance, so the fixture's pointer is valid again for TearDown.
    ZQFolderFactory::AllowNewInstance();
    factory = ZQFolderFactory::GetInstance();
}

TEST_F(ZQFolderFactoryTest, RefreshVisitorReachesOneListOrEveryTabOfAFolder)
{
    Show(0, "T:\\a");
    // Copies pane 0's tab into pane 1, where it becomes tab 1 as the directory row's signal lines
    // show, so two tabs in different panes show T:\a.
    factory->DuplicateTab(0, 0, 1, -1);
    const std::uint64_t first = factory->GetList(0, 0)->GetSerial();

    struct Case {
        const char* name;
        std::uint64_t serial;
        const char* directory;
        std::vector<std::string> changed;
    };
    // A nonzero serial picks just that list; serial 0 picks every tab whose folder matches the
    // directory, ignoring case and a trailing backslash. A serial that no tab shows reaches
    // nothing, even with a matching directory.
    const Case cases[] = {
        {"by list", first, "", {"TabChanged 0 0"}},
        {"by directory", 0, "t:\\A\\", {"TabChanged 0 0", "TabChanged 1 1"}},
        {"a list no tab shows", 999999, "T:\\a", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        log.lines.clear();
        auto visitor = std::make_unique<ZQRefreshExceptMarkVisitor>(ZQPath(row.directory), true);
        visitor->SetListSerial(row.serial);
        // Posting only queues the visitor; RunPosted runs it as the user-interface thread would.
        ASSERT_TRUE(PostFolderFactoryVisitor(std::move(visitor)));
        ui.RunPosted();
        EXPECT_EQ(log.Of("TabChanged"), row.changed);
    }
}

namespace {

class PaneRecorder : public ZQFileListVisitor {
public:
    explicit PaneRecorder(std::vector<int>& panes) : m_panes(panes) {}
    // Records the pane index of each list visited and returns true.
    bool Visit(ZQFileList& list) override
    {
        m_panes.push_back(list.GetPane());
        return true;
    }

private:
    std::vector<int>& m_panes;
};

}  // namespace

TEST_F(ZQFolderFactoryTest, FileListVisitorsReachThePanesTheirCodeNames)
{
    struct Case {
        int code;
        std::vector<int> panes;
    };
    // The single codes reach their own pane; kPaneBoth reaches 0 then 1; with pane 1 active,
    // kPaneActive reaches 1 and kPaneOther 0; 7 names no pane and reaches none.
    const Case cases[] = {{0, {0}}, {1, {1}}, {kPaneBoth, {0, 1}}, {kPaneActive, {1}}, {kPaneOther, {0}}, {7, {}}};
    factory->ActivatePane(1);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.code);
        std::vector<int> visited;
        ASSERT_TRUE(PostFileListVisitor(row.code, std::make_unique<PaneRecorder>(visited)));
        ui.RunPosted();
        EXPECT_EQ(visited, row.panes);
    }
    // Work that arrives after shut-down is dropped.
    std::vector<int> late;
    // Posted while the instance exists but run only after Shutdown, so the recorder never runs.
    PostFileListVisitor(kPaneBoth, std::make_unique<PaneRecorder>(late));
    ZQFolderFactory::Shutdown();
    ui.RunPosted();
    EXPECT_TRUE(late.empty());
    ZQFolderFactory::AllowNewInstance();
    factory = ZQFolderFactory::GetInstance();
}

namespace {

// Atomic so WaitForClosed can poll a count that may be raised off the test's thread.
std::atomic<int> g_closed{0};

// A folder kind that counts how often an object of it is closed.
class ZQClosingCounted : public ZQNTFS_Files {
public:
    bool Close() override
    {
        // Counts the close and skips the base close.
        ++g_closed;
        return true;
    }
};

// Polls every 2 ms for up to 10 s; the result is true only when the count is exactly count, so an
// extra close fails too.
bool WaitForClosed(int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_closed < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return g_closed == count;
}

// The visitor asks for made.txt in T:\a. That name is on disk but not yet in the listing, so the
// cursor reaches it only after the pane updates, which PaneContentsChanged reports.
TEST_F(ZQFolderFactoryTest, ANewNameGetsTheCursorOnceThePaneShowsIt)
{
    Show(0, "T:\\a");
    ZQFileOperator& list = *factory->GetCurrentList(0);
    int contentsChanged = 0;
    struct Counter : sigslot::has_slots {
        int* count;
        void On(int) { ++*count; }
    } counter;
    counter.count = &contentsChanged;
    factory->PaneContentsChanged.Connect(&counter, &decltype(counter)::On);

    // Made on disk after the pane was read: found after one update.
    tree.Add("a/made.txt");
    ASSERT_TRUE(PostFileListVisitor(kPaneActive, std::make_unique<ZQMoveCursorVisitor>(ZQPath("T:\\a"), "made.txt")));
    Settle();
    EXPECT_EQ(list.GetCursorName().GetText(), "made.txt");
    EXPECT_GE(contentsChanged, 1);

    // Another folder, or a name that never came: the cursor stays.
    for (const auto& [folder, name] : {std::pair{"T:\\b", "made.txt"}, std::pair{"T:\\a", "never.txt"}}) {
        SCOPED_TRACE(folder + std::string(" ") + name);
        list.SetCursor(list.IndexOfName("x.txt"));
        ZQMoveCursorVisitor visitor{ZQPath(folder), name};
        EXPECT_FALSE(visitor.Visit(list));
        EXPECT_EQ(list.GetCursorName().GetText(), "x.txt");
    }
}

// SetLineCursor changes the cursor of the line's item when the folder matches, ignoring case and a
// trailing backslash, and otherwise puts a new item at the front. A line index the pane does not
// have gives false.
TEST_F(ZQFolderFactoryTest, TheHistoryKeepsTheCursorOfTheFolderLeft)
{
    ZQHistoryDir& history = services.history;
    ZQHistoryLine& line = *history.GetLine(0, 0);
    EXPECT_TRUE(history.SetLineCursor(0, 0, ZQPath("T:\\a"), "x.txt"));
    EXPECT_TRUE(history.SetLineCursor(0, 0, ZQPath("t:\\A\\"), "y.txt"));
    // Both calls named the same folder, so the line has one item, holding the later cursor.
    ASSERT_EQ(line.GetCount(), 1);
    EXPECT_EQ(line.ItemAt(0)->cursorName, "y.txt");
    EXPECT_TRUE(history.SetLineCursor(0, 0, ZQPath("T:\\b"), "z.txt"));
    ASSERT_EQ(line.GetCount(), 2);
    EXPECT_EQ(line.ItemAt(0)->directory.GetText(), "T:\\b");
    EXPECT_FALSE(history.SetLineCursor(0, 5, ZQPath("T:\\b"), "z.txt"));
}

}  // namespace

// Each list that leaves the factory is closed exactly once: when it is replaced, when its tab
// closes, when it is refused, and at shut-down.
TEST_F(ZQFolderFactoryTest, EveryRetiredFolderObjectIsClosed)
{
    g_closed = 0;
    // A second tab in pane 0 to install into and then close.
    factory->NewTab(0, -1);
    for (int tab = 0; tab < 2; ++tab)
        ASSERT_TRUE(factory->InstallList(0, tab, std::make_unique<ZQClosingCounted>()));
    ASSERT_TRUE(factory->InstallList(1, 0, std::make_unique<ZQClosingCounted>()));

    // Tab 0's counted list is replaced; the uncounted null list leaves the count at exactly 1.
    ASSERT_TRUE(factory->InstallList(0, 0, std::make_unique<ZQNullFiles>()));
    EXPECT_TRUE(WaitForClosed(1)) << "replaced by another object";
    // Tab 1 becomes current, so CloseTab(0) closes it together with its counted list.
    factory->SelectTab(0, 1);
    ASSERT_TRUE(factory->CloseTab(0));
    EXPECT_TRUE(WaitForClosed(2)) << "with its tab";
    // Pane 0 has no tab 5; the refused object is closed too.
    EXPECT_FALSE(factory->InstallList(0, 5, std::make_unique<ZQClosingCounted>()));
    EXPECT_TRUE(WaitForClosed(3)) << "refused";

    // Pane 1's counted list is the fourth; Shutdown returns only after it is closed, so no wait is
    // needed.
    ZQFolderFactory::Shutdown();
    EXPECT_EQ(g_closed, 4) << "shut-down waits until the last one is closed";
    ZQFolderFactory::AllowNewInstance();
    factory = ZQFolderFactory::GetInstance();
}
