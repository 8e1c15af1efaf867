/*
 * Tests folder changes made through the folder factory. A change reads the target on another
 * thread, and once Settle lets the results arrive, the new listing is installed into the tab. The
 * tests cover falling back to a folder that still exists, failure messages including archive
 * errors, and the cursor placed after a change. They also cover results arriving out of order or
 * for tabs that were moved, locked or closed meanwhile, and lock marks of running commands shown
 * on a new listing.
 */
#include "filelist/ZQPathChanger.h"

#include "filelist/ZQPathChangerVisitor.h"
#include "tests/filelist/ZQFolderFactoryFixture.h"
#include "tests/filelist/ZQRealArchivers.h"

#include <filesystem>
#include <functional>

TEST_F(ZQFolderFactoryTest, ChangeToAFolderDeletedTwoLevelsDownShowsTheFolderThatStillExists)
{
    Show(0, "T:\\a");
    // Deleting a/b on the host removes the target and its parent, so the change must climb two
    // levels to T:\a.
    std::filesystem::remove_all(tree.Host("a/b"));

    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\a\\b\\c"), "", true));
    // Right after the request only the loading status is shown; the fallback appears after Settle.
    EXPECT_EQ(log.statusTexts.back(), "読み込み中:T:\\a\\b\\c");
    Settle();

    EXPECT_EQ(CurrentPath(0), "T:\\a");
    // The status then changes to the auto-correction text naming the folder actually shown.
    EXPECT_EQ(log.statusTexts.back(), "カレント自動補正:T:\\a");
    EXPECT_TRUE(factory->GetCurrentList(0)->IsWatching());
}

TEST_F(ZQFolderFactoryTest, ChangeOnTheSameDriveAfterTheMediumChangedShowsTheRoot)
{
    Show(0, "T:\\a");
    // Another medium under the same letter: a folder "a" exists there too,
    // but not the target below it.
    ZQTempTree other({"a/", "elsewhere/"}, "/dev/shm");
    // Remapping T to another tree swaps the medium while the listing still shows T:\a as read from
    // the old one.
    ZQScopedDrives swapped({{'T', other.Root()}});

    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\a\\missing"), "", true));
    Settle();
    // Because the shown listing was read from the old medium, the change falls back to the root,
    // not to the "a" on the new medium.
    EXPECT_EQ(CurrentPath(0), "T:\\");
    EXPECT_NE(factory->GetCurrentList(0)->FindItem("elsewhere"), nullptr);

    // The same change from a folder read on this medium shows the parent.
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\a\\missing"), "", true));
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\a");
}

TEST_F(ZQFolderFactoryTest, FailedChangeKeepsTheListingAndItsWatch)
{
    Show(0, "T:\\a");
    // The listing's serial is recorded to show afterwards that the same listing is still there,
    // not a reread one.
    const std::uint64_t shown = factory->GetCurrentList(0)->GetSerial();

    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("Q:\\nowhere"), "", true));
    Settle();

    EXPECT_EQ(factory->GetCurrentList(0)->GetSerial(), shown);
    EXPECT_EQ(log.statusTexts.back(), "カレントディレクトリ変更失敗:Q:\\nowhere");
    EXPECT_TRUE(factory->GetCurrentList(0)->IsWatching());
}

TEST_F(ZQFolderFactoryTest, AnArchiveThatCannotBeListedSaysWhyInItsLibrarysWords)
{
    ZQRealArchivers archivers;
    // Data that does not compress, so that cutting the archive short cuts
    // into the second member's data.
    std::string noise;
    // A multiply-add recurrence gives bytes that do not compress, taking the top byte of each
    // 32-bit value. The 40000 bytes are split into two members of 20000 each.
    for (std::uint32_t value = 1; noise.size() < 40000; value = value * 1103515245u + 12345u)
        noise += static_cast<char>(value >> 24);
    tree.Add("src/one.txt", noise.substr(0, 20000));
    tree.Add("src/two.txt", noise.substr(20000));
    // The archive is made by the LZH library itself and read back from the tree so that shortened
    // copies can be cut from it.
    ASSERT_TRUE(archivers.MakeLzh("T:\\whole.lzh", "T:\\src", {"one.txt", "two.txt"}));
    const std::string whole = tree.Read("whole.lzh");
    struct Row {
        const char* name;
        std::size_t length;  // of the whole archive, cut off after
        const char* why;
    };
    const Row rows[] = {
        // The first member lists, the second is cut off.
        {"trunc.lzh", whole.size() - 5000, "T:\\trunc.lzh ... 書庫の途中が壊れています"},
        // Not even one header.
        {"stub.lzh", 10, "T:\\stub.lzh ... LZH 書庫ではありません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tree.Add(row.name, whole.substr(0, row.length));
        // Each row starts from T:\a so the failed change can be seen to leave that folder shown.
        Show(0, "T:\\a");
        ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath(std::string("T:\\") + row.name), "", true));
        Settle();
        EXPECT_EQ(CurrentPath(0), "T:\\a");
        // The status joins the failure text, the archive path and the reason, which repeats the
        // path before the library's own words.
        EXPECT_EQ(log.statusTexts.back(), "カレントディレクトリ変更失敗:T:\\" + std::string(row.name) + " " + row.why);
    }
}

TEST_F(ZQFolderFactoryTest, CursorNameAfterAChange)
{
    struct Case {
        const char* name;
        const char* cursorName;
    };
    const Case cases[] = {{"a name in the listing", "y.txt"}, {"a name not in it", "missing.txt"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The cursor is expected at the name's index when that index is below the count, and at 0
        // otherwise.
        ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\a"), row.cursorName, true));
        Settle();
        const ZQFileOperator& list = *factory->GetCurrentList(0);
        const int found = list.IndexOfName(row.cursorName);
        EXPECT_EQ(list.GetCursor(), found < list.GetCount() ? found : 0);
    }
}

TEST_F(ZQFolderFactoryTest, TheLatestChangeOfATabWinsWhateverOrderResultsArriveIn)
{
    // Two changes started at once; whichever thread ends first, the second wins.
    Show(0, "T:\\a");
    // Both requests start before either result is installed; Settle lets both arrive, and the
    // later request is the one shown.
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\b"), "", true));
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\c"), "", true));
    Settle();
    EXPECT_EQ(CurrentPath(0), "T:\\c");
    EXPECT_EQ(log.statusTexts.back(), "カレント変更:T:\\c");

    // The same with the results handed over in either order.
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
        ZQTab& tab = *factory->GetPane(0)->GetTab(0);
        const ZQPath left = factory->GetCurrentList(0)->GetPath();
        // Results are built by hand so their delivery order can be set. Each target takes a fresh
        // NextChange number, so folders[1] belongs to the later change.
        std::unique_ptr<ZQPathChangerVisitor> results[2];
        const char* folders[2] = {"T:\\a", "T:\\b"};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<ZQFileOperator> folder = factory->CreateFolder(ZQPath(folders[i]));
            ASSERT_TRUE(folder->Reread());
            const ZQPathChanger::Target target{0, tab.GetId(), tab.NextChange(), false};
            results[i] = std::make_unique<ZQPathChangerVisitor>(target, left, ZQPath(folders[i]), std::move(folder),
                                                               "", false, "");
        }
        ZQPathChangerVisitor& first = *results[newestFirst ? 1 : 0];
        ZQPathChangerVisitor& second = *results[newestFirst ? 0 : 1];
        // Visit returns true only when it installs its result. The newer result installs whether
        // it comes first or second, and the older one is refused in both orders, even when it
        // arrives first.
        EXPECT_EQ(first.Visit(*factory), newestFirst);
        EXPECT_EQ(second.Visit(*factory), !newestFirst);
        EXPECT_EQ(CurrentPath(0), "T:\\b");
        // T:\c is shown again so the next order starts from a tab that is not already at T:\b.
        Show(0, "T:\\c");
    }
}

TEST_F(ZQFolderFactoryTest, PendingChangesWhileTabsMove)
{
    struct Case {
        const char* name;
        std::function<void(ZQFolderFactory&)> meanwhile;
        int pane;         // where the changed tab is afterwards
        int tab;
        const char* shown;
    };
    // Each case asks for tab 1 of pane 0 to change to T:\b and then moves or closes tabs before
    // the result arrives; the row gives where that tab ends up and what it shows.
    const Case cases[] = {
        {"tab moved left: installed where it is now", [](ZQFolderFactory& f) { f.MoveTabLeft(0); }, 0, 0,
         "T:\\b"},
        {"tab moved to the other pane: dropped", [](ZQFolderFactory& f) { f.MoveTabToOtherPane(0); }, 1, 1,
         "T:\\a"},
        {"tab locked: dropped", [](ZQFolderFactory& f) { f.GetPane(0)->GetTab(1)->SetLocked(true); }, 0, 1,
         "T:\\a"},
        {"tab swapped with the other pane: dropped", [](ZQFolderFactory& f) { f.SwapPanes(); }, 0, 1, "T:\\c"},
        {"another tab closed before it", [](ZQFolderFactory& f) {
             f.SelectTab(0, 0);
             f.CloseTab(0);
         }, 0, 0,
         "T:\\b"},
        {"tab closed: dropped", [](ZQFolderFactory& f) { f.CloseTab(0); }, -1, -1, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // TearDown and SetUp are called by hand so each case starts from a fresh factory: pane 1
        // shows T:\c, and pane 0 gets a second tab that shows T:\a and is selected.
        TearDown();
        SetUp();
        Show(1, "T:\\c");
        factory->NewTab(0, -2);
        Show(0, "T:\\a");
        ASSERT_EQ(factory->GetPane(0)->GetCurrentIndex(), 1);
        // The tab is followed by its id, since its pane and index may change.
        const std::uint64_t id = factory->GetPane(0)->GetTab(1)->GetId();

        ASSERT_TRUE(factory->ChangeFolder(0, 1, ZQPath("T:\\b"), "", true));
        row.meanwhile(*factory);
        Settle();

        int pane = -1;
        int tab = -1;
        // When the id is gone, both stay at -1, which the closed-tab row expects.
        factory->FindTab(id, pane, tab);
        EXPECT_EQ(pane, row.pane);
        EXPECT_EQ(tab, row.tab);
        if (row.shown) {
            const ZQFileOperator& list = *factory->GetList(pane, tab);
            EXPECT_EQ(list.GetPath().GetText(), row.shown);
            // An installed listing must carry the pane its tab ends up in and must be watching.
            EXPECT_EQ(list.GetPane(), pane);
            EXPECT_TRUE(list.IsWatching());
        }
    }
}

TEST_F(ZQFolderFactoryTest, ChangeWhileACommandRunsShowsItsLockMarks)
{
    Show(0, "T:\\a");
    // A marked copy of the T:\a listing becomes a snapshot of its targets with read locks. It goes
    // on the services' running list with busy set, as if a command were using y.txt.
    std::unique_ptr<ZQFileList> copy = factory->GetCurrentList(0)->Clone();
    auto& source = dynamic_cast<ZQFileOperator&>(*copy);
    source.MarkItem(*source.FindItem("y.txt"));
    std::unique_ptr<ZQFileOperator> snapshot = source.SnapshotTargets();
    snapshot->SetLockMode(ZQFileList::kLockRead);
    services.running.push_back(std::move(snapshot));
    services.busy = true;
    Show(1, "T:\\b");

    // Changing pane 1 to T:\a while that command runs must show the command's read lock on y.txt
    // in the new listing.
    Show(1, "T:\\a");

    EXPECT_TRUE(factory->GetCurrentList(1)->FindItem("y.txt")->IsReadLocked());
    EXPECT_FALSE(factory->GetCurrentList(1)->FindItem("x.txt")->IsReadLocked());
}
