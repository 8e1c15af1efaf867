#include "filelist/virtual/ZQFileTray.h"

#include "common/ZQWinConstants.h"
#include "common/text/ZQCodec.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQTrayIconReaer.h"
#include "filelist/render/ZQRenderFileTray.h"
#include "filelist/virtual/ZQTrayFile.h"
#include "filelist/virtual/ZQTrayItem.h"
#include "platform/LastError.h"
#include "tests/filelist/ZQRecordingOperatorBodies.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class ZQFileTrayTest : public ::testing::Test {
protected:
    ~ZQFileTrayTest() override { plat::ClearFaults(); }

    /// A tray of the file `name` holding `text`, read as the folder
    /// factory and the path changer read it.
    std::unique_ptr<ZQFileTray> ReadTray(const std::string& text, const std::string& name = "t.ftr")
    {
        m_tree.Add(name, text);
        auto tray = std::make_unique<ZQFileTray>();
        tray->SetTrayPath("T:\\" + name);
        tray->SetPath("T:\\" + name);
        tray->SetRealPath("T:\\" + name);
        EXPECT_TRUE(tray->Open());
        EXPECT_TRUE(tray->Reread());
        return tray;
    }

    /// Marks the entry named `name`.
    static void Mark(ZQFileTray& tray, const std::string& name)
    {
        ZQFileItem* item = tray.FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        tray.MarkItem(*item);
    }

    ZQScriptedUiService m_ui;
    ZQTempTree m_tree{"a.txt", "b.txt", "dir/", "Mixed.txt"};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQFileTrayTest, ReadsTheLinesThatNameWhatExistsAndSavesThemBack)
{
    m_tree.Add("b.txt", "12345");
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt //note\r\n"
                                                      "T:\\dir\r\n"
                                                      "t:\r\n"
                                                      "T:\\missing.txt\r\n"
                                                      "a.txt\r\n"
                                                      "T:\\*.txt\r\n"
                                                      "T:\\mixed.txt\r\n"
                                                      "T:\\b.txt //second\r\n"
                                                      "\r\n"
                                                      "T:\\Mixed.txt\r\n");
    // Relative lines, wildcards, another case and what an empty line hides
    // are not listed; a drive root is taken without looking.
    EXPECT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\a.txt", "T:\\dir", "T:", "T:\\b.txt"}));
    EXPECT_EQ(tray->FindItem("T:\\a.txt")->GetComment(), "note");
    EXPECT_TRUE(tray->FindItem("T:\\dir")->IsDirectory());
    EXPECT_TRUE(tray->FindItem("T:")->IsDirectory());
    EXPECT_EQ(tray->FindItem("T:\\b.txt")->GetSize(), 5u);
    EXPECT_EQ(tray->GetRealPath().GetText(), "");
    EXPECT_TRUE(tray->IsRead());

    // Nothing changed: every line stays, also those not listed.
    const std::string before = m_tree.Read("t.ftr");
    ASSERT_TRUE(tray->Save());
    EXPECT_EQ(m_tree.Read("t.ftr"), before);
}

TEST_F(ZQFileTrayTest, AnUnreadableTrayLeavesTheListAsItWas)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\n");
    plat::InjectFault("CreateFile", plat::ERROR_SHARING_VIOLATION, "t.ftr");
    EXPECT_FALSE(tray->Reread());
    EXPECT_EQ(tray->GetCount(), 2);
    plat::ClearFaults();
    std::filesystem::remove(m_tree.Host("t.ftr"));
    EXPECT_FALSE(tray->Reread());
    EXPECT_EQ(tray->GetCount(), 2);
}

TEST_F(ZQFileTrayTest, KindCursorPathAndClones)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\n");
    EXPECT_EQ(tray->GetCapabilities(), 0x6787u);
    EXPECT_EQ(typeid(*tray->NewRenderer()), typeid(ZQRenderFileTray));
    EXPECT_EQ(typeid(*tray->NewIconReader()), typeid(ZQTrayIconReaer));
    EXPECT_EQ(typeid(*tray->NewItem()), typeid(ZQTrayItem));
    EXPECT_EQ(tray->NewFile(), 0);
    EXPECT_EQ(tray->NewFileTray(), 0);

    EXPECT_EQ(tray->GetCursorPath().GetText(), "T:\\");
    tray->SetCursor(1);
    EXPECT_EQ(tray->GetCursorPath().GetText(), "T:\\a.txt");

    // Clones and snapshots hold the whole list and the tray path, so that a
    // command's save writes every entry.
    tray->SetCursor(0);
    for (const std::unique_ptr<ZQFileList>& copy : {tray->Clone(), std::unique_ptr<ZQFileList>(tray->SnapshotTargets())}) {
        const auto& clone = dynamic_cast<const ZQFileTray&>(*copy);
        EXPECT_EQ(clone.GetTrayPath().GetText(), "T:\\t.ftr");
        EXPECT_EQ(ItemNames(clone), ItemNames(*tray));
    }
}

TEST_F(ZQFileTrayTest, AddedPathsAndCopiedItemsBecomeEntriesAndSave)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt //keep\r\n");
    // Paths that do not exist are passed over.
    EXPECT_EQ(tray->DropFiles({"T:\\b.txt", "T:\\gone.txt"}, ZQFileOperator::kDropEffectCopy), ZQFileOperator::kDone);
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a.txt //keep\r\nT:\\b.txt\r\n");

    // Copying from a folder adds names, not files; a tray source brings
    // its comments along, a folder's items never carry one.
    ZQNTFS_Files folder;
    folder.SetRealPath("T:\\dir");
    AddTestItem(folder, "x.txt").SetComment("not a tray comment");
    AddTestItem(folder, "y.txt");
    folder.MarkAll(true);
    EXPECT_EQ(tray->CopyInto(folder), ZQFileOperator::kDone);
    const std::unique_ptr<ZQFileTray> other = ReadTray("T:\\Mixed.txt //from the other tray\r\n", "o.ftr");
    other->SetCursor(1);
    EXPECT_EQ(tray->CopyInto(*other), ZQFileOperator::kDone);
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a.txt //keep\r\nT:\\b.txt\r\nT:\\dir\\x.txt\r\nT:\\dir\\y.txt\r\n"
                                    "T:\\Mixed.txt //from the other tray\r\n");
    EXPECT_EQ(tray->GetMarkCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_tree.Host("x.txt")));
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQFileTrayTest, NamesTheFileCannotHoldAreRefusedAndSaid)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\n");
    ZQNTFS_Files folder;
    folder.SetRealPath("T:\\dir");
    AddTestItem(folder, "evil\nT:\\b.txt");
    AddTestItem(folder, "fine.txt");
    folder.MarkAll(true);
    EXPECT_EQ(tray->CopyInto(folder), ZQFileOperator::kDone);
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a.txt\r\nT:\\dir\\fine.txt\r\n");
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, "ファイルトレイ");
    EXPECT_NE(m_ui.Boxes()[0].text.find("evil"), std::string::npos);
}

TEST_F(ZQFileTrayTest, SavingKeepsTheFirstEntryOfATrayWithoutParentAndTheSortStack)
{
    // A tray that was never read has no "..": its first entry is written too.
    ZQFileTray fresh;
    fresh.SetTrayPath("T:\\new.ftr");
    ASSERT_TRUE(fresh.AddPaths({"T:\\a.txt", "T:\\b.txt"}));
    EXPECT_EQ(m_tree.Read("new.ftr"), "T:\\a.txt\r\nT:\\b.txt\r\n");

    // Entries set aside on the sort stack are written after the others
    // whenever something else saves the tray.
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\nT:\\b.txt\r\nT:\\dir\r\n");
    ASSERT_TRUE(tray->PushToStack(1));
    ASSERT_TRUE(tray->AddPaths({"T:\\Mixed.txt"}));
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\b.txt\r\nT:\\dir\r\nT:\\Mixed.txt\r\nT:\\a.txt\r\n");
}

TEST_F(ZQFileTrayTest, SortWriteAsksBeforeLettingStackedEntriesGo)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\nT:\\b.txt\r\n");
    ASSERT_TRUE(tray->PushToStack(1));
    m_ui.QueueAnswer(IDCANCEL);
    EXPECT_EQ(tray->WriteSortOrder(), ZQFileOperator::kCancelled);
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\a.txt\r\nT:\\b.txt\r\n");

    m_ui.QueueAnswer(IDOK);
    EXPECT_EQ(tray->WriteSortOrder(), ZQFileOperator::kDone);
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\b.txt\r\n");
    ASSERT_EQ(m_ui.Boxes().size(), 2u);
    EXPECT_EQ(m_ui.Boxes()[0].text, "並べ換えスタック中のファイルを破棄してもよろしいですか？");
    EXPECT_EQ(m_ui.Boxes()[0].caption, "ファイルトレイ");

    // Without stacked entries nothing is asked.
    EXPECT_EQ(tray->WriteSortOrder(), ZQFileOperator::kDone);
    EXPECT_EQ(m_ui.Boxes().size(), 2u);
}

TEST_F(ZQFileTrayTest, DeleteAsksWhetherToForgetTheNamesOrDeleteTheFiles)
{
    struct Row {
        const char* what;
        bool recycle;
        std::vector<int> answers;
        int result;
        std::vector<std::string> bodies;
        const char* trayAfter;
    };
    const Row rows[] = {
        {"yes forgets the names", false, {IDYES}, ZQFileOperator::kDone, {}, "T:\\b.txt\r\n"},
        {"no, then yes deletes", false, {IDNO, IDYES}, ZQFileOperator::kDone, {"DeleteMarked() on 1 targets"},
         "T:\\a.txt\r\nT:\\b.txt\r\n"},
        {"no, then no", false, {IDNO, IDNO}, ZQFileOperator::kCancelled, {}, "T:\\a.txt\r\nT:\\b.txt\r\n"},
        {"cancel", false, {IDCANCEL}, ZQFileOperator::kCancelled, {}, "T:\\a.txt\r\nT:\\b.txt\r\n"},
        {"recycle", true, {IDNO, IDYES}, ZQFileOperator::kDone, {"RecycleMarked() on 1 targets"},
         "T:\\a.txt\r\nT:\\b.txt\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQRecordingOperatorBodies bodies;
        const std::size_t before = m_ui.Boxes().size();
        const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\nT:\\b.txt\r\n");
        tray->SetCursor(1);
        for (int answer : row.answers)
            m_ui.QueueAnswer(answer);
        EXPECT_EQ(row.recycle ? tray->RecycleTargets() : tray->DeleteTargets(), row.result);
        EXPECT_EQ(bodies.calls, row.bodies);
        EXPECT_EQ(m_tree.Read("t.ftr"), row.trayAfter);
        EXPECT_TRUE(std::filesystem::exists(m_tree.Host("a.txt")));
        const std::vector<ZQScriptedUiService::ShownBox> boxes = m_ui.Boxes();
        ASSERT_EQ(boxes.size(), before + row.answers.size());
        EXPECT_EQ(boxes[before].text,
                  "ファイルトレイからファイル名だけを消しますか？\n\n（[いいえ]を選ぶと、実際のファイル削除の確認をします）");
        EXPECT_EQ(boxes[before].caption, row.recycle ? "ごみ箱削除" : "削除");
        EXPECT_EQ(boxes[before].type, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (row.answers.size() > 1) {
            EXPECT_EQ(boxes[before + 1].text, "T:\\a.txtを削除します");
        }
    }
}

// The search program appends to the tray while the user is asked whether
// to forget a name: the search's lines and the removal both stay. A sort
// write keeps what was appended after the tray was read, and drops only
// what the user let go.
TEST_F(ZQFileTrayTest, ASaveChangesTheTrayAsItIsNowAndKeepsWhatASearchAppended)
{
    m_tree.Add("found1.txt");
    m_tree.Add("found2.txt");
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\nT:\\b.txt //note\r\nT:\\gone.txt\r\n");
    tray->SetCursor(1);
    const std::unique_ptr<ZQFileOperator> command = tray->SnapshotTargets();
    ASSERT_TRUE(ZQTrayFile::Append(ZQPath("T:\\t.ftr"), {{"T:\\found1.txt", ""}, {"T:\\found2.txt", ""}}));
    m_ui.QueueAnswer(IDYES);
    EXPECT_EQ(command->DeleteTargets(), ZQFileOperator::kDone);
    EXPECT_EQ(m_tree.Read("t.ftr"),
              "T:\\b.txt //note\r\nT:\\gone.txt\r\nT:\\found1.txt\r\nT:\\found2.txt\r\n");

    ASSERT_TRUE(ZQTrayFile::Append(ZQPath("T:\\t.ftr"), {{"T:\\dir", ""}}));
    ASSERT_TRUE(tray->Reread());
    ASSERT_TRUE(ZQTrayFile::Append(ZQPath("T:\\t.ftr"), {{"T:\\Mixed.txt", ""}}));
    ASSERT_TRUE(tray->PushToStack(1));
    m_ui.QueueAnswer(IDOK);
    EXPECT_EQ(tray->WriteSortOrder(), ZQFileOperator::kDone);
    EXPECT_EQ(m_tree.Read("t.ftr"),
              "T:\\gone.txt\r\nT:\\found1.txt\r\nT:\\found2.txt\r\nT:\\dir\r\nT:\\Mixed.txt\r\n");
}

TEST_F(ZQFileTrayTest, RemovingNeverTakesTheParentEntryAndKeepsStackedOnes)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\nT:\\b.txt\r\nT:\\dir\r\nT:\\Mixed.txt\r\n");
    ASSERT_TRUE(tray->PushToStack(4));
    Mark(*tray, "T:\\a.txt");
    Mark(*tray, "T:\\b.txt");
    // The parent entry cannot be marked, nor be a target on the cursor.
    tray->MarkItem(*tray->ItemAt(0));
    ASSERT_TRUE(tray->RemoveTargets());
    EXPECT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\dir", "T:\\Mixed.txt"}));
    EXPECT_EQ(tray->GetStackCount(), 1);
    EXPECT_EQ(tray->GetMarkCount(), 0);
    tray->ClearMarks();
    tray->SetCursor(0);
    ASSERT_TRUE(tray->RemoveTargets());
    EXPECT_EQ(tray->GetCount(), 3);
}

TEST_F(ZQFileTrayTest, ExecutesOnlyExecutableFilesInTheirOwnFolder)
{
    m_tree.Add("bin/run me.sh", "#!/bin/sh\n");
    std::filesystem::permissions(m_tree.Host("bin/run me.sh"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\nT:\\bin\r\nT:\\bin\\run me.sh\r\n");
    std::vector<std::pair<std::string, std::string>> started;
    EXPECT_TRUE(tray->ExecuteEntries([&](const ZQPath& program, const ZQPath& directory) {
        started.emplace_back(program.GetText(), directory.GetText());
        return true;
    }));
    EXPECT_EQ(started, (std::vector<std::pair<std::string, std::string>>{{"T:\\bin\\run me.sh", "T:\\bin"}}));
}

// A tray is the user's list: each line names what its path names, "." and
// ".." applied, and removing a name removes that line and nothing else.
// Lines naming what is not there, comments, what an empty line hides and
// lines in another encoding keep their bytes.
TEST_F(ZQFileTrayTest, RemovingANameRemovesItsLineAndKeepsEveryOtherByteForByte)
{
    m_tree.Add("plain.txt");
    m_tree.Add("arc.zip");
    m_tree.Add("dtest/in.txt");
    m_tree.Add("表/資料.txt");
    m_tree.Add("日本/utf8.txt");
    const std::string cp932 = ZQCodec::Encode(ZQCodec::Encoding::ShiftJis, "T:\\表\\資料.txt //古いメモ");
    const std::vector<std::string> lines = {
        "T:\\plain.txt\r\n",
        "T:\\arc.zip //note on arc\r\n",
        "T:\\dtest\\.\r\n",
        "T:\\dir\\sub\\..\r\n",
        "T:\\x\\..\\b.txt\r\n",
        "T:\\..\\a.txt\r\n",
        "Q:\\usbstick\\photos\\img001.jpg\r\n",
        "T:\\notyet.txt\r\n",
        "relative.txt\r\n",
        "//only a comment\r\n",
        cp932 + "\r\n",
        "T:\\日本\\utf8.txt\r\n",
        std::string("T:\\a.txt\0evil\r\n", 15),
        "\r\n",
        "T:\\arc2.zip\r\n",
    };
    std::string original;
    for (const std::string& line : lines)
        original += line;
    struct Row {
        const char* name;   // the entry removed
        std::size_t line;   // the line that goes with it
    };
    const Row rows[] = {
        {"T:\\plain.txt", 0}, {"T:\\arc.zip", 1},       {"T:\\dtest", 2},          {"T:\\dir", 3},
        {"T:\\b.txt", 4},     {"T:\\表\\資料.txt", 10}, {"T:\\日本\\utf8.txt", 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<ZQFileTray> tray = ReadTray(original);
        EXPECT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\plain.txt", "T:\\arc.zip", "T:\\dtest",
                                                              "T:\\dir", "T:\\b.txt", "T:\\表\\資料.txt",
                                                              "T:\\日本\\utf8.txt"}));
        EXPECT_TRUE(tray->FindItem("T:\\dtest")->IsDirectory());
        tray->SetCursor(tray->IndexOfName(row.name));
        m_ui.QueueAnswer(IDYES);
        EXPECT_EQ(tray->DeleteTargets(), ZQFileOperator::kDone);
        std::string expected;
        for (std::size_t line = 0; line < lines.size(); ++line)
            expected += line == row.line ? "" : lines[line];
        EXPECT_EQ(m_tree.Read("t.ftr"), expected);
    }
    // A tray of one line in CP932 lists it, and removing it leaves the
    // file as the other lines had it.
    const std::unique_ptr<ZQFileTray> tray = ReadTray(cp932 + "\r\nT:\\notyet.txt\r\n");
    ASSERT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\表\\資料.txt"}));
    tray->SetCursor(1);
    ASSERT_TRUE(tray->RemoveTargets());
    ASSERT_TRUE(tray->Save());
    EXPECT_EQ(m_tree.Read("t.ftr"), "T:\\notyet.txt\r\n");
}

// A search appends to the tray while the pane shows it and takes in what
// it can (an update); a name removed then goes, and every line the search
// wrote is there once.
TEST_F(ZQFileTrayTest, ARemovalDuringASearchsAppendsKeepsEachLineOnce)
{
    std::vector<ZQTrayLine> found;
    for (int file = 0; file < 300; ++file) {
        const std::string name = "hit" + std::to_string(file) + ".txt";
        m_tree.Add("found/" + name);
        found.push_back({"T:\\found\\" + name, ""});
    }
    const ZQPath path("T:\\t.ftr");
    const std::unique_ptr<ZQFileTray> tray = ReadTray("");
    ASSERT_TRUE(ZQTrayFile::Append(path, {found.begin(), found.begin() + 100}));
    ASSERT_TRUE(tray->Update());
    ASSERT_EQ(tray->GetCount(), 101);
    ASSERT_TRUE(ZQTrayFile::Append(path, {found.begin() + 100, found.end()}));

    const std::unique_ptr<ZQFileOperator> command = tray->SnapshotTargets();
    command->SetCursor(command->IndexOfName("T:\\found\\hit7.txt"));
    m_ui.QueueAnswer(IDYES);
    ASSERT_EQ(command->DeleteTargets(), ZQFileOperator::kDone);

    std::vector<ZQTrayLine> expected = found;
    expected.erase(expected.begin() + 7);
    std::vector<ZQTrayLine> saved;
    ASSERT_TRUE(ZQTrayFile::Load(path, saved));
    EXPECT_EQ(saved, expected);
}

// A pipe in a tray's place is refused at once instead of being waited on,
// and a tray too large to list is refused with its size named; the list
// shown stays.
TEST_F(ZQFileTrayTest, APipeOrAHugeTrayIsRefusedAndSaysWhy)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\n");
    std::filesystem::remove(m_tree.Host("t.ftr"));
    ASSERT_EQ(::mkfifo(m_tree.Host("t.ftr").c_str(), 0600), 0);
    EXPECT_FALSE(tray->Reread());
    EXPECT_EQ(tray->GetReadFailure(), "ファイルトレイ「T:\\t.ftr」は通常のファイルではないため、開けません");
    EXPECT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\a.txt"}));

    std::filesystem::remove(m_tree.Host("t.ftr"));
    {
        std::ofstream create(m_tree.Host("t.ftr"));
    }
    std::filesystem::resize_file(m_tree.Host("t.ftr"), std::uint64_t{1} << 30);
    EXPECT_FALSE(tray->Reread());
    EXPECT_NE(tray->GetReadFailure().find("1,073,741,824バイト"), std::string::npos) << tray->GetReadFailure();
    EXPECT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\a.txt"}));
}

// A read told to stop stops between two lines and leaves the list as it was.
TEST_F(ZQFileTrayTest, ACancelledReadLeavesTheList)
{
    const std::unique_ptr<ZQFileTray> tray = ReadTray("T:\\a.txt\r\n");
    std::string many;
    for (int line = 0; line < 10000; ++line)
        many += "T:\\b.txt\r\n";
    m_tree.Add("t.ftr", many);
    std::vector<std::uint64_t> reports;
    tray->SetReadProgress([&](std::uint64_t done, std::uint64_t total) {
        reports.push_back(done);
        EXPECT_EQ(total, 10000u);
        return reports.size() < 2;
    });
    EXPECT_FALSE(tray->Reread());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_GT(reports[1], 0u);
    EXPECT_LT(reports[1], 10000u);
    EXPECT_EQ(tray->GetReadFailure(), "");
    EXPECT_EQ(ItemNames(*tray), (std::vector<std::string>{"..", "T:\\a.txt"}));
}

}  // namespace
