// Command slots on real folders: making a directory and the send-to folder.

#include "operations/ZQCommandThread.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "workers/ZQSendToFolder.h"
#include "platform/VolumeApi.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/operations/ZQCommandThreadFixture.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Capabilities of an ordinary local folder, used as the source kind in most rows here.
constexpr std::uint32_t kLocal = ZQFileOperator::kLocalCapabilities;

class ZQCommandThreadFilesTest : public ZQCommandThreadFixture {
protected:
    // Waits first for the slot to go idle, then for its thread to return, so the next row does not
    // overlap the end of this one.
    void WaitDone(const std::shared_ptr<ZQCommandThread>& slot)
    {
        ASSERT_TRUE(WaitUntil([&] { return !slot->IsBusy(); }));
        ASSERT_TRUE(WaitForCommands());
    }

    /// The send-to folder as a host path, created.
    std::string SendToFolder()
    {
        // Converts the send-to folder to a host path and creates it with its parents;
        // create_directories does nothing if the folder already exists.
        const std::string host = plat::ToHost(ZQSendToFolder::GetFolder());
        fs::create_directories(host);
        return host;
    }

    // Declared before the tree and the drives, so it is constructed first and destroyed last.
    ZQPrivateHome home;
    // The trailing slash makes dst a directory; "b c.txt" has a space, so argument passing can be
    // checked.
    ZQTempTree tree{{"src/a.txt", "src/b c.txt", "dst/"}};
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    // Its shortcuts map answers shortcut reads, and its calls list receives the cursor moves that
    // MakeDirectory posts.
    ZQRecordingOperatorServices services;
};

// MakeDirectory accepts any name at the start and decides the outcome on its thread: relative
// names, .. included, create every level and move the cursor (state 4), while a leading-dot name
// or a name with a drive fails with a message box naming it (state 7).
TEST_F(ZQCommandThreadFilesTest, MakeDirectoryCreatesTheLevelsAndMovesTheCursor)
{
    struct Row {
        const char* name;
        int result;
        const char* created;
    } rows[] = {
        {"new\\sub", 4, "src/new/sub"},
        {"..\\beside", 4, "beside"},
        {".hidden", 7, nullptr},
        {"T:\\elsewhere", 7, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the calls and runs the previous row's posted work, so each row sees only its own
        // cursor call.
        services.calls.clear();
        ui.RunPosted();
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", kLocal));
        ASSERT_EQ(slot->StartMakeDirectory(row.name), ZQFileOperator::kDone) << "never refused at the start";
        WaitDone(slot);
        EXPECT_EQ(slot->GetState(), row.result);
        // Runs the cursor move the command posted, which puts it into services.calls.
        ui.RunPosted();
        if (row.created) {
            EXPECT_TRUE(fs::is_directory(tree.Host(row.created)));
            // The cursor call carries the source folder and the name as typed, e.g.
            // "MoveCursorTo(T:\src|..\beside)", not the resolved path.
            EXPECT_EQ(services.calls, std::vector<std::string>{std::string("MoveCursorTo(T:\\src|") + row.name + ")"});
        } else {
            EXPECT_EQ(ui.Boxes().back().caption, "ディレクトリ作成失敗");
            EXPECT_EQ(ui.Boxes().back().text, row.name);
            EXPECT_TRUE(services.calls.empty());
        }
    }
    // Neither refused .hidden was created, at the root or under src.
    EXPECT_FALSE(tree.Exists(".hidden"));
    EXPECT_FALSE(tree.Exists("src/.hidden"));
}

// Each row gives an archive or tray folder an operation it lacks; the start refuses at once with
// kFailed and one message box carrying the command's caption and the reason.
TEST_F(ZQCommandThreadFilesTest, WhatAnArchiveFolderCannotDoIsRefusedWithItsReason)
{
    using Op = ZQFileOperator;
    // A ZIP folder can only be copied or moved from.
    constexpr std::uint32_t kZip = Op::kCopyFrom | Op::kMoveFrom | Op::kArchive;
    // An LZH folder can also take files, delete and rename, but still counts as an archive.
    constexpr std::uint32_t kLzh = kZip | Op::kCopyInto | Op::kDelete | Op::kRename | Op::kRepackable;
    // A file tray can take files and delete them but is not an archive.
    constexpr std::uint32_t kTray = Op::kCopyFrom | Op::kCopyInto | Op::kMoveFrom | Op::kDelete | Op::kFileTray;
    struct Row {
        const char* what;
        std::uint32_t source;
        std::uint32_t destination;  // 0: none
        std::function<int(ZQCommandThread&)> start;
        const char* caption;
        const char* text;
    };
    const Row rows[] = {
        {"delete in a ZIP", kZip, 0, [](ZQCommandThread& s) { return s.StartDelete(); }, "削除",
         "この種類の書庫の中のファイルは削除できません"},
        {"rename in a ZIP", kZip, 0, [](ZQCommandThread& s) { return s.StartRename(); }, "名前変更",
         "この種類の書庫の中のファイルは名前を変更できません"},
        {"recycle in an LZH", kLzh, 0, [](ZQCommandThread& s) { return s.StartRecycle(); }, "ゴミ箱削除",
         "書庫の中のファイルはごみ箱へ削除できません"},
        {"copy into a ZIP", kLocal, kZip, [](ZQCommandThread& s) { return s.StartCopy(); }, "コピー",
         "この種類の書庫にはファイルを追加できません"},
        {"copy members onto a tray", kLzh, kTray, [](ZQCommandThread& s) { return s.StartCopy(); }, "コピー",
         "書庫の中のファイルはファイルトレイに登録できません"},
        {"move into an LZH", kLocal, kLzh, [](ZQCommandThread& s) { return s.StartMove(); }, "移動",
         "書庫の中へは移動できません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", row.source, {"a.txt"}));
        if (row.destination != 0)
            slot->SetDestination(Folder("T:\\dst", row.destination));
        const std::size_t boxes = ui.Boxes().size();
        EXPECT_EQ(row.start(*slot), ZQFileOperator::kFailed);
        ASSERT_EQ(ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(ui.Boxes().back().caption, row.caption);
        EXPECT_EQ(ui.Boxes().back().text, row.text);
        EXPECT_EQ(slot->GetState(), ZQCommandThread::kWaitingForCommand) << "nothing ran";
    }
}

// Only regular files are entries; the subfolder made below is left out.
TEST_F(ZQCommandThreadFilesTest, SendToEntriesAreTheFilesOfTheFolder)
{
    EXPECT_TRUE(ZQSendToFolder::ListEntries().empty()) << "a missing folder has none";
    const std::string folder = SendToFolder();
    fs::create_directories(folder + "/a folder");
    std::ofstream(folder + "/one.sh") << "#!/bin/sh\n";
    EXPECT_EQ(ZQSendToFolder::ListEntries(), std::vector<std::string>{"one.sh"});
}

TEST_F(ZQCommandThreadFilesTest, SendToProgramGetsTheTargetsAsHostPaths)
{
    const std::string folder = SendToFolder();
    const std::string out = tree.Host("args.txt");
    {
        std::ofstream script(folder + "/record");
        // Written aside and renamed, so the test never reads half of it.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".part'\n"
               << "mv '" << out << ".part' '" << out << "'\n";
    }
    // owner_all gives the script the execute permission it needs in order to run.
    fs::permissions(folder + "/record", fs::perms::owner_all);

    auto slot = NewSlot();
    auto source = Folder("T:\\src", kLocal, {"a.txt", "b c.txt"});
    source->MarkAll(false);
    slot->SetSource(std::move(source));
    // Index 1 is past the only entry.
    EXPECT_EQ(slot->StartSendTo(1), ZQFileOperator::kFailed) << "no such entry";
    EXPECT_EQ(slot->StartSendTo(0), 3) << "handed over, no thread";
    EXPECT_EQ(slot->GetState(), ZQCommandThread::kWaitingForCommand);
    // The script runs on its own, not in the slot, so the test polls for its output file.
    ASSERT_TRUE(WaitUntil([&] { return tree.Exists("args.txt"); }));
    // Each item arrives as one argument, as a host path, even "b c.txt" with its space.
    EXPECT_EQ(tree.Read("args.txt"), tree.Host("src/a.txt") + "\n" + tree.Host("src/b c.txt") + "\n");
}

TEST_F(ZQCommandThreadFilesTest, SendToTakesTheEntryTheMenuShowed)
{
    // The menu showed only "second"; "first" came into the folder later and
    // now lists before it.
    const std::string folder = SendToFolder();
    for (const char* name : {"first", "second"}) {
        std::ofstream(folder + "/" + name) << "#!/bin/sh\ntouch '" << tree.Host(name) << "'\n";
        fs::permissions(folder + "/" + name, fs::perms::owner_all);
    }
    // Pins the list the menu showed, so index 0 means "second" although "first" now sorts ahead of
    // it.
    ZQSendToFolder::KeepShown({"second"});
    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal, {"a.txt"}));
    const int result = slot->StartSendTo(0);
    EXPECT_EQ(slot->StartSendTo(1), ZQFileOperator::kFailed) << "the menu showed one entry";
    // Cleared again so that later starts see the folder's live listing.
    ZQSendToFolder::KeepShown({});
    EXPECT_EQ(result, 3);
    ASSERT_TRUE(WaitUntil([&] { return tree.Exists("second"); }));
    EXPECT_FALSE(tree.Exists("first"));
}

TEST_F(ZQCommandThreadFilesTest, SendToAnEntryThatCannotRunFails)
{
    const std::string folder = SendToFolder();
    // A plain text file, written without execute permission, so the start itself fails.
    std::ofstream(folder + "/notes.txt") << "not a program\n";
    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal, {"a.txt"}));
    EXPECT_EQ(slot->StartSendTo(0), ZQFileOperator::kFailed);
}

// A .lnk entry that points at a folder sends the targets there: they are moved when that folder is
// on the same drive letter, copied when it is on another, and the start fails when the shortcut
// cannot be resolved.
TEST_F(ZQCommandThreadFilesTest, SendToAFolderShortcutCopiesOrMoves)
{
    // U: maps onto dst, so the second shortcut names the same directory under another letter and
    // must still copy.
    ZQScopedDrives twoDrives{{{'T', tree.Root()}, {'U', tree.Host("dst")}}};
    const std::string folder = SendToFolder();
    std::ofstream(folder + "/same.lnk") << "";
    // Shortcut reads are answered from this map, keyed by the entry's path in program form.
    services.shortcuts[plat::FromHost(folder + "/same.lnk")] = "T:\\dst";
    // A factory instance must exist for this test; at the end it is shut down and allowed again,
    // so other tests can make their own.
    ZQFolderFactory::AllowNewInstance();
    ASSERT_NE(ZQFolderFactory::GetInstance(), nullptr);

    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal, {"a.txt"}));
    ASSERT_EQ(slot->StartSendTo(0), ZQFileOperator::kDone);
    WaitDone(slot);
    EXPECT_EQ(slot->GetName(), "送る");
    EXPECT_EQ(OperationCalls(), std::vector<std::string>{"MoveTargets T:\\dst"}) << "the same drive: moved";

    // Clears the fake folders' log, so the second case sees only its own call.
    log->calls.clear();
    services.shortcuts[plat::FromHost(folder + "/same.lnk")] = "U:\\";
    slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal, {"a.txt"}));
    ASSERT_EQ(slot->StartSendTo(0), ZQFileOperator::kDone);
    WaitDone(slot);
    EXPECT_EQ(OperationCalls(), std::vector<std::string>{"CopyTargets U:\\"}) << "another drive: copied";

    services.shortcuts.clear();
    slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal, {"a.txt"}));
    EXPECT_EQ(slot->StartSendTo(0), ZQFileOperator::kFailed) << "a shortcut that cannot be read";
    ZQFolderFactory::Shutdown();
    ZQFolderFactory::AllowNewInstance();
}

}  // namespace
