/*
 * Drives the directory, file and settings watch threads against a temporary tree mapped to drive
 * T:, with a fake clock for their pauses and a KeptPosts hook that queues what they post to the
 * user interface. Tests keep step with the threads through the kernel. WaitUntilArmed polls /proc
 * until an inotify watch covers the folder, and WaitUntilTaken waits until that watch's queue is
 * empty. m_clock.WaitForSleeps waits until a thread has begun a pause, which only m_clock.Advance
 * ends. Post counts checked at those points show how many refreshes a burst of changes produced,
 * RunPosted runs them on the test thread, and real time only bounds the waits.
 */
#include "filelist/ZQConfigWatchDog.h"
#include "filelist/ZQDirWatchDog.h"
#include "filelist/ZQFileWatchDog.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQFakeClock.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using RealClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Appends rather than truncates, so every call is a write to the file and also creates it when
// absent.
void Write(const std::string& hostPath, const std::string& text = "x")
{
    std::ofstream(hostPath, std::ios::binary | std::ios::app) << text;
}

// Starts a watch thread made with new and stops it (waiting) at the end.
class RunningWatch {
public:
    // The reference is taken before Start, and both Stop and operator* go through it rather than
    // the raw pointer; a failed Start is reported but the object is still built.
    explicit RunningWatch(ZQWorkThread* thread) : m_ref(thread->GetSelfRef()) { EXPECT_TRUE(thread->Start()); }
    // Locals are destroyed before fixture members, so even a test that leaves early at a failed
    // ASSERT waits for its thread before the hook, drives and tree go away.
    ~RunningWatch() { Stop(); }

    /// Stops the thread and waits for its end; false when it did not end.
    bool Stop() { return m_ref->StopAndWait(std::chrono::seconds(20)); }
    RunningWatch(const RunningWatch&) = delete;
    RunningWatch& operator=(const RunningWatch&) = delete;

    ZQWorkThread& operator*() const { return *m_ref.Get(); }

private:
    ZQWorkThreadRef m_ref;
};

// The inotify descriptor of this process that watches the folder `path`,
// or -1: the kernel lists every inotify watch with the inode it watches.
int WatchingDescriptor(const std::string& path)
{
    plat::FileIdentity folder;
    if (!plat::GetFileIdentity(path, &folder))
        return -1;
    std::ostringstream inode;
    // fdinfo prints the watched inode in hex after "ino:"; the spaces on both sides stop one inode
    // from matching the start of a longer one.
    inode << " ino:" << std::hex << folder.inode << ' ';
    std::error_code error;
    // The error_code overloads keep an unreadable /proc from throwing; on any error the scan ends
    // and -1 is returned.
    for (fs::directory_iterator fd("/proc/self/fd", error), end; !error && fd != end; fd.increment(error)) {
        std::error_code unreadable;
        // A link that cannot be read yields an empty path, which fails this comparison, so that
        // descriptor is skipped.
        if (fs::read_symlink(fd->path(), unreadable) != "anon_inode:inotify")
            continue;
        std::ifstream info("/proc/self/fdinfo/" + fd->path().filename().string());
        for (std::string line; std::getline(info, line);) {
            // The descriptor number is the fd entry's file name, so the test can query the watch
            // thread's descriptor from its own thread.
            if (line.starts_with("inotify ") && line.find(inode.str()) != std::string::npos)
                return std::stoi(fd->path().filename().string());
        }
    }
    return -1;
}

bool IsWatched(const std::string& path)
{
    return WatchingDescriptor(path) >= 0;
}

// Waits until the watch on `path` has taken from the kernel every change
// queued for it. The kernel queues a change within the call that makes
// it, so once this returns the watch has seen whatever the test did
// before; false after 20 s.
bool WaitUntilTaken(const std::string& path = "T:\\")
{
    const int descriptor = WatchingDescriptor(path);
    const auto deadline = RealClock::now() + std::chrono::seconds(20);
    int queued = 0;
    // FIONREAD reports the bytes of events still queued on the inotify descriptor. The loop ends
    // once the watch thread has read them all, or at once when no watch was found or ioctl fails.
    while (descriptor >= 0 && ::ioctl(descriptor, FIONREAD, &queued) == 0 && queued > 0) {
        if (RealClock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    // True only if a watch was found and its queue drained; a missing watch or a failed ioctl
    // gives false.
    return descriptor >= 0 && queued == 0;
}

// Waits until a watch thread just started has armed its notification on
// `path`, so that the test's changes come after it; false after 20 s.
bool WaitUntilArmed(const std::string& path = "T:\\")
{
    const auto deadline = RealClock::now() + std::chrono::seconds(20);
    // Polls every 2 ms on the real clock, not the fake one the threads pause on.
    while (!IsWatched(path)) {
        if (RealClock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

// Keeps what the watch threads post and runs it when the test says so.
// Nothing else of the user interface is used.
class KeptPosts final : public ZQUiService {
public:
    // Installs itself for the life of the object and restores the previous service on destruction,
    // so it must outlive every watch thread that may still post.
    KeptPosts() : m_previous(UiServiceHook().Install(this)) {}
    ~KeptPosts() override { UiServiceHook().Install(m_previous); }
    KeptPosts(const KeptPosts&) = delete;
    KeptPosts& operator=(const KeptPosts&) = delete;

    bool Post(std::unique_ptr<ZQUiVisitor> visitor) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The count includes posts already run, so tests compare totals rather than what is still
        // waiting.
        ++m_count;
        m_waiting.push_back(std::move(visitor));
        return true;
    }
    int Count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    /// Runs what waits, on this thread, in posting order.
    void RunPosted()
    {
        std::deque<std::unique_ptr<ZQUiVisitor>> waiting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Swapping under the lock and running outside it lets a visitor post again without
            // deadlocking on m_mutex; such new posts wait for the next RunPosted.
            waiting.swap(m_waiting);
        }
        for (const auto& visitor : waiting)
            visitor->Visit();
    }

    // Every other service call is answered with IDCANCEL, zero, false or nothing.
    BoxAnswer MessageBox(const std::string&, const std::string&, unsigned int) override { return {IDCANCEL, 0}; }
    int RunOnUIThread(const std::function<int()>&) override { return IDCANCEL; }
    void RefreshCommandProgress() override {}
    void Beep(unsigned int) override {}
    void SetStatusText(const std::string&) override {}
    bool IsMainWindowBlocked() override { return false; }
    unsigned int GetAsyncKeys() override { return 0; }
    void ProcessPendingEvents() override {}

private:
    mutable std::mutex m_mutex;
    ZQUiService* m_previous;
    int m_count = 0;
    std::deque<std::unique_ptr<ZQUiVisitor>> m_waiting;
};

// Polls on the real clock every 5 ms, by default for up to 10 s, and returns as soon as the
// condition holds.
bool WaitUntil(const std::function<bool()>& condition, milliseconds limit = milliseconds(10000))
{
    const auto start = RealClock::now();
    while (!condition()) {
        if (RealClock::now() - start > limit)
            return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

class WatchDogTest : public ::testing::Test {
protected:
    ZQDirWatchDog* NewDirWatch(const std::string& path)
    {
        // Each call makes a new thread object aimed at path and m_list; callers start it and stop
        // it through its self reference.
        auto* watch = new ZQDirWatchDog("FileList:" + path);
        watch->SetTarget(path, &m_list, 0);
        return watch;
    }

    ZQFileWatchDog* NewFileWatch()
    {
        auto* watch = new ZQFileWatchDog("VirtualFiles:T:\\a.zip");
        watch->SetTarget("T:\\a.zip", &m_list, 0);
        return watch;
    }

    // Order matters: m_drives maps T to m_tree.Root(), so m_tree is built before it, and all
    // members are destroyed in reverse after the test body's locals.
    ZQFakeClock m_clock;
    KeptPosts m_posts;
    ZQTempTree m_tree{{"a.zip", "b.txt", "sub/", "sub/deep/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQTestFileList m_list;
};

TEST_F(WatchDogTest, PausesGrowWhileChangesFollowCloselyAndFallBackAfterAQuietSpell)
{
    struct Row {
        plat::DWORD delay;
        plat::DWORD elapsed;
        plat::DWORD next;
    };
    // The rows fit one rule. A change within 1.2 times the current delay grows the delay by 30%
    // rounded down (1200→1560→2028→2636→3426) and caps it at 3500. At or past that (3500 after
    // 4200, 1200 after 1440, anything after 0xFFFFFFFF) the delay falls back to 1200. In the last
    // row 0u - 0xFFFFFF00u + 100u wraps to 356, the ticks from 0xFFFFFF00 to 100, which counts as
    // close.
    const Row rows[] = {
        {1200, 1210, 1560},  {1560, 1570, 2028},       {2028, 2040, 2636},        {2636, 2650, 3426},
        {3426, 3430, 3500},  {3500, 4199, 3500},       {3500, 4200, 1200},        {1200, 1439, 1560},
        {1200, 1440, 1200},  {1200, 0xFFFFFFFF, 1200}, {1560, 0u - 0xFFFFFF00u + 100u, 2028},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.delay) + " after " + std::to_string(row.elapsed));
        EXPECT_EQ(ZQDirWatchDog::NextDelay(row.delay, row.elapsed), row.next);
    }
}

TEST_F(WatchDogTest, ABurstOfChangesPostsOnceAtOnceAndOnceMoreAfterThePause)
{
    RunningWatch watch(NewDirWatch("T:\\"));
    ASSERT_TRUE(WaitUntilArmed());
    // The first change posts at once, then the thread pauses on the fake clock; WaitForSleeps(1)
    // sees that pause begin.
    Write(m_tree.Host("burst0.txt"));
    ASSERT_TRUE(m_clock.WaitForSleeps(1));
    EXPECT_EQ(m_posts.Count(), 1);
    // The rest of the burst comes while the watch pauses.
    for (int i = 1; i < 50; ++i)
        Write(m_tree.Host("burst" + std::to_string(i) + ".txt"));
    // One tick short of kFirstDelay, the 49 later writes have produced no post. The last tick ends
    // the pause, and the thread posts once for all of them before its next pause.
    m_clock.Advance(ZQDirWatchDog::kFirstDelay - 1);
    EXPECT_EQ(m_posts.Count(), 1);
    m_clock.Advance(1);
    ASSERT_TRUE(m_clock.WaitForSleeps(2));
    EXPECT_EQ(m_posts.Count(), 2);
}

TEST_F(WatchDogTest, ChangesThatGoOnAreReportedAfterEachLongerPause)
{
    RunningWatch watch(NewDirWatch("T:\\"));
    ASSERT_TRUE(WaitUntilArmed());
    Write(m_tree.Host("stream.txt"));
    // Each pause is followed by one more change: the pauses grow to their
    // longest and stay there.
    const std::vector<plat::DWORD> pauses = {1200, 1560, 2028, 2636, 3426, 3500, 3500};
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        // Round i waits for pause i+1, writes during it and then advances exactly that pause, so
        // each pause ends with a change pending and the next one grows.
        ASSERT_TRUE(m_clock.WaitForSleeps(static_cast<int>(i) + 1));
        EXPECT_EQ(m_posts.Count(), static_cast<int>(i) + 1);
        Write(m_tree.Host("stream.txt"));
        m_clock.Advance(pauses[i]);
    }
    ASSERT_TRUE(m_clock.WaitForSleeps(static_cast<int>(pauses.size()) + 1));
    std::vector<plat::DWORD> taken = m_clock.SleepLengths();
    // The final sleep follows the change written in the last round and is not one of pauses.
    taken.pop_back();
    EXPECT_EQ(taken, pauses);
    // After a quiet spell the next change pauses as briefly as the first.
    m_clock.Advance(3500 + 4200);
    Write(m_tree.Host("stream.txt"));
    ASSERT_TRUE(m_clock.WaitForSleeps(static_cast<int>(pauses.size()) + 2));
    EXPECT_EQ(m_clock.SleepLengths().back(), ZQDirWatchDog::kFirstDelay);
}

TEST_F(WatchDogTest, StopDuringThePauseEndsAtOnce)
{
    // A raw thread and its ref are used instead of RunningWatch so IsRunning can be checked after
    // the stop.
    ZQDirWatchDog* watch = NewDirWatch("T:\\");
    const ZQWorkThreadRef ref = watch->GetSelfRef();
    ASSERT_TRUE(watch->Start());
    ASSERT_TRUE(WaitUntilArmed());
    Write(m_tree.Host("new.txt"));
    ASSERT_TRUE(m_clock.WaitForSleeps(1));

    // The clock never moves: only the stop can end the pause.
    EXPECT_TRUE(ref->StopAndWait(std::chrono::seconds(20)));
    EXPECT_FALSE(ref->IsRunning());
    EXPECT_EQ(m_posts.Count(), 1);
}

TEST_F(WatchDogTest, StopRequestedBeforeTheThreadWaitsIsNotLost)
{
    ZQDirWatchDog* watch = NewDirWatch("T:\\");
    const ZQWorkThreadRef ref = watch->GetSelfRef();
    ASSERT_TRUE(watch->Start());
    // The stop is requested right after Start, possibly before the thread waits on its
    // notification; StopAndWait must still return, so the request has to persist and not only be
    // signalled.
    watch->RequestStop();
    EXPECT_TRUE(ref->StopAndWait(milliseconds(10000)));
    EXPECT_EQ(m_posts.Count(), 0);
}

TEST_F(WatchDogTest, AChangeOnDiskReachesTheListingOfItsTabOnly)
{
    ZQPrivateHome home;
    ZQFolderFactory& factory = *ZQFolderFactory::GetInstance();
    // Both panes get their own listing of T:\sub at index 0, but only pane 0's listing is watched.
    for (int pane = 0; pane < 2; ++pane) {
        std::unique_ptr<ZQFileOperator> list = factory.CreateFolder("T:\\sub");
        ASSERT_TRUE(list->Reread());
        ASSERT_TRUE(factory.InstallList(pane, 0, std::move(list)));
    }
    ZQFileOperator& watched = *factory.GetCurrentList(0);
    ASSERT_TRUE(watched.StartWatch());
    ASSERT_TRUE(WaitUntilArmed("T:\\sub"));

    Write(m_tree.Host("sub/new.txt"));
    ASSERT_TRUE(WaitUntil([&] { return m_posts.Count() == 1; }));
    // Runs the queued refresh on the test thread, standing in for the user interface thread.
    m_posts.RunPosted();
    // The list the watch serves was updated; the other one showing the
    // same folder was not its business.
    EXPECT_LT(factory.GetCurrentList(0)->IndexOfName("new.txt"), factory.GetCurrentList(0)->GetCount());
    EXPECT_EQ(factory.GetCurrentList(1)->IndexOfName("new.txt"), factory.GetCurrentList(1)->GetCount());

    // Stops the watch and shuts the factory down, then allows a new instance so later tests can
    // create it again.
    factory.GetCurrentList(0)->StopWatch(true);
    ZQFolderFactory::Shutdown();
    ZQFolderFactory::AllowNewInstance();
}

TEST_F(WatchDogTest, AFolderThatCannotBeWatchedEndsTheThreadWithoutPosting)
{
    // A missing folder, a file rather than a folder, and a drive letter with no mapping.
    const char* const paths[] = {"T:\\gone", "T:\\b.txt", "Q:\\"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        ZQDirWatchDog* watch = NewDirWatch(path);
        const ZQWorkThreadRef ref = watch->GetSelfRef();
        ASSERT_TRUE(watch->Start());
        // Nothing stops these threads; each must end on its own.
        EXPECT_TRUE(WaitUntil([&] { return !ref->IsRunning(); }));
    }
    EXPECT_EQ(m_posts.Count(), 0);
}

TEST_F(WatchDogTest, ChangesBelowTheFolderAreNotItsOwn)
{
    {
        RunningWatch watch(NewDirWatch("T:\\"));
        ASSERT_TRUE(WaitUntilArmed());
        Write(m_tree.Host("sub/deep/inner.txt"));
        // Whatever the watch took it has acted on by the time it ends.
        ASSERT_TRUE(WaitUntilTaken());
        // A true Stop and zero posts show that the write two levels down was taken and ignored,
        // not merely still queued.
        EXPECT_TRUE(watch.Stop());
        EXPECT_EQ(m_posts.Count(), 0);
    }
    RunningWatch watch(NewDirWatch("T:\\"));
    ASSERT_TRUE(WaitUntilArmed());
    // A folder made directly under the watched root is a change of its own and posts once.
    fs::create_directory(m_tree.Host("sub2"));
    EXPECT_TRUE(WaitUntil([&] { return m_posts.Count() == 1; }));
}

TEST_F(WatchDogTest, FileWatchIgnoresSiblingsAndSeesItsFileWritten)
{
    {
        // The file watch targets T:\a.zip; writing b.txt and creating and removing c.txt in the
        // same folder must not post.
        RunningWatch running(NewFileWatch());
        ASSERT_TRUE(WaitUntilArmed());
        Write(m_tree.Host("b.txt"), "more");
        Write(m_tree.Host("c.txt"));
        fs::remove(m_tree.Host("c.txt"));
        ASSERT_TRUE(WaitUntilTaken());
        EXPECT_TRUE(running.Stop());
        EXPECT_EQ(m_posts.Count(), 0);
    }
    RunningWatch running(NewFileWatch());
    ASSERT_TRUE(WaitUntilArmed());
    // Moving a.zip's modification time two hours back, without writing it, is enough to post.
    fs::last_write_time(m_tree.Host("a.zip"), fs::file_time_type::clock::now() - std::chrono::hours(2));
    EXPECT_TRUE(WaitUntil([&] { return m_posts.Count() == 1; }));
}

TEST_F(WatchDogTest, FileWatchReportsItsFileRemovedAfterAPauseForItsReplacement)
{
    RunningWatch running(NewFileWatch());
    ASSERT_TRUE(WaitUntilArmed());
    // A removal does not post at once; the watch first pauses, leaving time for the file to come
    // back.
    fs::remove(m_tree.Host("a.zip"));
    ASSERT_TRUE(m_clock.WaitForSleeps(1));
    EXPECT_EQ(m_posts.Count(), 0);
    // ZQDirWatchDog's kFirstDelay also ends the file watch's first pause.
    m_clock.Advance(ZQDirWatchDog::kFirstDelay);
    EXPECT_TRUE(WaitUntil([&] { return m_posts.Count() == 1; }));
}

TEST_F(WatchDogTest, AFileRenamedAwayAndWrittenAnewIsFollowedNotLeft)
{
    RunningWatch running(NewFileWatch());
    ASSERT_TRUE(WaitUntilArmed());
    // The rename counts as the file gone. A new a.zip with a different time is written during the
    // pause, so the refresh after the pause finds the new file.
    fs::rename(m_tree.Host("a.zip"), m_tree.Host("a.zip.bak"));
    ASSERT_TRUE(m_clock.WaitForSleeps(1));
    EXPECT_EQ(m_posts.Count(), 0);
    Write(m_tree.Host("a.zip"), "new archive");
    fs::last_write_time(m_tree.Host("a.zip"), fs::file_time_type::clock::now() + std::chrono::hours(2));
    m_clock.Advance(ZQDirWatchDog::kFirstDelay);
    ASSERT_TRUE(WaitUntil([&] { return m_posts.Count() == 1; }));
    // The refresh is posted while the file is there again.
    EXPECT_TRUE(fs::exists(m_tree.Host("a.zip")));
}

TEST_F(WatchDogTest, SettingsWatchSeesTheWholeTreeAndRunsTheReloadOnTheUserInterfaceThread)
{
    std::atomic<int> reloads{0};
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<bool> onUiThread{true};
    // The reload records whether it ever ran on a thread other than the test's, which is the
    // thread that calls RunPosted.
    auto* watch = new ZQConfigWatchDog("T:\\", [&] {
        onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
        ++reloads;
        return true;
    });
    EXPECT_EQ(watch->GetName(), "cfg watch dog");
    RunningWatch running(watch);
    ASSERT_TRUE(WaitUntilArmed());

    // A folder made after the start, then a file deep inside it.
    fs::create_directories(m_tree.Host("new/inner"));
    // Both folders were made after the watch armed. The post alone runs no reload; only RunPosted
    // does.
    ASSERT_TRUE(WaitUntil([&] { return m_posts.Count() >= 1; }));
    EXPECT_EQ(reloads, 0);
    m_posts.RunPosted();
    EXPECT_GE(reloads, 1);

    // Written during the pause after that post, reported after it.
    ASSERT_TRUE(m_clock.WaitForSleeps(1));
    // Snapshots, so the checks below look only at posts and reloads caused by the new write.
    const int posted = m_posts.Count();
    const int reloaded = reloads;
    // The file sits two levels inside a folder that did not exist at start, so the watch must
    // cover folders made later.
    Write(m_tree.Host("new/inner/jump_dir.xml"));
    m_clock.Advance(ZQConfigWatchDog::kDelay);
    ASSERT_TRUE(WaitUntil([&] { return m_posts.Count() > posted; }));
    m_posts.RunPosted();
    EXPECT_GT(reloads, reloaded);
    EXPECT_TRUE(onUiThread);
}

TEST_F(WatchDogTest, SettingsWatchOfAMissingFolderEnds)
{
    // A settings watch of a folder that does not exist ends on its own without posting.
    auto* watch = new ZQConfigWatchDog("T:\\missing", [] { return true; });
    const ZQWorkThreadRef ref = watch->GetSelfRef();
    ASSERT_TRUE(watch->Start());
    EXPECT_TRUE(WaitUntil([&] { return !ref->IsRunning(); }));
    EXPECT_EQ(m_posts.Count(), 0);
}

}  // namespace
