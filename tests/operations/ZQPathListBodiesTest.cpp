// Pasted and dropped paths copied or moved into a folder, and shortcuts
// made to them, on a command slot's snapshot.

#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQCreateShortcuts.h"

#include "common/ZQWinConstants.h"
#include "shell/ZQShellLink.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/support/ZQScopedMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr plat::DWORD kCopy = ZQFileOperator::kDropEffectCopy;
constexpr plat::DWORD kMove = ZQFileOperator::kDropEffectMove;
const char kDirectoryCaption[] = "ディレクトリ操作の確認";

class ZQPathListBodiesTest : public ZQEngineFixture {
protected:
    /// The bodies run for the slot of a snapshot of `T:\dst`.
    int Transfer(plat::DWORD effect, const std::vector<std::string>& paths, const std::string& destination = "T:\\dst")
    {
        return CopyMovePathList(destination, effect, paths, Snapshot("T:\\dst", {}));
    }

    int DirectoryQuestions() const
    {
        int count = 0;
        for (const auto& box : m_ui.Boxes())
            count += box.caption == kDirectoryCaption ? 1 : 0;
        return count;
    }
};

TEST_F(ZQPathListBodiesTest, PastedFilesAreCopiedWithALineEach)
{
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("src/日本 語.txt", "nihongo");
    m_tmp.Add("dst/");
    EXPECT_EQ(Transfer(kCopy, {"T:\\src\\a.txt", m_tmp.Host("src/日本 語.txt")}), 4);
    EXPECT_EQ(Report(), "T:\\src\\a.txt...コピー\r\nT:\\src\\日本 語.txt...コピー\r\n");
    EXPECT_EQ(m_tmp.Read("dst/a.txt"), "alpha");
    EXPECT_EQ(m_tmp.Read("dst/日本 語.txt"), "nihongo");
    EXPECT_TRUE(m_tmp.Exists("src/a.txt"));
    EXPECT_EQ(Transfer(kCopy, {}), 7);
    EXPECT_EQ(Transfer(0, {"T:\\src\\a.txt"}), 7);
}

// Moved into its own folder, nothing moves: the command says so and is
// not done.
TEST_F(ZQPathListBodiesTest, IntoItsOwnFolderACopyGoesBesideItAndAMoveStays)
{
    m_tmp.Add("dst/a.txt", "alpha");
    m_tmp.Add("dst/a(2).txt", "taken");
    EXPECT_EQ(Transfer(kCopy, {"T:\\dst\\a.txt"}), 4);
    EXPECT_EQ(m_tmp.Read("dst/a(3).txt"), "alpha");
    const int moved = Transfer(kMove, {"T:\\dst\\a.txt"});
    m_slot->SetState(moved);
    EXPECT_EQ(moved, 7);
    EXPECT_EQ(Report(), "T:\\dst\\a.txt...移動元・先が同じ場所です\r\n"
                        "\r\n1 個の項目を処理できませんでした\r\n異常終了しました");
    EXPECT_EQ(m_tmp.Read("dst/a.txt"), "alpha");
    EXPECT_TRUE(m_questions.FileQuestions().empty());
}

TEST_F(ZQPathListBodiesTest, MovedFilesLeaveButNotThoseOfTheSystem)
{
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("src/sys.txt", "system");
    m_tmp.Add("dst/");
    ASSERT_TRUE(plat::SetFileAttributes("T:\\src\\sys.txt", plat::FILE_ATTRIBUTE_SYSTEM));
    // The refused file counts: the command does not end as done.
    EXPECT_EQ(Transfer(kMove | kCopy, {"T:\\src\\a.txt", "T:\\src\\sys.txt"}), 7);
    EXPECT_FALSE(m_tmp.Exists("src/a.txt"));
    EXPECT_EQ(m_tmp.Read("dst/a.txt"), "alpha");
    EXPECT_TRUE(m_tmp.Exists("src/sys.txt"));
    EXPECT_FALSE(m_tmp.Exists("dst/sys.txt"));
    EXPECT_NE(Report().find("システム属性のため移動しません:T:\\src\\sys.txt\r\n"), std::string::npos);
}

// Mounts a volume: run by the part of the suite that runs as root.
class ZQPathListBodiesMountTest : public ZQPathListBodiesTest {};

// A moved file chosen to overwrite another takes its place; when it cannot
// arrive (here the destination volume is full), the old file stays as it
// was and so does the moved one.
TEST_F(ZQPathListBodiesMountTest, AMoveThatOverwritesKeepsTheOldFileUntilTheNewOneArrived)
{
    struct Row {
        const char* what;
        const char* destination;
        std::size_t size;
        bool readOnly;
        bool arrives;
    };
    const Row rows[] = {
        {"on one volume", "dst", 10, false, true},
        {"on one volume, over a read-only file", "dst", 10, true, true},
        {"to another volume", "small", 10, false, true},
        {"to a volume too full for it", "small", std::size_t{3} << 20, false, false},
    };
    m_tmp.Add("dst/");
    m_tmp.Add("small/");
    const ZQScopedMount small(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("small"), "size=1m");
    if (!small.Mounted())
        GTEST_SKIP() << small.Error();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = row.destination;
        const std::string moved(row.size, 'n');
        m_tmp.Add("src/a.bin", moved);
        m_tmp.Add(folder + "/a.bin", "old");
        if (row.readOnly) {
            ASSERT_TRUE(plat::SetFileAttributes("T:\\" + folder + "\\a.bin", plat::FILE_ATTRIBUTE_READONLY));
        }
        m_questions.QueueFile(ZQScriptedNameClash::Choice(1));

        EXPECT_EQ(Transfer(kMove, {"T:\\src\\a.bin"}, "T:\\" + folder), row.arrives ? 4 : 7) << Report();
        EXPECT_EQ(m_tmp.Read(folder + "/a.bin"), row.arrives ? moved : "old");
        EXPECT_EQ(m_tmp.Exists("src/a.bin"), !row.arrives);
        EXPECT_EQ(Names(m_tmp.Host(folder)), std::vector<std::string>{"a.bin"});
        fs::remove_all(m_tmp.Host("src"));
        fs::remove(m_tmp.Host(folder + "/a.bin"));
    }
}

TEST_F(ZQPathListBodiesTest, AnswersGivenWithShiftHoldForTheOtherDirectories)
{
    struct Row {
        const char* what;
        int answer;
        bool copied;
    };
    const Row rows[] = {{"Yes with Shift", IDYES, true}, {"No with Shift", IDNO, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQScriptedUiService ui;
        ZQTempTree tree({"src/one/", "src/one/1.txt", "src/two/", "src/two/2.txt", "dst/"});
        ZQScopedDrives drive({{'V', tree.Root()}});
        ui.QueueAnswer(row.answer, MK_SHIFT);
        EXPECT_EQ(CopyMovePathList("V:\\dst", kCopy, {"V:\\src\\one", "V:\\src\\two"}, Snapshot("V:\\dst", {})), 4);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].caption, kDirectoryCaption);
        EXPECT_EQ(ui.Boxes()[0].text, "\"V:\\src\"のサブディレクトリ\"one\"を、\n\"V:\\dst\"に、コピーしますか？\n\n"
                                      "（[Shift]＋ボタンで、他のディレクトリも同様に処理）");
        EXPECT_EQ(tree.Exists("dst/one/1.txt"), row.copied);
        EXPECT_EQ(tree.Exists("dst/two/2.txt"), row.copied);
    }
}

TEST_F(ZQPathListBodiesTest, WithoutShiftEachDirectoryIsAskedAndCancelStops)
{
    m_tmp.Add("src/one/1.txt");
    m_tmp.Add("src/two/2.txt");
    m_tmp.Add("dst/");
    m_ui.QueueAnswer(IDNO);
    m_ui.QueueAnswer(IDCANCEL);
    EXPECT_EQ(Transfer(kMove, {"T:\\src\\one", "T:\\src\\two"}), 5);
    EXPECT_EQ(DirectoryQuestions(), 2);
    EXPECT_TRUE(m_tmp.Exists("src/one/1.txt"));
    EXPECT_TRUE(m_tmp.Exists("src/two/2.txt"));
    EXPECT_EQ(Report(), "T:\\src\\one...スキップ\r\nT:\\src\\two...");
}

TEST_F(ZQPathListBodiesTest, ADirectoryOfTheSameNameIsDeletedFirstWhenChosen)
{
    m_tmp.Add("src/d/new.txt", "new");
    m_tmp.Add("dst/d/old.txt", "old");
    m_ui.QueueAnswer(IDYES);
    m_questions.QueueDir(ZQScriptedNameClash::Choice(1));
    EXPECT_EQ(Transfer(kCopy, {"T:\\src\\d"}), 4);
    EXPECT_FALSE(m_tmp.Exists("dst/d/old.txt"));
    EXPECT_EQ(m_tmp.Read("dst/d/new.txt"), "new");
    EXPECT_EQ(Report(), "T:\\src\\d...削除してから処理コピー\r\n");
}

TEST_F(ZQPathListBodiesTest, ADirectoryHoldingTheSourceIsNeverDeletedForIt)
{
    // Pasting T:\x\x into T:\ meets T:\x, which holds the source itself.
    m_tmp.Add("x/x/keep.txt", "keep");
    m_ui.QueueAnswer(IDYES);
    m_questions.QueueDir(ZQScriptedNameClash::Choice(1));
    EXPECT_EQ(CopyMovePathList("T:\\", kCopy, {"T:\\x\\x"}, Snapshot("T:\\", {})), 4);
    EXPECT_EQ(m_tmp.Read("x/x/keep.txt"), "keep");
}

// Pasted or dropped into itself or below itself, a folder is refused as
// the copy and move commands refuse it: before any question, with a line
// that says why, nothing made or moved, and the command not done.
TEST_F(ZQPathListBodiesTest, AFolderIsNeverCopiedOrMovedIntoItselfOrBelowIt)
{
    m_tmp.Add("parent/child/");
    m_tmp.Add("parent/p.txt", "p");
    m_tmp.Add("other/o.txt", "o");
    ZQFileOperatorBodies* previous = FileOperatorBodiesHook().Install(&m_bodies);
    struct Row {
        const char* what;
        plat::DWORD effect;
        const char* destination;
        bool drop;
        const char* line;
    };
    const Row rows[] = {
        {"cut into its child", kMove, "T:\\parent\\child", false, "移動先が移動元の中にあるため移動できません"},
        {"copied into its child", kCopy, "T:\\parent\\child", false, "コピー先がコピー元の中にあるためコピーできません"},
        {"cut into itself", kMove, "T:\\parent", false, "移動先が移動元の中にあるため移動できません"},
        {"copied into itself", kCopy, "T:\\parent", false, "コピー先がコピー元の中にあるためコピーできません"},
        {"dropped into its child", kMove, "T:\\parent\\child", true, "移動先が移動元の中にあるため移動できません"},
        {"dropped as a copy into its child", kCopy, "T:\\parent\\child", true,
         "コピー先がコピー元の中にあるためコピーできません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQScriptedUiService ui;
        ui.QueueAnswer(IDYES);
        const std::vector<std::string> paths = {"T:\\parent", "T:\\other\\o.txt"};
        ZQFileOperator& folder = Snapshot(row.destination, {});
        const int result = row.drop ? folder.DropFiles(paths, row.effect)
                                    : CopyMovePathList(row.destination, row.effect, paths, folder);
        m_slot->SetState(result);

        EXPECT_EQ(result, 7);
        EXPECT_TRUE(ui.Boxes().empty()) << "nothing to ask about";
        EXPECT_EQ(Report(), std::string("T:\\parent...") + row.line + "\r\nT:\\other\\o.txt..." +
                                (row.effect == kMove ? "移動" : "コピー") +
                                "\r\n\r\n1 個の項目を処理できませんでした\r\n異常終了しました");
        // The other path is still worked through; the folder stays as it was.
        const std::string placed = std::string(row.destination) == "T:\\parent" ? "parent/o.txt" : "parent/child/o.txt";
        EXPECT_TRUE(m_tmp.Exists(placed));
        fs::remove(m_tmp.Host(placed));
        EXPECT_EQ(m_tmp.Names("parent"), (std::vector<std::string>{"child", "p.txt"}));
        EXPECT_TRUE(m_tmp.Names("parent/child").empty());
        m_tmp.Add("other/o.txt", "o");
    }
    FileOperatorBodiesHook().Install(previous);
}

// A pipe or a link to nothing pasted is passed over with a line that says
// what it is, and the rest of the list is still pasted.
TEST_F(ZQPathListBodiesTest, APipeOrALinkToNothingIsPassedOverAndSaysWhatItIs)
{
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("dst/");
    ASSERT_EQ(::mkfifo(m_tmp.Host("src/pipe").c_str(), 0600), 0);
    fs::create_symlink(m_tmp.Host("src/gone"), m_tmp.Host("src/dangling"));
    EXPECT_EQ(Transfer(kCopy, {"T:\\src\\pipe", "T:\\src\\dangling", "T:\\src\\a.txt"}), 7);
    EXPECT_EQ(Report(), "T:\\src\\pipe...名前付きパイプのためスキップ\r\n"
                        "T:\\src\\dangling...リンク先が存在しないためスキップ\r\n"
                        "T:\\src\\a.txt...コピー\r\n\r\n2 個の項目を処理できませんでした");
    EXPECT_EQ(m_tmp.Names("dst"), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(m_ui.Boxes().empty());
}

// What the walk of a pasted folder passed over stands on lines of its own,
// and so does the word that closes the folder's line after them; the
// entries passed over are counted.
TEST_F(ZQPathListBodiesTest, WhatAPastedFolderPassedOverStandsOnLinesOfItsOwn)
{
    struct Row {
        const char* what;
        plat::DWORD effect;
        const char* destination;
        const char* verb;
    };
    const Row rows[] = {
        {"copy", kCopy, "T:\\dst", "コピー"},
        {"move to another volume", kMove, "U:\\dst", "移動"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_tmp.Add("src/d/a.txt", "alpha");
        ASSERT_EQ(::mkfifo(m_tmp.Host("src/d/pipe").c_str(), 0600), 0);
        m_tmp.Add("src/b.txt", "bravo");
        m_tmp.Add("dst/");
        m_shm.Add("dst/");
        m_ui.QueueAnswer(IDYES);

        EXPECT_EQ(Transfer(row.effect, {"T:\\src\\d", "T:\\src\\b.txt"}, row.destination), 7);

        EXPECT_EQ(Report(), std::string("T:\\src\\d...") + row.verb +
                                "\r\n名前付きパイプのためスキップ:T:\\src\\d\\pipe\r\n失敗\r\n"
                                "T:\\src\\b.txt..." + row.verb + "\r\n"
                                "\r\n1 個の項目を処理できませんでした");
        ZQTempTree& to = row.destination[0] == 'U' ? m_shm : m_tmp;
        EXPECT_EQ(to.Read("dst/d/a.txt"), "alpha");
        EXPECT_EQ(to.Read("dst/b.txt"), "bravo") << "the next path goes too";
        EXPECT_TRUE(fs::is_fifo(m_tmp.Host("src/d/pipe")));
        fs::remove_all(m_tmp.Host("src"));
        fs::remove_all(m_tmp.Host("dst"));
        fs::remove_all(m_shm.Host("dst"));
    }
}

TEST_F(ZQPathListBodiesTest, FoldersWhoseNamesDifferInCaseAreTwoPlaces)
{
    m_tmp.Add("case/f.txt", "lower");
    m_tmp.Add("CASE/");
    m_tmp.Add("case/g.txt", "copied");
    EXPECT_EQ(CopyMovePathList("T:\\CASE", kMove, {"T:\\case\\f.txt"}, Snapshot("T:\\CASE", {})), 4);
    EXPECT_EQ(Report(), "T:\\case\\f.txt...移動\r\n");
    EXPECT_EQ(CopyMovePathList("T:\\CASE", kCopy, {"T:\\case\\g.txt"}, Snapshot("T:\\CASE", {})), 4);
    EXPECT_EQ(Report(), "T:\\case\\g.txt...コピー\r\n");
    EXPECT_FALSE(m_tmp.Exists("case/f.txt"));
    EXPECT_EQ(m_tmp.Read("CASE/f.txt"), "lower");
    EXPECT_EQ(m_tmp.Read("CASE/g.txt"), "copied");
    EXPECT_FALSE(m_tmp.Exists("CASE/g(2).txt")) << "a copy is made beside its source only in its own folder";
}

// Among the pasted paths a file cannot be read (as a file of mode 0000
// for a user without root rights) and a folder cannot be listed: the paste
// goes on past each, to another volume, copied or cut alike, and each has
// its line that says why and counts.
TEST_F(ZQPathListBodiesTest, APathThatCannotBeCopiedOrMovedIsReportedAndThePasteGoesOn)
{
    struct Row {
        plat::DWORD effect;
        const char* verb;
    };
    for (const Row& row : {Row{kCopy, "コピー"}, Row{kMove, "移動"}}) {
        SCOPED_TRACE(row.verb);
        m_tmp.Add("src/p1.txt", "one");
        m_tmp.Add("src/p2.txt", "two");
        m_tmp.Add("src/d/inside.txt", "inside");
        m_tmp.Add("src/p3.txt", "three");
        m_tmp.Add("dst/");
        m_shm.Add("dst/");
        for (const char* call : {"CopyFile", "MoveFile"})
            plat::InjectFault(call, plat::ERROR_ACCESS_DENIED, "p2.txt");
        plat::InjectFault("FindFirstFile", plat::ERROR_ACCESS_DENIED, "src\\d");
        m_ui.QueueAnswer(IDYES);

        const int result = Transfer(
            row.effect, {"T:\\src\\p1.txt", "T:\\src\\p2.txt", "T:\\src\\d", "T:\\src\\p3.txt"}, "U:\\dst");
        m_slot->SetState(result);
        plat::ClearFaults();

        const std::string verb = row.verb;
        const std::string denied = "失敗(アクセスが拒否されました。)";
        EXPECT_EQ(result, 7);
        EXPECT_EQ(Report(), "T:\\src\\p1.txt..." + verb + "\r\n"
                            "T:\\src\\p2.txt..." + verb + denied + "\r\n"
                            "T:\\src\\d..." + verb + denied + "\r\n"
                            "T:\\src\\p3.txt..." + verb + "\r\n"
                            "\r\n2 個の項目を処理できませんでした\r\n異常終了しました");
        EXPECT_EQ(m_shm.Names("dst"), (std::vector<std::string>{"p1.txt", "p3.txt"}));
        EXPECT_EQ(m_shm.Read("dst/p3.txt"), "three");
        const std::vector<std::string> left = row.effect == kMove
                                                  ? std::vector<std::string>{"d", "p2.txt"}
                                                  : std::vector<std::string>{"d", "p1.txt", "p2.txt", "p3.txt"};
        EXPECT_EQ(m_tmp.Names("src"), left);
        EXPECT_EQ(m_tmp.Read("src/d/inside.txt"), "inside");
        fs::remove_all(m_tmp.Host("src"));
        fs::remove_all(m_shm.Host("dst"));
    }
}

// A paste cancelled after a path failed still counts what failed, as C
// does, and ends cancelled: the paths after it are not touched.
TEST_F(ZQPathListBodiesTest, APasteCancelledAfterAFailureStillCountsIt)
{
    m_tmp.Add("src/p1.txt", "one");
    m_tmp.Add("src/p2.txt", "two");
    m_tmp.Add("src/p3.txt", "three");
    m_tmp.Add("dst/p2.txt", "old");
    plat::InjectFault("CopyFile", plat::ERROR_ACCESS_DENIED, "p1.txt");
    // The user cancels the paste while the clash of p2.txt is asked, and skips it.
    m_questions.QueueFile(ZQScriptedNameClash::Choice(3, 0, [this] { m_slot->RequestCancel(); }));

    const int result = Transfer(kCopy, {"T:\\src\\p1.txt", "T:\\src\\p2.txt", "T:\\src\\p3.txt"});

    EXPECT_EQ(result, 5);
    EXPECT_EQ(Report(), "T:\\src\\p1.txt...コピー失敗(アクセスが拒否されました。)\r\n"
                        "T:\\src\\p2.txt...スキップ\r\n"
                        "\r\n1 個の項目を処理できませんでした");
    EXPECT_EQ(m_tmp.Names("dst"), std::vector<std::string>{"p2.txt"});
    EXPECT_EQ(m_tmp.Read("dst/p2.txt"), "old");
}

// An overwrite of a read-only file that fails (refused, as in a folder of
// mode 0555, or on a volume too full for the new file) keeps the old file
// with its old contents and its read-only mode, and the line says why.
TEST_F(ZQPathListBodiesMountTest, AFailedOverwriteOfAReadOnlyFileKeepsItReadOnlyAndSaysWhy)
{
    m_tmp.Add("dst/");
    m_tmp.Add("small/");
    const ZQScopedMount small(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("small"), "size=1m");
    struct Row {
        const char* what;
        bool inject;
        plat::DWORD error;
    };
    const Row rows[] = {
        {"refused", true, plat::ERROR_ACCESS_DENIED},
        {"a full volume", false, plat::ERROR_DISK_FULL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.inject && !small.Mounted())
            continue;
        m_tmp.Add("src/r.txt", std::string(std::size_t{3} << 20, 'n'));
        m_tmp.Add("small/r.txt", "old");
        ASSERT_EQ(::chmod(m_tmp.Host("small/r.txt").c_str(), 0444), 0);
        if (row.inject)
            plat::InjectFault("CopyFile", row.error, "r.txt");
        m_questions.QueueFile(ZQScriptedNameClash::Choice(1));

        const int result = Transfer(kCopy, {"T:\\src\\r.txt"}, "T:\\small");
        plat::ClearFaults();

        EXPECT_EQ(result, 7);
        EXPECT_EQ(Report(), "T:\\src\\r.txt...無条件に上書き失敗(" + plat::FormatMessage(row.error) +
                                ")\r\n\r\n1 個の項目を処理できませんでした");
        EXPECT_EQ(m_tmp.Read("small/r.txt"), "old");
        struct stat st {};
        ASSERT_EQ(::stat(m_tmp.Host("small/r.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(m_tmp.Names("small"), std::vector<std::string>{"r.txt"}) << "no partial file";
        fs::remove(m_tmp.Host("small/r.txt"));
    }
}

// "Delete first" of a folder holding a file that cannot be deleted (in a
// folder of mode 0555, for a user without root rights), Ignore: the new
// files go beside what stayed, and the line says what stayed and counts.
TEST_F(ZQPathListBodiesTest, ADeleteFirstThatFailsIsReportedAndCounted)
{
    m_tmp.Add("src/Y/y.txt", "new");
    m_tmp.Add("dst/Y/old.txt", "old");
    m_tmp.Add("dst/Y/ro/locked.txt", "locked");
    plat::InjectFault("DeleteFile", plat::ERROR_ACCESS_DENIED, "locked.txt");
    m_ui.QueueAnswer(IDYES);
    m_ui.QueueAnswer(IDIGNORE);
    m_questions.QueueDir(ZQScriptedNameClash::Choice(1));

    const int result = Transfer(kCopy, {"T:\\src\\Y"});
    m_slot->SetState(result);

    EXPECT_EQ(result, 7);
    EXPECT_EQ(Report(), "T:\\src\\Y...削除してから処理"
                        "\r\n削除失敗(アクセスが拒否されました。):T:\\dst\\Y\\ro\\locked.txt"
                        "\r\nコピー\r\n"
                        "\r\n1 個の項目を処理できませんでした\r\n異常終了しました");
    EXPECT_EQ(m_tmp.Names("dst/Y"), (std::vector<std::string>{"ro", "y.txt"}));
    EXPECT_EQ(m_tmp.Read("dst/Y/ro/locked.txt"), "locked");
    EXPECT_EQ(m_tmp.Read("dst/Y/y.txt"), "new");
}

TEST_F(ZQPathListBodiesTest, ShortcutsAreNamedAfterTheirTargets)
{
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("src/b.lnk", "not read");
    m_tmp.Add("src/folder/");
    m_tmp.Add("dst/");
    ZQFileOperator& folder = Snapshot("T:\\dst", {});
    const std::vector<std::string> paths = {"T:\\src\\a.txt", "", "T:\\src\\b.lnk", "T:\\src\\folder", "T:\\src\\a.txt"};
    EXPECT_EQ(CreateShortcuts("T:\\dst", paths, folder), 4);
    struct Row {
        const char* link;
        const char* target;
        const char* directory;
    };
    const Row rows[] = {
        {"T:\\dst\\a.txt.lnk", "T:\\src\\a.txt", "T:\\src"},
        {"T:\\dst\\b.lnk", "T:\\src\\b.lnk", "T:\\src"},
        {"T:\\dst\\folder.lnk", "T:\\src\\folder", "T:\\src\\folder"},
        {"T:\\dst\\a.txt(2).lnk", "T:\\src\\a.txt", "T:\\src"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        ZQShellLink link;
        ASSERT_TRUE(link.Load(row.link));
        EXPECT_EQ(link.GetTarget().GetText(), row.target);
        EXPECT_EQ(link.GetWorkingDirectory().GetText(), row.directory);
        EXPECT_EQ(link.GetDescription(), std::string(row.target) + "へのショートカット");
    }
    EXPECT_EQ(CreateShortcuts("T:\\dst", {}, folder), 7);
}

TEST_F(ZQPathListBodiesTest, AShortcutThatCannotBeSavedSaysSo)
{
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("dst/");
    EXPECT_EQ(CreateShortcuts("T:\\missing", {"T:\\src\\a.txt"}, Snapshot("T:\\dst", {})), 7);
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, "ショートカットの作成に失敗しました");
}

}  // namespace
