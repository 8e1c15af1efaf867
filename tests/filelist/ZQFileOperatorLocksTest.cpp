/*
 * Tests how a file listing checks and sets read and write locks on its items and on its own
 * folder, and how a listing takes over the lock state of a running command's snapshot. Helpers
 * fill a listing of T:\w, mark items by name, and render each item as its name plus lock and mark
 * symbols, so one vector comparison checks every flag at once. The check tests call
 * CheckTargetLock with a scripted UI and read the status text posted on refusal. The take-over
 * tests build a snapshot from a marked live listing, give it a lock mode and pass it to
 * TakeOverState on another listing, then end with ExpectConsistent.
 */
#include "filelist/ZQFileOperator.h"

#include "filelist/ZQNTFS_Files.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQForeignLock.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Short aliases keep the table rows on one line; they combine with |, as in the row holding both
// locks.
constexpr std::uint32_t kRead = ZQFileItem::kReadLocked;
constexpr std::uint32_t kWrite = ZQFileItem::kWriteLocked;

// Both the shown and the real path become T:\w, and every item gets size 5; ".." and any name
// without a dot get kDir, so "dir" and "sub" are directories while "a.txt" is a file.
void FillFolder(ZQFileList& list, const std::vector<std::string>& names)
{
    list.SetPath("T:\\w");
    list.SetRealPath("T:\\w");
    for (const std::string& name : names)
        AddTestItem(list, name, name == ".." || name.find('.') == std::string::npos ? kDir : 0, 5);
}

// FindItem is dereferenced without a check, so every name passed must already be in the listing.
void Mark(ZQFileList& list, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        list.MarkItem(*list.FindItem(name));
}

// Names and their lock flags, "name" plain, "name×" write-locked, "name○"
// read-locked, "*" appended when marked.
std::vector<std::string> LockView(const ZQFileList& list)
{
    std::vector<std::string> view;
    for (int i = 0; i < list.GetCount(); ++i) {
        const ZQFileItem& item = *list.ItemAt(i);
        std::string text = item.GetNameText();
        // The write symbol is appended before the read symbol and the mark last, so the expected
        // strings must keep that order, for example "a.txt○*".
        if (item.IsWriteLocked())
            text += "×";
        if (item.IsReadLocked())
            text += "○";
        if (item.IsMarked())
            text += "*";
        view.push_back(text);
    }
    return view;
}

// Each row clears the item's lock flags before adding its own, so no row inherits an earlier row's
// locks; an allowed row must post no status text and a refused row exactly one.
TEST(ZQFileOperatorLockCheck, ItemsRefusedByTheirMarks)
{
    ZQScriptedUiService ui;
    ZQNTFS_Files list;
    FillFolder(list, {"..", "a.txt", "dir"});
    struct Row {
        const char* name;
        std::uint32_t flags;
        int level;
        const char* operation;
        const char* message;  // empty: allowed
    };
    const Row rows[] = {
        {"a.txt", kWrite, 1, "閲覧", "×が付いたファイルは、閲覧できません"},
        {"a.txt", kRead, 1, "閲覧", ""},
        {"a.txt", kRead, 2, "", "○が付いたファイルは、操作できません"},
        {"a.txt", kRead | kWrite, 2, "編集", "×が付いたファイルは、編集できません"},
        {"dir", kWrite, 2, "編集", "×が付いたディレクトリは、編集できません"},
        {"dir", kRead, 2, "削除", "○が付いたディレクトリは、削除できません"},
        {"a.txt", 0, 2, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.message);
        ZQFileItem& item = *list.FindItem(row.name);
        item.ClearFlags(ZQFileItem::kLockFlags);
        item.AddFlags(row.flags);
        // The count is taken before the call so that only texts posted by this check are compared.
        const std::size_t before = ui.StatusTexts().size();
        const bool allowed = *row.message == '\0';
        // Traced from the rows: a write-locked a.txt is refused at level 1, a read-locked one
        // passes at level 1 but is refused at level 2, and with both flags the expected text is
        // the write-lock one; no flags pass at level 2.
        EXPECT_EQ(list.CheckTargetLock(list.IndexOfName(row.name), row.level, row.operation), allowed);
        if (allowed) {
            EXPECT_EQ(ui.StatusTexts().size(), before);
        } else {
            // ASSERT stops the row before back() is read when no text was posted.
            ASSERT_EQ(ui.StatusTexts().size(), before + 1);
            EXPECT_EQ(ui.StatusTexts().back(), row.message);
        }
    }
}

// The folder is checked against a ZQForeignLock on T:\w: held 0 allows level 2, held 1 allows
// level 1, held 2 allows level 2 but refuses level 1, and held 3 refuses both levels.
TEST(ZQFileOperatorLockCheck, TheFolderItselfByTheLockTable)
{
    ZQScriptedUiService ui;
    ZQNTFS_Files list;
    FillFolder(list, {"..", "a.txt", "b.txt"});
    // Moving b.txt onto the sort stack is what lets its index stand for the folder in the loop
    // below.
    ASSERT_TRUE(list.PushToStack(list.IndexOfName("b.txt")));
    struct Row {
        int held;
        int level;
        bool allowed;
    };
    const Row rows[] = {
        {0, 2, true}, {1, 1, true}, {2, 2, true}, {3, 2, false}, {2, 1, false}, {3, 1, false},
    };
    // An index past the listing, and an item set aside on the sort stack,
    // both stand for the folder.
    for (const int index : {-1, list.IndexOfName("b.txt")}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(index) + ": held " + std::to_string(row.held) + ", asked "
                         + std::to_string(row.level));
            // The lock object is built inside the loop body, so each row's check sees only the
            // held value of its own row.
            const ZQForeignLock running("T:\\w", row.held);
            EXPECT_EQ(list.CheckTargetLock(index, row.level, "作成"), row.allowed);
            if (!row.allowed) {
                EXPECT_EQ(ui.StatusTexts().back(), "カレントディレクトリはロックされています");
            }
        }
    }
}

// Targets are the marked items or, with no marks, the cursor item; a cursor on ".." locks nothing
// yet the call still returns true. Marks are cleared afterwards, and only read locks are counted,
// so the write rows expect 0.
TEST(ZQFileOperatorLockTargets, TargetsAreUnmarkedAndLocked)
{
    struct Row {
        bool write;
        std::vector<std::string> marks;
        const char* cursor;
        std::vector<std::string> view;
        int readLocks;
    };
    const Row rows[] = {
        {false, {"a.txt", "c.txt"}, "b.txt", {"..", "a.txt○", "b.txt", "c.txt○", "sub"}, 2},
        {true, {"a.txt", "sub"}, "b.txt", {"..", "a.txt×", "b.txt", "c.txt", "sub×"}, 0},
        {false, {}, "b.txt", {"..", "a.txt", "b.txt○", "c.txt", "sub"}, 1},
        {true, {}, "..", {"..", "a.txt", "b.txt", "c.txt", "sub"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursor);
        // A new listing for each row keeps the locks and marks of one row out of the next.
        ZQNTFS_Files list;
        FillFolder(list, {"..", "a.txt", "b.txt", "c.txt", "sub"});
        Mark(list, row.marks);
        list.SetCursor(list.IndexOfName(row.cursor));
        EXPECT_TRUE(row.write ? list.LockTargetsWrite() : list.LockTargetsRead());
        EXPECT_EQ(LockView(list), row.view);
        EXPECT_EQ(list.GetMarkCount(), 0);
        EXPECT_EQ(list.GetReadLockCount(), row.readLocks);
        ExpectConsistent(list);
    }
}

// A running command on T:\w: its snapshot of the marked items a.txt,
// b.txt and gone.txt (which the fresh listing no longer holds).
class ZQTakeOverState : public ::testing::Test {
protected:
    // The live listing is destroyed on return while the snapshot is used afterwards, so the tests
    // depend on the snapshot standing on its own; the mode is set on the snapshot, never on the
    // live listing.
    std::unique_ptr<ZQFileOperator> Snapshot(std::uint32_t mode)
    {
        ZQNTFS_Files live;
        FillFolder(live, {"..", "a.txt", "b.txt", "c.txt", "gone.txt"});
        Mark(live, {"a.txt", "b.txt", "gone.txt"});
        std::unique_ptr<ZQFileOperator> snapshot = live.SnapshotTargets();
        snapshot->SetLockMode(mode);
        return snapshot;
    }

    // Only the empty-snapshot test uses this member; the other tests build their own listings
    // inside their loops.
    ZQNTFS_Files fresh;
};

// Mode 2 is taken over as mode 3, and gone.txt, which the listing lacks, comes back only under
// mode 1; marks never survive from the snapshot.
TEST_F(ZQTakeOverState, ModesOnAFreshListing)
{
    struct Row {
        std::uint32_t mode;
        std::uint32_t takenMode;
        std::vector<std::string> view;
        int readLocks;
    };
    const Row rows[] = {
        // Copy: read locks, and the vanished item shown as a read-locked placeholder.
        {1, 1, {"..", "a.txt○", "b.txt○", "c.txt", "gone.txt○"}, 3},
        // Move, delete: write locks; what the command removes is not brought back.
        {3, 3, {"..", "a.txt×", "b.txt×", "c.txt"}, 0},
        {2, 3, {"..", "a.txt×", "b.txt×", "c.txt"}, 0},
        // Sort write-back.
        {6, 6, {"..", "a.txt×", "b.txt×", "c.txt"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        ZQNTFS_Files listing;
        FillFolder(listing, {"..", "a.txt", "b.txt", "c.txt"});
        // The snapshot temporary is destroyed at the end of this statement, so the checks below
        // see only what TakeOverState stored in the listing.
        listing.TakeOverState(*Snapshot(row.mode));
        EXPECT_EQ(listing.GetLockMode(), row.takenMode);
        EXPECT_EQ(LockView(listing), row.view);
        EXPECT_EQ(listing.GetMarkCount(), 0);
        EXPECT_EQ(listing.GetReadLockCount(), row.readLocks);
        ExpectConsistent(listing);
    }
}

// With nothing to match against, every snapshot item, gone.txt included, is added and locked under
// every mode, and the mode is kept unchanged.
TEST_F(ZQTakeOverState, AnEmptyListingBecomesTheSnapshotWithEveryItemLocked)
{
    struct Row {
        std::uint32_t mode;
        std::vector<std::string> view;
        int readLocks;
    };
    const Row rows[] = {
        {1, {"a.txt○", "b.txt○", "gone.txt○"}, 3},
        {3, {"a.txt×", "b.txt×", "gone.txt×"}, 0},
        {6, {"a.txt×", "b.txt×", "gone.txt×"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        ZQNTFS_Files listing;
        // The pane is set before the take-over so the test can show that the snapshot does not
        // overwrite it.
        listing.SetPane(1);
        listing.TakeOverState(*Snapshot(row.mode));
        EXPECT_EQ(LockView(listing), row.view);
        EXPECT_EQ(listing.GetLockMode(), row.mode);
        EXPECT_EQ(listing.GetPane(), 1);
        EXPECT_EQ(listing.GetMarkCount(), 0);
        EXPECT_EQ(listing.GetReadLockCount(), row.readLocks);
        ExpectConsistent(listing);
    }
}

// A snapshot with no items hands over its mode only; the listing's items keep no lock at all.
TEST_F(ZQTakeOverState, AnEmptySnapshotOnlyGivesItsMode)
{
    FillFolder(fresh, {"..", "a.txt"});
    ZQNTFS_Files empty;
    empty.SetLockMode(3);
    fresh.TakeOverState(empty);
    EXPECT_EQ(fresh.GetLockMode(), 3u);
    EXPECT_EQ(LockView(fresh), (std::vector<std::string>{"..", "a.txt"}));
}

// The snapshot is filled directly rather than taken with SnapshotTargets, so it has no marks and
// its cursor item b.txt becomes the locked one; the same snapshot is reused with only its mode
// changed.
TEST_F(ZQTakeOverState, ASnapshotWithoutMarksLocksItsCursorItem)
{
    ZQNTFS_Files snapshot;
    FillFolder(snapshot, {"a.txt", "b.txt", "new.txt"});
    snapshot.SetCursor(snapshot.IndexOfName("b.txt"));
    for (const std::uint32_t mode : {1u, 3u}) {
        SCOPED_TRACE(mode);
        ZQNTFS_Files listing;
        FillFolder(listing, {"..", "a.txt", "b.txt"});
        snapshot.SetLockMode(mode);
        listing.TakeOverState(snapshot);
        const std::string cursor = mode == 1 ? "b.txt○" : "b.txt×";
        // An unmarked item the listing lacks is shown as it was.
        EXPECT_EQ(LockView(listing), (std::vector<std::string>{"..", "a.txt", cursor, "new.txt"}));
        ExpectConsistent(listing);
    }
}

// The listing's own marks interact with the take-over: c.txt, which the snapshot does not hold,
// keeps its mark under both modes, while a.txt keeps its mark under mode 1 only.
TEST_F(ZQTakeOverState, MarksOfTheListingStayCounted)
{
    for (const std::uint32_t mode : {1u, 3u}) {
        SCOPED_TRACE(mode);
        ZQNTFS_Files listing;
        FillFolder(listing, {"..", "a.txt", "b.txt", "c.txt"});
        Mark(listing, {"a.txt", "c.txt"});
        listing.TakeOverState(*Snapshot(mode));
        // A write-locked item cannot stay marked; a read-locked one may.
        EXPECT_EQ(LockView(listing)[1], mode == 1 ? "a.txt○*" : "a.txt×");
        EXPECT_EQ(LockView(listing)[3], "c.txt*");
        ExpectConsistent(listing);
    }
}

}  // namespace
