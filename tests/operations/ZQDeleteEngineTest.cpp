/*
 * Runs the delete and recycle commands of ZQOperationBodies on snapshots of real folders under
 * drive T:, with scripted answers to every box. Each table-driven test loops over rows: it
 * rebuilds the source folder and uses a fresh ZQScriptedUiService for each row, then compares the
 * int result, the names left on disk, the box captions or texts, and the command report. Faults
 * are injected into platform calls by call name and path, and are cleared right after each call so
 * they do not reach the next row. DeleteTree is also called on its own to check how it treats
 * links, mount points and removals that are given up.
 */
#include "operations/ZQDeleteTree.h"
#include "operations/ZQLastErrorException.h"
#include "operations/ZQOperationBodies.h"

#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/support/ZQScopedMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Wraps the fixture's Snapshot so that a test names a folder and its marked items and gets the
// body's int result back.
class ZQDeleteEngineTest : public ZQEngineFixture {
protected:
    int Delete(const std::string& folder, const std::vector<std::string>& marked)
    {
        return m_bodies.DeleteMarked(Snapshot(folder, marked));
    }
    int Recycle(const std::string& folder, const std::vector<std::string>& marked)
    {
        return m_bodies.RecycleMarked(Snapshot(folder, marked));
    }
    // Removes only the owner write bit of the host path, which is how these tests make a file
    // read-only for the engine.
    void MakeReadOnly(const std::string& relative)
    {
        fs::permissions(m_tmp.Host(relative), fs::perms::owner_write, fs::perm_options::remove);
    }
};

// Items by name: a-ro.txt and b-ro.txt read-only, c-dir and d-dir folders, e.txt plain.
TEST_F(ZQDeleteEngineTest, ShiftWithYesOrNoMakesTheAnswerStick)
{
    // One case: the box answers in the order they are given, the names expected to remain in src,
    // and the captions of the boxes expected to be shown.
    struct Row {
        const char* label;
        std::vector<ZQUiService::BoxAnswer> answers;
        std::vector<std::string> left;
        std::vector<std::string> captions;
    };
    // Trace of the second row: a-ro.txt gets No, b-ro.txt Yes, c-dir Yes and d-dir No, so a-ro.txt
    // and d-dir stay; e.txt is plain and raises no box, which is why there are four answers for
    // five items.
    const Row rows[] = {
        {"No with Shift skips every later item", {{IDNO, MK_SHIFT}},
         {"a-ro.txt", "b-ro.txt", "c-dir", "d-dir", "e.txt"}, {"削除の確認"}},
        {"No without Shift asks again", {{IDNO, 0}, {IDYES, 0}, {IDYES, 0}, {IDNO, 0}},
         {"a-ro.txt", "d-dir"}, {"削除の確認", "削除の確認", "ディレクトリの削除", "ディレクトリの削除"}},
        {"Yes with Shift, then directories with Shift", {{IDYES, MK_SHIFT}, {IDYES, MK_SHIFT}}, {},
         {"削除の確認", "ディレクトリの削除"}},
        {"Cancel ends the command", {{IDCANCEL, 0}}, {"a-ro.txt", "b-ro.txt", "c-dir", "d-dir", "e.txt"},
         {"削除の確認"}},
    };
    // Every row marks all five items, so only the answers differ between rows.
    const std::vector<std::string> all = {"a-ro.txt", "b-ro.txt", "c-dir", "d-dir", "e.txt"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Earlier rows delete part of src, so each row rebuilds it from nothing.
        fs::remove_all(m_tmp.Host("src"));
        m_tmp.Add("src/a-ro.txt");
        m_tmp.Add("src/b-ro.txt");
        m_tmp.Add("src/c-dir/x.txt");
        m_tmp.Add("src/d-dir/y.txt");
        m_tmp.Add("src/e.txt");
        MakeReadOnly("src/a-ro.txt");
        MakeReadOnly("src/b-ro.txt");
        // A row's own scripted service, so its queued answers and recorded boxes start empty on
        // each pass.
        ZQScriptedUiService ui;
        for (const ZQUiService::BoxAnswer& answer : row.answers)
            ui.QueueAnswer(answer.id, answer.keys);

        const int result = Delete("T:\\src", all);

        // Only the label "Cancel ends the command" starts with 'C', so that row expects 5 and
        // every other row expects 4.
        EXPECT_EQ(result, row.label[0] == 'C' ? 5 : 4);
        EXPECT_EQ(Names(m_tmp.Host("src")), row.left);
        std::vector<std::string> captions;
        for (const auto& box : ui.Boxes())
            captions.push_back(box.caption);
        EXPECT_EQ(captions, row.captions);
    }
}

TEST_F(ZQDeleteEngineTest, TheQuestionsTexts)
{
    // The leading dot gives the hidden attribute that the first box text names, next to read-only.
    m_tmp.Add("src/.hidden-ro");
    m_tmp.Add("src/dir/");
    MakeReadOnly("src/.hidden-ro");
    // Two Yes answers: one for the read-only file, one for the directory.
    m_ui.QueueAnswer(IDYES);
    m_ui.QueueAnswer(IDYES);

    EXPECT_EQ(Delete("T:\\src", {".hidden-ro", "dir"}), 4);

    ASSERT_EQ(m_ui.Boxes().size(), 2u);
    EXPECT_EQ(m_ui.Boxes()[0].text, ".hidden-roは、読み取り専用 隠し ファイルです。削除しますか？\n\n"
                                    "（[Shift]を押しながらボタンを押すと、他のファイルも同様に処理します）");
    EXPECT_EQ(m_ui.Boxes()[0].type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(m_ui.Boxes()[1].text, "\"dir\"はディレクトリです。削除してよろしいですか？\n\n"
                                    "（[Shift]＋ボタンで、他のディレクトリも同様に処理します）");
    EXPECT_EQ(m_ui.Boxes()[1].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(Names(m_tmp.Host("src")).empty());
}

TEST_F(ZQDeleteEngineTest, ALinkToAnOutsideFolderInsideADeletedTreeLeavesItsTargetIntact)
{
    m_tmp.Add("outside/keep.txt", "k");
    m_tmp.Add("src/tree/sub/file.txt");
    // One link lies deep inside the deleted tree and one is itself marked; both point at outside,
    // whose keep.txt must survive.
    fs::create_directory_symlink(m_tmp.Host("outside"), m_tmp.Host("src/tree/sub/link"));
    fs::create_directory_symlink(m_tmp.Host("outside"), m_tmp.Host("src/toplink"));
    // A single Yes answers the question about tree; toplink raises no box, as checked below.
    m_ui.QueueAnswer(IDYES);

    EXPECT_EQ(Delete("T:\\src", {"toplink", "tree"}), 4);

    EXPECT_TRUE(Names(m_tmp.Host("src")).empty());
    EXPECT_EQ(m_tmp.Read("outside/keep.txt"), "k");
    ASSERT_EQ(m_ui.Boxes().size(), 1u) << "the link itself is not asked about as a directory";
    // Handed a link, DeleteTree removes the link alone.
    fs::create_directory_symlink(m_tmp.Host("outside"), m_tmp.Host("link2"));
    EXPECT_EQ(DeleteTree("T:\\link2", nullptr), 4);
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_tmp.Host("link2"))));
    EXPECT_EQ(m_tmp.Read("outside/keep.txt"), "k");
}

// Whatever stays is reported and counted, and the command then ends as
// failed; Abort ends it at once.
TEST_F(ZQDeleteEngineTest, AFileThatWillNotGoAsksAndRetryGoesOn)
{
    // The report line expected whenever stuck.txt stays behind.
    const std::string stuck = "削除失敗(" + plat::FormatMessage(plat::ERROR_ACCESS_DENIED) + "):T:\\src\\tree\\stuck.txt\r\n";
    struct Row {
        const char* label;
        std::vector<int> answers;
        int failures;
        int result;
        bool treeLeft;
        std::vector<std::string> captions;
        std::string report;
    };
    // Ignore row traced: Yes for tree, Ignore for stuck.txt, then Ignore again when tree cannot go
    // because stuck.txt is still in it; that gives two report lines and a count of 2.
    const Row rows[] = {
        {"retry after a failure", {IDYES, IDRETRY}, 1, 4, false, {"ディレクトリの削除", "ファイル削除:stuck.txt"}, ""},
        {"ignore leaves the directory, which is then reported", {IDYES, IDIGNORE, IDIGNORE}, -1, 7, true,
         {"ディレクトリの削除", "ファイル削除:stuck.txt", "ディレクトリ削除:tree"},
         stuck + "削除失敗(" + plat::FormatMessage(plat::ERROR_DIR_NOT_EMPTY) +
             "):tree\r\n\r\n2 個の項目を処理できませんでした"},
        {"abort ends the command", {IDYES, IDABORT}, -1, 7, true, {"ディレクトリの削除", "ファイル削除:stuck.txt"},
         stuck + "\r\n1 個の項目を処理できませんでした"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        m_tmp.Add("src/tree/stuck.txt");
        m_tmp.Add("src/tree/other.txt");
        ZQScriptedUiService ui;
        for (int answer : row.answers)
            ui.QueueAnswer(answer);
        // With a failure count of 1 the retried deletion succeeds; the -1 rows keep stuck.txt
        // failing through Ignore and Abort, as the expected treeLeft shows.
        plat::InjectFault("DeleteFile", plat::ERROR_ACCESS_DENIED, "stuck", row.failures);

        const int result = Delete("T:\\src", {"tree"});

        // Cleared before the checks so that the next row's injection starts from none.
        plat::ClearFaults();
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(m_tmp.Exists("src/tree"), row.treeLeft);
        EXPECT_FALSE(m_tmp.Exists("src/tree/other.txt"));
        EXPECT_EQ(Report(), row.report);
        std::vector<std::string> captions;
        for (const auto& box : ui.Boxes())
            captions.push_back(box.caption);
        EXPECT_EQ(captions, row.captions);
        // Rows that leave tree behind would otherwise carry it into the next row.
        fs::remove_all(m_tmp.Host("src"));
    }
}

TEST_F(ZQDeleteEngineTest, DeleteTreeThrowsTheCodeOfARemovalGivenUp)
{
    m_tmp.Add("tree/stuck.txt");
    // The single Abort answers the error box for stuck.txt, which the injected sharing violation
    // makes fail.
    m_ui.QueueAnswer(IDABORT);
    plat::InjectFault("DeleteFile", plat::ERROR_SHARING_VIOLATION, "stuck");
    // Giving up a removal makes DeleteTree throw, carrying the failed call's code, rather than
    // return a result.
    try {
        DeleteTree("T:\\tree", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const ZQLastErrorException& failure) {
        EXPECT_EQ(failure.GetCode(), plat::ERROR_SHARING_VIOLATION);
    }
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, plat::FormatMessage(plat::ERROR_SHARING_VIOLATION) + "\nエラーコード：32");
    // An empty path and a missing path each give 7 without any exception.
    EXPECT_EQ(DeleteTree("", nullptr), 7);
    EXPECT_EQ(DeleteTree("T:\\missing", nullptr), 7);
}

TEST_F(ZQDeleteEngineTest, AfterADeletionTheCursorStaysOnItsEntry)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        m_tmp.Add(std::string("src/") + name);
    // The cursor sits on c.txt, the one unmarked item.
    ZQFileOperator& source = Snapshot("T:\\src", {"a.txt", "b.txt", "d.txt"}, "c.txt");
    const int before = source.GetCursor();

    EXPECT_EQ(m_bodies.DeleteMarked(source), 4);

    // a.txt and b.txt come before c.txt in name order and are deleted, so the cursor index drops
    // by two; d.txt comes after it and does not move it.
    EXPECT_EQ(source.GetCursor(), before - 2);
    EXPECT_EQ(Names(m_tmp.Host("src")), std::vector<std::string>{"c.txt"});
}

// Mounts a volume: run by the part of the suite that runs as root.
class ZQDeleteEngineMountTest : public ZQDeleteEngineTest {};

// Deleting a folder with a volume mounted somewhere inside it (a volume
// of its own, or a bind mount of another folder) leaves that volume's
// files alone, says so, and ends as failed.
TEST_F(ZQDeleteEngineMountTest, ADeletionNeverReachesIntoAMountedVolume)
{
    m_tmp.Add("outside/keep.txt", "k");
    // The same checks run once with a tmpfs volume and once with a bind mount of outside.
    for (const auto kind : {ZQScopedMount::Kind::kTmpfs, ZQScopedMount::Kind::kBind}) {
        const bool bind = kind == ZQScopedMount::Kind::kBind;
        SCOPED_TRACE(bind ? "bind mount" : "tmpfs");
        m_tmp.Add("src/tree/a.txt");
        m_tmp.Add("src/tree/sub/b.txt");
        m_tmp.Add("src/tree/sub/mnt/");
        const ZQScopedMount volume(kind, m_tmp.Host("src/tree/sub/mnt"), bind ? m_tmp.Host("outside") : "");
        if (!volume.Mounted())
            GTEST_SKIP() << volume.Error();
        // For tmpfs, keep.txt is written after mounting so that it lives on the mounted volume;
        // for the bind mount, keep.txt comes from outside.
        if (!bind)
            m_tmp.Add("src/tree/sub/mnt/keep.txt", "k");
        ZQScriptedUiService ui;
        ui.QueueAnswer(IDYES);
        // Yes answers the question about tree; the Ignore answers the box raised once folders
        // holding the mount cannot go.
        ui.QueueAnswer(IDIGNORE);

        const int result = Delete("T:\\src", {"tree"});

        EXPECT_EQ(result, 7);
        EXPECT_EQ(m_tmp.Read("src/tree/sub/mnt/keep.txt"), "k");
        EXPECT_FALSE(m_tmp.Exists("src/tree/a.txt"));
        EXPECT_FALSE(m_tmp.Exists("src/tree/sub/b.txt"));
        EXPECT_EQ(m_tmp.Read("outside/keep.txt"), "k");
        // A position of 0 means the mount-point line is the first line of the report.
        EXPECT_EQ(Report().find("マウントポイントのため削除しません:T:\\src\\tree\\sub\\mnt\r\n"), 0u) << Report();
        // DeleteTree alone keeps to the same rule.
        EXPECT_THROW(DeleteTree("T:\\src\\tree", nullptr), ZQLastErrorException);
        EXPECT_EQ(m_tmp.Read("src/tree/sub/mnt/keep.txt"), "k");
    }
}

// A subfolder that cannot be listed and one whose files cannot be removed:
// everything else goes, what stays is reported and counted, and the
// command ends as failed.
TEST_F(ZQDeleteEngineTest, WhatCannotBeListedOrRemovedIsReportedAndCounted)
{
    m_tmp.Add("src/tree/other.txt");
    m_tmp.Add("src/tree/locked/x.txt");
    m_tmp.Add("src/tree/fixed/a.txt");
    m_tmp.Add("src/tree/fixed/b.txt");
    m_tmp.Add("src/tree/z/deep.txt");
    // Faults match on path text: "\\locked" makes listing the locked folder fail, and "\\fixed\\"
    // makes both files inside fixed fail to delete.
    plat::InjectFault("FindFirstFile", plat::ERROR_ACCESS_DENIED, "\\locked");
    plat::InjectFault("DeleteFile", plat::ERROR_ACCESS_DENIED, "\\fixed\\");
    m_ui.QueueAnswer(IDYES);
    // Four Ignores, one each for locked, a.txt, b.txt and finally tree, which cannot go while they
    // stay; the report count of 4 matches them.
    for (int i = 0; i < 4; ++i)
        m_ui.QueueAnswer(IDIGNORE);

    const int result = Delete("T:\\src", {"tree"});

    plat::ClearFaults();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(Names(m_tmp.Host("src/tree")), (std::vector<std::string>{"fixed", "locked"}));
    EXPECT_EQ(Names(m_tmp.Host("src/tree/fixed")), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(m_tmp.Exists("src/tree/locked/x.txt"));
    const std::string denied = "削除失敗(" + plat::FormatMessage(plat::ERROR_ACCESS_DENIED) + "):T:\\src\\tree\\";
    for (const std::string& line : {denied + "locked\r\n", denied + "fixed\\a.txt\r\n", denied + "fixed\\b.txt\r\n"})
        EXPECT_NE(Report().find(line), std::string::npos) << line << "\n" << Report();
    EXPECT_TRUE(Report().ends_with("\r\n4 個の項目を処理できませんでした")) << Report();
    std::vector<std::string> captions;
    for (const auto& box : m_ui.Boxes())
        captions.push_back(box.caption);
    // Subfolders are worked side by side, so only the middle boxes are sorted; the first (the
    // directory question) and the last (tree) keep their places.
    std::sort(captions.begin() + 1, captions.end() - 1);
    EXPECT_EQ(captions, (std::vector<std::string>{"ディレクトリの削除", "ディレクトリ削除:locked", "ファイル削除:a.txt",
                                                  "ファイル削除:b.txt", "ディレクトリ削除:tree"}));
}

// Subfolders are emptied side by side; one Abort stops every one of them
// and is the only question asked.
TEST_F(ZQDeleteEngineTest, AWideTreeGoesInParallelAndOneAbortStopsIt)
{
    // 24 folders of 10 files each, 240 files, deleted with one Yes given with Shift.
    for (int folder = 0; folder < 24; ++folder) {
        for (int file = 0; file < 10; ++file)
            m_tmp.Add("src/wide/f" + std::to_string(folder) + "/file" + std::to_string(file) + ".txt");
    }
    m_ui.QueueAnswer(IDYES, MK_SHIFT);
    EXPECT_EQ(Delete("T:\\src", {"wide"}), 4);
    EXPECT_TRUE(Names(m_tmp.Host("src")).empty());

    for (int folder = 0; folder < 24; ++folder)
        m_tmp.Add("src/wide/f" + std::to_string(folder) + "/file.txt");
    // Every file.txt now fails, one in each of the 24 folders.
    plat::InjectFault("DeleteFile", plat::ERROR_SHARING_VIOLATION, "file.txt");
    ZQScriptedUiService ui;
    ui.QueueAnswer(IDYES);
    ui.QueueAnswer(IDABORT);

    EXPECT_EQ(Delete("T:\\src", {"wide"}), 7);

    plat::ClearFaults();
    EXPECT_EQ(ui.Boxes().size(), 2u) << "the directory question and one error box";
    // One Abort stops every folder, so none loses its file and all 24 stay.
    EXPECT_EQ(Names(m_tmp.Host("src/wide")).size(), 24u) << "every folder that kept its file stays";
}

class ZQRecycleTest : public ZQDeleteEngineTest {
protected:
    // The trash folder kept under the test's private home.
    std::string Trash() const { return m_home.Home() + "/.local/share/Trash"; }

    ZQPrivateHome m_home;
};

TEST_F(ZQRecycleTest, TargetsGoIntoThePrivateTrash)
{
    m_tmp.Add("src/a.txt", "a");
    m_tmp.Add("src/d/inner.txt", "i");
    m_ui.QueueAnswer(IDYES);

    const int result = Recycle("T:\\src", {"a.txt", "d"});
    // Setting the state adds the closing line that the report check below expects.
    m_slot->SetState(result);

    EXPECT_EQ(result, 4);
    EXPECT_TRUE(Names(m_tmp.Host("src")).empty());
    EXPECT_EQ(Names(Trash() + "/files"), (std::vector<std::string>{"a.txt", "d"}));
    EXPECT_EQ(Report(), "\r\na.txt...\r\nd...\r\n正常終了しました");
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, "ディレクトリの削除(ごみ箱)");
    EXPECT_EQ(m_ui.Boxes()[0].text, "dはディレクトリです。削除してよろしいですか？\n\n"
                                    "（[Shift]＋ボタンで、他のディレクトリも同様に処理します）");
}

TEST_F(ZQRecycleTest, WithoutAUsableTrashNothingIsDeleted)
{
    m_tmp.Add("src/a.txt", "a");
    fs::create_directories(m_home.Home() + "/.local/share");
    // A plain file where the trash folder should be leaves no usable trash, so a.txt must stay in
    // place.
    std::ofstream(Trash()) << "not a folder";

    EXPECT_EQ(Recycle("T:\\src", {"a.txt"}), 7);

    EXPECT_EQ(m_tmp.Read("src/a.txt"), "a");
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, "ファイルごみ箱削除に失敗");
    EXPECT_EQ(m_ui.Boxes()[0].text, "a.txt");
    EXPECT_EQ(m_ui.Boxes()[0].type, MB_ICONERROR);
}

}  // namespace
