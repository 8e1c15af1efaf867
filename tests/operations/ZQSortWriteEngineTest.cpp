// Writing a listing's order back into its directory. This kernel mounts no
// FAT volume, so the order written is read back on tmpfs under a letter
// declared FAT32: tmpfs lists a directory by when its entries were made
// (newest first on some kernels), which is exactly what the write-back
// controls. The test learns the direction first and skips without one.

#include "common/ZQFileTime.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQSortOption.h"
#include "filelist/ZQVFAT_Files.h"
#include "operations/ZQCommandThread.h"
#include "operations/ZQOperationBodies.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "workers/ZQDirectoryLocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

/// The names of a host folder in the order the file system lists them.
std::vector<std::string> DiskOrder(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    return names;
}

enum class Listing { kAsMade, kNewestFirst, kOther };

/// How the file system of `hostBase` lists entries made one after another.
Listing LearnListing(const std::string& hostBase)
{
    ZQTempTree probe({"1", "2", "3"}, hostBase);
    const std::vector<std::string> order = DiskOrder(probe.Root());
    if (order == std::vector<std::string>{"1", "2", "3"})
        return Listing::kAsMade;
    if (order == std::vector<std::string>{"3", "2", "1"})
        return Listing::kNewestFirst;
    return Listing::kOther;
}

// A slot name and the answers of the boxes, like the command that runs the body.
class ZQSortWriteEngineTest : public ::testing::Test {
protected:
    void TearDown() override { plat::ClearFaults(); }

    /// A slot holding a snapshot of `folder` sorted by `option`.
    ZQFileOperator& Snapshot(const std::string& folder, const ZQSortOption& option = {})
    {
        auto list = std::make_unique<ZQVFAT_Files>();
        EXPECT_TRUE(list->Read(folder)) << folder;
        list->Sort(option);
        m_slot = std::make_shared<ZQCommandThread>();
        m_slot->SetTitle("ソート書き込み");
        m_slot->SetSource(std::move(list));
        return *m_slot->GetSource();
    }
    int Write(ZQFileOperator& source) { return m_bodies.WriteSortOrderOfDirectory(source); }
    std::string Report() const { return m_slot->GetReport().GetText(); }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_ui.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    bool TempFolderLeft(const std::string& hostFolder) const
    {
        const std::vector<std::string> names = DiskOrder(hostFolder);
        return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("ZQY"); });
    }
    /// The order written, as the listing shows it: the disk order read the
    /// way the file system lists entries made one after another.
    std::vector<std::string> WrittenOrder(const std::string& hostFolder) const
    {
        std::vector<std::string> order = DiskOrder(hostFolder);
        if (m_listing == Listing::kNewestFirst)
            std::reverse(order.begin(), order.end());
        return order;
    }

    ZQScriptedUiService m_ui;
    ZQTempTree m_shm{std::initializer_list<std::string>{}, "/dev/shm"};
    ZQTempTree m_tmp;
    // F: keeps the order entries are made in; N: (ext4 or the like) does not.
    ZQScopedDrives m_drives{{{'F', m_shm.Root() + ":FAT32"}, {'N', m_tmp.Root()}}};
    Listing m_listing = LearnListing("/dev/shm");
    ZQOperationBodies m_bodies;
    std::shared_ptr<ZQCommandThread> m_slot;
};

TEST_F(ZQSortWriteEngineTest, RefusalsTouchNothing)
{
    struct Row {
        const char* label;
        const char* folder;
        const char* mask;
        bool stacked;
        int answer;
        int result;
        std::vector<std::string> boxes;
    };
    const Row rows[] = {
        {"another mask, No", "F:\\d", "*.txt", false, IDNO, 5,
         {"ファイルマスクが*.*以外の時は、\n正しく書き込めない事があります。\n続けてよろしいですか？"}},
        {"a sort stack, Cancel", "F:\\d", "*.*", true, IDCANCEL, 5,
         {"並べ換えスタック中のファイルを確定してもよろしいですか？"}},
        {"a volume that does not keep the order", "N:\\d", "*.*", false, IDOK, 7,
         {"このドライブは書き込んだ順に項目を並べないため、ソート書き込みはできません"}},
        {"the system directory", "C:\\usr\\bin", "*.*", false, IDOK, 7,
         {"システムディレクトリ内では、書き込みできません"}},
    };
    for (const char* name : {"d/b.txt", "d/a.txt", "d/c.txt"}) {
        m_shm.Add(name);
        m_tmp.Add(name);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ZQScriptedUiService ui;
        ui.QueueAnswer(row.answer);
        ZQFileOperator& source = Snapshot(row.folder);
        source.SetMask(row.mask);
        if (row.stacked)
            source.PushToStack(source.IndexOfName("a.txt"));
        const std::vector<std::string> before = DiskOrder(m_shm.Host("d"));

        EXPECT_EQ(Write(source), row.result);

        std::vector<std::string> texts;
        for (const auto& box : ui.Boxes())
            texts.push_back(box.text);
        EXPECT_EQ(texts, row.boxes);
        EXPECT_EQ(DiskOrder(m_shm.Host("d")), before);
        EXPECT_FALSE(TempFolderLeft(m_shm.Root()));
        EXPECT_FALSE(TempFolderLeft(m_tmp.Root()));
    }
}

TEST_F(ZQSortWriteEngineTest, WritesTheShownOrderWithTheStackLastAndKeepsSystemFilesTimesAndAttributes)
{
    if (m_listing == Listing::kOther)
        GTEST_SKIP() << "tmpfs here lists entries in no order of their making";
    for (const char* name : {"d/sys.bin", "d/a.txt", "d/e.txt", "d/c.txt", "d/ro.txt", "d/b.txt", "d/sub/x"})
        m_shm.Add(name);
    ASSERT_TRUE(plat::SetFileAttributes("F:\\d\\sys.bin", plat::FILE_ATTRIBUTE_SYSTEM));
    ZQFileTime created, written;
    created.SetLocal(2001, 2, 3, 4, 5, 6);
    written.SetLocal(2002, 3, 4, 5, 6, 8);
    ASSERT_TRUE(SetFileTimes("F:\\d\\ro.txt", &created, &written, &written));
    ASSERT_TRUE(plat::SetFileAttributes("F:\\d\\ro.txt", plat::FILE_ATTRIBUTE_READONLY));
    ZQSortOption descending;
    descending.SetReverse(true);
    ZQFileOperator& source = Snapshot("F:\\d", descending);
    // Shown: sys.bin sub ro.txt e.txt c.txt b.txt a.txt; c.txt and a.txt go onto the stack.
    source.PushToStack(source.IndexOfName("c.txt"));
    source.PushToStack(source.IndexOfName("a.txt"));
    // The system file stays where it was made: first.
    const std::vector<std::string> expected = {"sys.bin", "sub", "ro.txt", "e.txt", "b.txt", "c.txt", "a.txt"};
    m_ui.QueueAnswer(IDOK);

    EXPECT_EQ(Write(source), 4);

    EXPECT_EQ(WrittenOrder(m_shm.Host("d")), expected);
    EXPECT_EQ(source.GetStackCount(), 0);
    EXPECT_NE(Report().find("F:\\d\r\n"), std::string::npos);
    EXPECT_NE(Report().find("システム属性は並べ換えません...sys.bin\r\n"), std::string::npos);
    EXPECT_EQ(plat::GetFileAttributes("F:\\d\\ro.txt") & plat::FILE_ATTRIBUTE_READONLY, plat::FILE_ATTRIBUTE_READONLY);
    ZQFileTime creation, access, write;
    ASSERT_TRUE(GetFileTimes("F:\\d\\ro.txt", &creation, &access, &write));
    EXPECT_EQ(creation, created);
    EXPECT_EQ(write, written);
    EXPECT_EQ(DiskOrder(m_shm.Host("d/sub")), std::vector<std::string>{"x"});
    EXPECT_FALSE(TempFolderLeft(m_shm.Root()));
    EXPECT_EQ(m_slot->GetProgress(), 95);
}

TEST_F(ZQSortWriteEngineTest, AnEntryThatCannotMoveOutStaysAndTheRunGoesOn)
{
    for (const char* name : {"d/a.txt", "d/b.txt", "d/c.txt"})
        m_shm.Add(name);
    plat::InjectFault("MoveFile", plat::ERROR_SHARING_VIOLATION, "\\d\\b.txt", 1);

    EXPECT_EQ(Write(Snapshot("F:\\d")), 4);

    std::vector<std::string> names = DiskOrder(m_shm.Host("d"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_NE(Report().find("他で使用中...b.txt\r\n"), std::string::npos);
}

// Fails every move of one name once the entries are out, as a volume that
// turns read-only mid-way would.
class FailMovesBackOf final : public ZQUiService {
public:
    FailMovesBackOf(std::string name, std::shared_ptr<ZQCommandThread>& slot)
        : m_name(std::move(name)), m_slot(slot), m_previous(UiServiceHook().Install(this))
    {
    }
    ~FailMovesBackOf() override { UiServiceHook().Install(m_previous); }
    BoxAnswer MessageBox(const std::string&, const std::string&, unsigned int) override { return {IDOK, 0}; }
    int RunOnUIThread(const std::function<int()>& modal) override { return modal(); }
    bool Post(std::unique_ptr<ZQUiVisitor>) override { return false; }
    void RefreshCommandProgress() override
    {
        if (m_slot && m_slot->GetCurrentItem() == "並べ換え中")
            plat::InjectFault("MoveFile", plat::ERROR_ACCESS_DENIED, m_name);
    }
    void Beep(unsigned int) override {}
    void SetStatusText(const std::string&) override {}
    bool IsMainWindowBlocked() override { return false; }
    unsigned int GetAsyncKeys() override { return 0; }
    void ProcessPendingEvents() override {}

private:
    std::string m_name;
    std::shared_ptr<ZQCommandThread>& m_slot;
    ZQUiService* m_previous;
};

TEST_F(ZQSortWriteEngineTest, EntriesThatCannotComeBackAreNamedAndLeftInTheTemporaryFolder)
{
    for (const char* name : {"d/a.txt", "d/b.txt"})
        m_shm.Add(name, "kept");
    FailMovesBackOf failing("\\b.txt", m_slot);

    EXPECT_EQ(Write(Snapshot("F:\\d")), 7);

    EXPECT_EQ(DiskOrder(m_shm.Host("d")), std::vector<std::string>{"a.txt"});
    const std::string report = Report();
    const std::size_t at = report.find("元に戻せなかった項目は F:\\ZQY");
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_NE(report.find("戻せません...b.txt\r\n"), std::string::npos);
    const std::size_t end = report.find(" に残っています", at);
    const std::string temp = report.substr(at + std::string("元に戻せなかった項目は ").size(),
                                           end - at - std::string("元に戻せなかった項目は ").size());
    EXPECT_EQ(DiskOrder(plat::ToHost(temp)), std::vector<std::string>{"b.txt"});
    std::ifstream kept(plat::ToHost(temp + "\\b.txt"));
    std::stringstream contents;
    contents << kept.rdbuf();
    EXPECT_EQ(contents.str(), "kept");
}

// The entry that cannot come back shows where the temporary folder was made.
TEST_F(ZQSortWriteEngineTest, TheTemporaryFolderGoesIntoTheDirectoryWhenTheRootRefusesIt)
{
    for (const char* name : {"d/a.txt", "d/b.txt"})
        m_shm.Add(name);
    plat::InjectFault("CreateDirectory", plat::ERROR_ACCESS_DENIED, "F:\\ZQY");
    FailMovesBackOf failing("\\b.txt", m_slot);

    EXPECT_EQ(Write(Snapshot("F:\\d")), 7);

    EXPECT_NE(Report().find("元に戻せなかった項目は F:\\d\\ZQY"), std::string::npos) << Report();
    EXPECT_FALSE(TempFolderLeft(m_shm.Root()));
}

// A lock held on the drive by another command keeps the body waiting; a
// cancel ends the wait with nothing moved.
TEST_F(ZQSortWriteEngineTest, WaitingForTheLockCanBeCancelled)
{
    for (const char* name : {"d/a.txt", "d/b.txt"})
        m_shm.Add(name);
    ZQFileOperator& source = Snapshot("F:\\d");
    std::atomic<bool> locked{false};
    std::atomic<bool> done{false};
    std::thread holder([&] {
        ZQDirectoryLocks::Instance().Acquire(ZQPath("F:\\"), ZQDirectoryLocks::kWrite);
        locked = true;
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ZQDirectoryLocks::Instance().ReleaseThread();
    });
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::thread canceller([&] {
        while (m_slot->GetState() != ZQCommandThread::kWaitingForLocks)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_slot->RequestCancel();
    });

    const int result = Write(source);
    canceller.join();
    done = true;
    holder.join();

    EXPECT_EQ(result, 5);
    EXPECT_FALSE(TempFolderLeft(m_shm.Root()));
    std::vector<std::string> names = DiskOrder(m_shm.Host("d"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
