/*
 * Tests the operations a file listing performs on its targets: snapshotting marked or cursor
 * items, passing them to recording operation bodies and services, confirming deletes through a
 * scripted UI, routing drops and pastes by drop effect, building dated names, and working on real
 * folders. The in-memory fixture lists T:\dir with no disk behind it. Expected call strings read
 * as name(arguments) on N targets, so one comparison checks both which body ran and what it
 * received. Disk tests map drive T onto a temporary tree and inject platform faults to force
 * failures. Results are checked against kDone, kFailed, kCancelled and kSkipped.
 */
#include "filelist/ZQFileOperator.h"

#include "options/ZQOptions.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQExtColorTable.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQVFAT_Files.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "tests/filelist/ZQRecordingOperatorBodies.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A listing of T:\dir without a disk: "..", two directories and three files.
class ZQFileOperatorTest : public ::testing::Test {
protected:
    // Sizes 10, 20 and 30 let the size test sum a.txt and c.txt to 40; "sub" comes before the
    // files and "lib" after them, which fixes the listing order the snapshot test expects.
    void SetUp() override
    {
        list.SetPath("T:\\dir");
        list.SetRealPath("T:\\dir");
        AddTestItem(list, "..", kDir);
        AddTestItem(list, "sub", kDir);
        AddTestItem(list, "a.txt", 0, 10);
        AddTestItem(list, "b.txt", 0, 20);
        AddTestItem(list, "c.txt", 0, 30);
        AddTestItem(list, "lib", kDir);
    }
    // Each name must exist, since FindItem's result is dereferenced unchecked.
    void Mark(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            list.MarkItem(*list.FindItem(name));
    }
    // The cursor helper requires SetCursor to accept the index of the named item.
    void PutCursorOn(const char* name) { ASSERT_TRUE(list.SetCursor(list.IndexOfName(name))); }

    ZQScriptedUiService ui;
    ZQNTFS_Files list;
};

// Snapshot order follows the listing, not the marking order: marks a.txt, sub, c.txt give sub,
// a.txt, c.txt. With no marks the cursor item alone is taken, and ".." gives an empty snapshot.
// Every snapshot item is marked, both paths are copied, and the live marks stay.
TEST_F(ZQFileOperatorTest, SnapshotHoldsExactlyTheTargetsAllMarked)
{
    struct Row {
        std::vector<const char*> marks;
        const char* cursor;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {{"a.txt", "sub", "c.txt"}, "b.txt", {"sub", "a.txt", "c.txt"}},
        {{}, "b.txt", {"b.txt"}},
        {{}, "sub", {"sub"}},
        {{}, "..", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursor);
        // The fixture listing is shared by all rows, so marks from the previous row are cleared
        // first.
        list.ClearMarks();
        for (const char* name : row.marks)
            Mark({name});
        PutCursorOn(row.cursor);
        const std::unique_ptr<ZQFileOperator> snapshot = list.SnapshotTargets();
        // The snapshot keeps the concrete listing type of its source, here ZQNTFS_Files.
        ASSERT_TRUE(dynamic_cast<ZQNTFS_Files*>(snapshot.get()));
        EXPECT_EQ(ItemNames(*snapshot), row.names);
        EXPECT_EQ(snapshot->GetMarkCount(), static_cast<int>(row.names.size()));
        EXPECT_EQ(snapshot->GetPath().GetText(), "T:\\dir");
        EXPECT_EQ(snapshot->GetRealPath().GetText(), "T:\\dir");
        ExpectConsistent(*snapshot);
        // The live listing keeps its own marks.
        EXPECT_EQ(list.GetMarkCount(), static_cast<int>(row.marks.size()));
    }
}

// The marked size is 10 + 30 = 40; removing a.txt from the live listing afterwards leaves the
// snapshot's names unchanged, so it holds its own items.
TEST_F(ZQFileOperatorTest, SnapshotMarkedSizeIsTheTargetsSize)
{
    Mark({"a.txt", "c.txt"});
    const std::unique_ptr<ZQFileOperator> snapshot = list.SnapshotTargets();
    EXPECT_EQ(snapshot->GetMarkedSize(), 40u);
    list.RemoveItem(list.IndexOfName("a.txt"));
    EXPECT_EQ(ItemNames(*snapshot), (std::vector<std::string>{"a.txt", "c.txt"}));
}

// Each slot returns whatever the body returns: bodies.result is set to kSkipped and the slot must
// give back kSkipped. Two marks give "on 2 targets"; an empty shortcut destination falls back to
// the listing's path, and targets are passed as full paths joined by commas.
TEST_F(ZQFileOperatorTest, SlotsHandTheirTargetsToTheBodies)
{
    ZQRecordingOperatorBodies bodies;
    ZQVFAT_Files destination;
    destination.SetRealPath("U:\\out");
    Mark({"a.txt", "b.txt"});
    struct Row {
        const char* name;
        std::function<int()> slot;
        const char* call;
    };
    const Row rows[] = {
        {"copy", [&] { return list.CopyTargets(destination); }, "CopyMarked(U:\\out) on 2 targets"},
        {"move", [&] { return list.MoveTargets(destination); }, "MoveMarked(U:\\out) on 2 targets"},
        {"timestamps", [&] { return list.ChangeTimestamps(); }, "SetTimestampsOfMarked() on 2 targets"},
        {"attributes", [&] { return list.ChangeAttributes(); }, "SetAttributesOfMarked() on 2 targets"},
        {"rename", [&] { return list.RenameTargets(); }, "RenameMarked() on 2 targets"},
        {"compress", [&] { return list.CompressTargets({"T:\\a.lzh", true, 3, false}); },
         "CompressMarked(T:\\a.lzh|1|3|0) on 2 targets"},
        {"ish", [&] { return list.IshConvertTargets("U:\\ish"); }, "ConvertIsh(U:\\ish) on 2 targets"},
        {"extract", [&] { return list.ExtractTargets("U:\\x", true, false); }, "ExtractMarked(U:\\x|1|0) on 2 targets"},
        {"self-extracting", [&] { return list.MakeSelfExtracting("U:\\s"); }, "SelfExtracting(U:\\s) on 2 targets"},
        {"shortcuts", [&] { return list.CreateShortcutsTo(""); },
         "CreateShortcuts(T:\\dir|T:\\dir\\a.txt,T:\\dir\\b.txt) on 2 targets"},
        {"shortcuts elsewhere", [&] { return list.CreateShortcutsTo("U:\\links"); },
         "CreateShortcuts(U:\\links|T:\\dir\\a.txt,T:\\dir\\b.txt) on 2 targets"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bodies.calls.clear();
        bodies.result = ZQFileOperator::kSkipped;
        EXPECT_EQ(row.slot(), ZQFileOperator::kSkipped);
        EXPECT_EQ(bodies.calls, std::vector<std::string>{row.call});
    }
    // The sort write-back of a folder kind that keeps an order on disk.
    ZQVFAT_Files vfat;
    // An empty VFAT listing still reaches its sort write-back body, which records 0 targets.
    bodies.calls.clear();
    EXPECT_EQ(vfat.WriteSortOrder(), ZQFileOperator::kSkipped);
    EXPECT_EQ(bodies.calls, std::vector<std::string>{"WriteSortOrderOfDirectory() on 0 targets"});
}

// With the cursor on ".." there is no target, so copy, move and CopyInto fail before any body is
// called.
TEST_F(ZQFileOperatorTest, CopyAndMoveWithoutTargetFailWithoutABody)
{
    ZQRecordingOperatorBodies bodies;
    ZQVFAT_Files destination;
    PutCursorOn("..");
    EXPECT_EQ(list.CopyTargets(destination), ZQFileOperator::kFailed);
    EXPECT_EQ(list.MoveTargets(destination), ZQFileOperator::kFailed);
    EXPECT_EQ(list.CopyInto(destination), ZQFileOperator::kFailed);
    EXPECT_TRUE(bodies.calls.empty());
}

// No recording bodies exist in this test, so every slot fails with a status text; delete and
// recycle get IDYES queued first because they ask for confirmation before reaching the body.
// DropFiles with effect 0 takes the shortcut path.
TEST_F(ZQFileOperatorTest, BodiesNotBuiltYetSaySoAndFail)
{
    ZQVFAT_Files destination;
    Mark({"a.txt"});
    struct Row {
        std::function<int()> slot;
        const char* status;
    };
    const Row rows[] = {
        {[&] { return list.CopyTargets(destination); }, "コピーは未実装です"},
        {[&] { return list.MoveTargets(destination); }, "移動は未実装です"},
        {[&] { ui.QueueAnswer(IDYES); return list.DeleteTargets(); }, "削除は未実装です"},
        {[&] { ui.QueueAnswer(IDYES); return list.RecycleTargets(); }, "ごみ箱削除は未実装です"},
        {[&] { return list.RenameTargets(); }, "名前の変更は未実装です"},
        {[&] { return list.ExtractTargets("U:\\x", false, false); }, "解凍は未実装です"},
        {[&] { return list.DropFiles({"/tmp/x"}, 0); }, "ショートカットの作成は未実装です"},
        {[&] { return list.DropFiles({"/tmp/x"}, ZQFileOperator::kDropEffectMove); }, "ファイルの移動は未実装です"},
        {[&] { return list.CopyToClipboard(false); }, "クリップボードは未実装です"},
        {[&] { return list.DragTargets(3); }, "ドラッグは未実装です"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        EXPECT_EQ(row.slot(), ZQFileOperator::kFailed);
        ASSERT_FALSE(ui.StatusTexts().empty());
        EXPECT_EQ(ui.StatusTexts().back(), row.status);
    }
}

// Yes runs the delete or recycle body and gives kDone; No and Cancel both give kCancelled with no
// call; each asks in a box whose caption depends on whether it recycles.
TEST_F(ZQFileOperatorTest, DeleteAsksFirstAndNoOrCancelCancels)
{
    ZQRecordingOperatorBodies bodies;
    Mark({"b.txt"});
    struct Row {
        int answer;
        bool recycle;
        int result;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {IDYES, false, ZQFileOperator::kDone, {"DeleteMarked() on 1 targets"}},
        {IDYES, true, ZQFileOperator::kDone, {"RecycleMarked() on 1 targets"}},
        {IDNO, false, ZQFileOperator::kCancelled, {}},
        {IDCANCEL, true, ZQFileOperator::kCancelled, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        bodies.calls.clear();
        ui.QueueAnswer(row.answer);
        EXPECT_EQ(row.recycle ? list.RecycleTargets() : list.DeleteTargets(), row.result);
        EXPECT_EQ(bodies.calls, row.calls);
        EXPECT_EQ(ui.Boxes().back().caption, row.recycle ? "ごみ箱削除確認" : "削除確認");
    }
}

// The text names the single target, and a mark wins over the cursor: c.txt marked with the cursor
// on a.txt names c.txt. Two marks give a fixed text, and ConfirmDeleteMarked returns the queued
// answer itself.
TEST_F(ZQFileOperatorTest, DeleteConfirmationTexts)
{
    struct Row {
        std::vector<const char*> marks;
        const char* cursor;
        bool safeDelete;
        const char* text;
    };
    const Row rows[] = {
        {{"c.txt"}, "a.txt", true, "c.txtを削除します"},
        {{}, "a.txt", false, "a.txtを削除します"},
        {{}, "sub", true, "subを削除します"},
        {{"a.txt", "b.txt"}, "a.txt", true, "★マークした複数のファイルを削除します"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The option scope sets SafeDel for one row only, which decides whether MB_DEFBUTTON2 is
        // added.
        ZQOptionScope<bool> safe(ZQOptions::SafeDel, row.safeDelete);
        list.ClearMarks();
        for (const char* name : row.marks)
            Mark({name});
        PutCursorOn(row.cursor);
        ui.QueueAnswer(IDNO);
        EXPECT_EQ(list.ConfirmDeleteMarked("削除確認"), IDNO);
        const ZQScriptedUiService::ShownBox box = ui.Boxes().back();
        EXPECT_EQ(box.text, row.text);
        EXPECT_EQ(box.caption, "削除確認");
        // With "SafeDel", Enter answers No.
        const unsigned int type = MB_YESNOCANCEL | MB_ICONEXCLAMATION | (row.safeDelete ? MB_DEFBUTTON2 : 0);
        EXPECT_EQ(box.type, type);
    }
}

// With no target no box is shown: ConfirmDeleteMarked returns kFailed, and DeleteTargets turns
// that into kCancelled.
TEST_F(ZQFileOperatorTest, DeleteWithoutTargetAsksNothing)
{
    ZQRecordingOperatorBodies bodies;
    PutCursorOn("..");
    EXPECT_EQ(list.ConfirmDeleteMarked("削除確認"), ZQFileOperator::kFailed);
    EXPECT_EQ(list.DeleteTargets(), ZQFileOperator::kCancelled);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(bodies.calls.empty());
}

// Effects 0 and link create shortcuts, while copy and move reach CopyMovePathList with 1 and 2;
// drops go into the listing's path and pastes into the folder given.
TEST_F(ZQFileOperatorTest, DropAndPasteGoByTheEffect)
{
    ZQRecordingOperatorBodies bodies;
    const std::vector<std::string> paths{"U:\\a", "/tmp/b"};
    struct Row {
        plat::DWORD effect;
        bool paste;
        const char* call;
    };
    const Row rows[] = {
        {0, false, "CreateShortcuts(T:\\dir|U:\\a,/tmp/b) on 0 targets"},
        {ZQFileOperator::kDropEffectLink, false, "CreateShortcuts(T:\\dir|U:\\a,/tmp/b) on 0 targets"},
        {ZQFileOperator::kDropEffectCopy, false, "CopyMovePathList(T:\\dir|1|U:\\a,/tmp/b) on 0 targets"},
        {ZQFileOperator::kDropEffectMove, false, "CopyMovePathList(T:\\dir|2|U:\\a,/tmp/b) on 0 targets"},
        {ZQFileOperator::kDropEffectMove, true, "CopyMovePathList(V:\\in|2|U:\\a,/tmp/b) on 0 targets"},
        {ZQFileOperator::kDropEffectLink, true, "CreateShortcuts(V:\\in|U:\\a,/tmp/b) on 0 targets"},
    };
    PutCursorOn("..");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        bodies.calls.clear();
        EXPECT_EQ(row.paste ? list.PasteFiles(paths, "V:\\in", row.effect) : list.DropFiles(paths, row.effect),
                  ZQFileOperator::kDone);
        EXPECT_EQ(bodies.calls, std::vector<std::string>{row.call});
    }
}

// No targets, whether the cursor is on ".." or the listing is empty, fail with no service call.
// With two marks the cut flag shows as "cut" and both calls receive 2 targets.
TEST_F(ZQFileOperatorTest, ClipboardAndDragNeedTargets)
{
    ZQRecordingOperatorServices services;
    PutCursorOn("..");
    EXPECT_EQ(list.CopyToClipboard(true), ZQFileOperator::kFailed);
    EXPECT_EQ(list.DragTargets(7), ZQFileOperator::kFailed);
    ZQNTFS_Files empty;
    EXPECT_EQ(empty.CopyToClipboard(false), ZQFileOperator::kFailed);
    EXPECT_TRUE(services.calls.empty());

    Mark({"a.txt", "sub"});
    EXPECT_EQ(list.CopyToClipboard(true), ZQFileOperator::kDone);
    EXPECT_EQ(services.CallsOf("PutFilesOnClipboard"), std::vector<std::string>{"PutFilesOnClipboard(cut)"});
    EXPECT_EQ(services.handedTargets, 2);
    EXPECT_EQ(list.DragTargets(3), ZQFileOperator::kDone);
    EXPECT_EQ(services.CallsOf("DragFiles"), std::vector<std::string>{"DragFiles(3)"});
    EXPECT_EQ(services.handedTargets, 2);
}

// An empty clipboard fails without a body; a move effect on the clipboard then pastes into the
// real path with mode 2.
TEST_F(ZQFileOperatorTest, PasteFromClipboardIntoTheRealPath)
{
    ZQRecordingOperatorServices services;
    ZQRecordingOperatorBodies bodies;
    EXPECT_EQ(list.PasteFromClipboard(), ZQFileOperator::kFailed);
    EXPECT_TRUE(bodies.calls.empty());
    services.clipboardPaths = {"U:\\x.txt"};
    services.clipboardEffect = ZQFileOperator::kDropEffectMove;
    EXPECT_EQ(list.PasteFromClipboard(), ZQFileOperator::kDone);
    EXPECT_EQ(bodies.calls, std::vector<std::string>{"CopyMovePathList(T:\\dir|2|U:\\x.txt) on 0 targets"});
}

// DatedName appends two-digit month and day, then a dot and the extension; with an empty extension
// no dot follows, so month 1, day 9 gives "x0109". The year does not appear.
TEST(ZQFileOperatorDatedName, MonthAndDayBeforeTheExtension)
{
    struct Row {
        const char* base;
        const char* extension;
        plat::WORD month;
        plat::WORD day;
        const char* name;
    };
    const Row rows[] = {
        {"新規ファイル", "TXT", 3, 3, "新規ファイル0303.TXT"},
        {"新規トレイ", "FTR", 12, 31, "新規トレイ1231.FTR"},
        {"x", "", 1, 9, "x0109"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        plat::SYSTEMTIME today;
        today.wYear = 2026;
        today.wMonth = row.month;
        today.wDay = row.day;
        EXPECT_EQ(ZQFileOperator::DatedName(row.base, row.extension, today), row.name);
    }
}

// Folders on disk, under a mapped drive.
class ZQFileOperatorDiskTest : public ::testing::Test {
protected:
    // Pane 1 is what shows up as the leading "1|" of the SetLineCursor calls.
    void SetUp() override
    {
        list.SetPath("T:\\d");
        list.SetRealPath("T:\\d");
        list.SetPane(1);
    }
    // The name is built from the current local date, so the expected names match what NewFile
    // creates when the test runs.
    static std::string Today(const std::string& base, const std::string& extension)
    {
        plat::SYSTEMTIME now;
        plat::GetLocalTime(&now);
        return ZQFileOperator::DatedName(base, extension, now);
    }

    // Paths ending in "/" are directories; "file" is a plain file, which gives MakeDirectory a
    // path it cannot create.
    ZQTempTree tree{{"d/", "d/keep.txt", "d/sub/", "d/file"}};
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQScriptedUiService ui;
    ZQNTFS_Files list;
};

TEST_F(ZQFileOperatorDiskTest, MakeDirectoryMakesEveryLevel)
{
    // Both missing levels, new and deeper, are created in one call, and no box is shown.
    EXPECT_EQ(list.MakeDirectory("T:\\d\\new\\deeper"), ZQFileOperator::kDone);
    EXPECT_TRUE(tree.Exists("d/new/deeper"));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ZQFileOperatorDiskTest, MakeDirectoryFailureShowsThePath)
{
    // A directory cannot be made under a plain file; exactly one error box follows, showing the
    // full path as its text.
    EXPECT_EQ(list.MakeDirectory("T:\\d\\file\\x"), ZQFileOperator::kFailed);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "T:\\d\\file\\x");
    EXPECT_EQ(ui.Boxes()[0].caption, "ディレクトリ作成失敗");
    EXPECT_EQ(ui.Boxes()[0].type, MB_ICONERROR);
}

// The first name is base + MMDD + ".TXT". The "(2)" name is made by cutting the four-character
// ".TXT" and inserting the number. Since "(2)" already holds content, the second NewFile skips to
// "(3)" and leaves "precious" intact; the cursor follows each new file.
TEST_F(ZQFileOperatorDiskTest, NewFilesTakeTheNextFreeNameAndNeverTruncate)
{
    ZQRecordingOperatorServices services;
    const std::string first = Today("新規ファイル", "TXT");
    const std::string second = first.substr(0, first.size() - 4) + "(2).TXT";
    const std::string third = first.substr(0, first.size() - 4) + "(3).TXT";
    tree.Add("d/" + second, "precious");

    EXPECT_EQ(list.NewFile(), 1);
    EXPECT_EQ(list.NewFile(), 1);
    EXPECT_TRUE(tree.Exists("d/" + first));
    EXPECT_EQ(tree.Read("d/" + first), "");
    EXPECT_EQ(tree.Read("d/" + second), "precious");
    EXPECT_TRUE(tree.Exists("d/" + third));
    EXPECT_EQ(services.CallsOf("MoveCursorTo"),
              (std::vector<std::string>{"MoveCursorTo(T:\\d|" + first + ")", "MoveCursorTo(T:\\d|" + third + ")"}));
    EXPECT_EQ(services.CallsOf("SetLineCursor").back(), "SetLineCursor(1|T:\\d|" + third + ")");

    EXPECT_EQ(list.NewFileTray(), 1);
    EXPECT_TRUE(tree.Exists("d/" + Today("新規トレイ", "FTR")));
}

// Read fills the listing so keep.txt can be marked. A failed creation keeps the mark and shows the
// path and the formatted error on two lines; a successful one clears every mark.
TEST_F(ZQFileOperatorDiskTest, NewFileClearsMarksOnlyWhenMade)
{
    ASSERT_TRUE(list.Read("T:\\d"));
    list.MarkItem(*list.FindItem("keep.txt"));
    plat::InjectFault("CreateFile", plat::ERROR_ACCESS_DENIED, "新規ファイル");
    EXPECT_EQ(list.NewFile(), ZQFileOperator::kFailed);
    plat::ClearFaults();
    EXPECT_EQ(list.GetMarkCount(), 1);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "ファイル作成失敗");
    EXPECT_EQ(ui.Boxes()[0].text,
              "T:\\d\\" + Today("新規ファイル", "TXT") + "\n" + plat::FormatMessage(plat::ERROR_ACCESS_DENIED));

    EXPECT_EQ(list.NewFile(), 1);
    EXPECT_EQ(list.GetMarkCount(), 0);
}

TEST_F(ZQFileOperatorDiskTest, ANameTakenMeanwhileIsSoughtAgain)
{
    // Another program creates the free name first: the exclusive creation
    // refuses, and the next search finds a free name again.
    plat::InjectFault("CreateFile", plat::ERROR_FILE_EXISTS, "新規ファイル", 1);
    // Only the first creation is refused; NewFile searches again, still returns 1 and shows no
    // box.
    EXPECT_EQ(list.NewFile(), 1);
    plat::ClearFaults();
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(tree.Exists("d/" + Today("新規ファイル", "TXT")));
}

// ".." resolves to the parent T:\, a directory to itself, and a plain file to the folder.
// Shortcuts, matched in any letter case, resolve through services.shortcuts to a folder or to a
// file's folder; broken.lnk has no entry and gives the folder. Indexes -1 and GetCount also give
// the folder.
TEST_F(ZQFileOperatorDiskTest, ItemTargets)
{
    ZQRecordingOperatorServices services;
    tree.Add("d/folder.lnk");
    tree.Add("d/doc.LNK");
    tree.Add("d/root.lnk");
    tree.Add("d/broken.lnk");
    services.shortcuts = {{"T:\\d\\folder.lnk", "T:\\d\\sub"},
                          {"T:\\d\\doc.LNK", "T:\\d\\keep.txt"},
                          {"T:\\d\\root.lnk", "T:\\"}};
    ASSERT_TRUE(list.Read("T:\\d"));
    struct Row {
        const char* name;
        const char* target;
    };
    const Row rows[] = {
        {"..", "T:\\"},
        {"sub", "T:\\d\\sub"},
        {"keep.txt", "T:\\d"},
        {"folder.lnk", "T:\\d\\sub"},
        {"doc.LNK", "T:\\d"},
        {"root.lnk", "T:\\"},
        {"broken.lnk", "T:\\d"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(list.ResolveItemTarget(list.IndexOfName(row.name)).GetText(), row.target);
    }
    EXPECT_EQ(list.ResolveItemTarget(-1).GetText(), "T:\\d");
    EXPECT_EQ(list.ResolveItemTarget(list.GetCount()).GetText(), "T:\\d");
}

TEST_F(ZQFileOperatorDiskTest, RereadFillsTheDriveInformationAndColours)
{
    ZQExtColorTable colours;
    colours.SetExtColor("TXT", 0x0000FF);
    const ZQExtColorTable before = GetExtColorTable();
    // The colour table is swapped in only around Reread and restored right after, yet keep.txt
    // keeps its colour, so colours are stored on the items during the reread; "file" has no
    // extension and gets none.
    SetExtColorTable(colours);
    ASSERT_TRUE(list.Reread());
    SetExtColorTable(before);
    EXPECT_GT(list.GetFreeBytes(), 0u);
    EXPECT_NE(list.GetVolumeSerial(), 0u);
    std::uint32_t colour = 0;
    EXPECT_TRUE(list.FindItem("keep.txt")->GetColor(colour));
    EXPECT_EQ(colour, 0x0000FFu);
    EXPECT_FALSE(list.FindItem("file")->GetColor(colour));
}

}  // namespace
