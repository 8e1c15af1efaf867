/*
 * Tests that a clean-up work thread destroys the file list it is handed. Once started, it destroys
 * the list on its own thread without making Start wait for that. If it is never started, it
 * destroys the list in its own destructor. FakeList's destructor blocks on a latch the test
 * controls, so the test can see that Start returned before destruction finished. It also records a
 * count and the thread the destructor ran on.
 */
#include "filelist/ZQCleanUpFileList.h"

#include "tests/workers/ZQProbeThread.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <latch>

namespace {

// Stands for a file list: its destructor waits for its own threads, here
// for the test to let it go, and records where it ran.
class FakeList {
public:
    FakeList(std::latch& mayEnd, std::atomic<int>& deleted, std::thread::id& deletedOn)
        : m_mayEnd(mayEnd), m_deleted(deleted), m_deletedOn(deletedOn)
    {
    }
    // Waiting comes first, so a latch still at 1 keeps destruction unfinished; a latch made with 0
    // lets it return at once.
    virtual ~FakeList()
    {
        m_mayEnd.wait();
        m_deletedOn = std::this_thread::get_id();
        ++m_deleted;
    }

private:
    std::latch& m_mayEnd;
    std::atomic<int>& m_deleted;
    std::thread::id& m_deletedOn;
};

std::atomic<int> g_archiveListsDeleted{0};

class FakeArchiveList : public FakeList {
public:
    using FakeList::FakeList;
    // Runs before the base destructor, so this count shows the list was destroyed as its derived
    // type through the base-class pointer.
    ~FakeArchiveList() override { ++g_archiveListsDeleted; }
};

TEST(ZQCleanUpFileListTest, DeletesTheListOnItsOwnThreadWithoutHoldingUpTheStarter)
{
    ZQScriptedUiService ui;
    std::latch mayEnd(1);
    std::atomic<int> deleted{0};
    std::thread::id deletedOn;
    // Made with new and then held through the reference GetSelfRef returns; the test never deletes
    // it itself.
    auto* cleanUp = new ZQCleanUpFileList;
    ZQWorkThreadRef owner = cleanUp->GetSelfRef();
    EXPECT_EQ(owner->GetName(), "clean up files");
    cleanUp->SetList(std::unique_ptr<FakeList>(new FakeArchiveList(mayEnd, deleted, deletedOn)));

    // A count of 0 here means something only because the destructor is still blocked on the latch.
    ASSERT_TRUE(owner->Start());
    // Start has returned although the list cannot finish deleting yet.
    EXPECT_EQ(deleted, 0);
    // Releasing the latch lets the destructor finish, so StopAndWait can return.
    mayEnd.count_down();
    ASSERT_TRUE(owner->StopAndWait());
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(g_archiveListsDeleted, 1);
    EXPECT_NE(deletedOn, std::this_thread::get_id());
    // No message box may be shown during the clean-up.
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST(ZQCleanUpFileListTest, WithoutAListItEndsQuietly)
{
    ZQScriptedUiService ui;
    ZQWorkThreadRef owner = (new ZQCleanUpFileList)->GetSelfRef();
    ASSERT_TRUE(owner->Start());
    EXPECT_TRUE(owner->StopAndWait());
    EXPECT_FALSE(owner->IsRunning());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST(ZQCleanUpFileListTest, AThreadNeverStartedStillDeletesItsList)
{
    std::latch mayEnd(0);
    std::atomic<int> deleted{0};
    std::thread::id deletedOn;
    auto* cleanUp = new ZQCleanUpFileList;
    cleanUp->SetList(std::make_unique<FakeList>(mayEnd, deleted, deletedOn));
    // Never started: the list has to be destroyed here, on the deleting thread, and a latch of 0
    // keeps that from blocking.
    delete cleanUp;
    EXPECT_EQ(deleted, 1);
}

}  // namespace
