/*
 * Tests ZQWorkThreadRef, the counted reference to a work thread object, using ZQProbeThread
 * objects that keep `alive` equal to how many of them exist. Copying, assignment, self-assignment
 * and Reset must all move one shared count, and whichever holder drops it to zero deletes the
 * object. This must hold even when eight threads copy and drop references at once. Deleting a
 * never-started object by hand must free it exactly once, although its own reference still points
 * at it.
 */
#include "workers/ZQWorkThreadRef.h"

#include "tests/workers/ZQProbeThread.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A thread object whose own reference has already been let go (it ran),
/// held by `ref` alone.
ZQWorkThreadRef Finished(const std::string& name, std::atomic<int>& alive)
{
    // Start then StopAndWait lets the run end, so the thread has given up its self-reference and
    // `ref` is returned as the only holder, with a count of 1.
    ZQWorkThreadRef ref = (new ZQProbeThread(name, {}, alive))->GetSelfRef();
    EXPECT_TRUE(ref->Start());
    EXPECT_TRUE(ref->StopAndWait());
    return ref;
}

TEST(ZQWorkThreadRefTest, CopiesShareOneCountAndTheLastDeletesTheObject)
{
    std::atomic<int> alive{0};
    ZQWorkThreadRef a = Finished("t", alive);
    ZQWorkThreadRef b = a;
    ZQWorkThreadRef c;
    EXPECT_EQ(c.UseCount(), 0);
    EXPECT_FALSE(c);
    c = b;
    ZQWorkThreadRef& same = c;
    // Self-assignment through an alias must leave the count at 3 rather than release the object
    // and then copy a dangling pointer.
    c = same;
    EXPECT_EQ(a.UseCount(), 3);
    EXPECT_EQ(c.Get(), a.Get());

    b.Reset();
    c = ZQWorkThreadRef();
    EXPECT_EQ(a.UseCount(), 1);
    // With only `a` left the object still exists: alive stays 1 until the last holder lets go.
    EXPECT_EQ(alive, 1);
    a.Reset();
    EXPECT_EQ(alive, 0);
}

TEST(ZQWorkThreadRefTest, AssigningOverTheLastReferenceDeletesTheOldObject)
{
    std::atomic<int> alive{0};
    ZQWorkThreadRef ref = Finished("first", alive);
    ZQWorkThreadRef other = Finished("second", alive);
    EXPECT_EQ(alive, 2);
    // Overwriting the only reference to "first" deletes it, so alive goes from 2 to 1 and "second"
    // ends up with two holders.
    ref = other;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(ref->GetName(), "second");
    EXPECT_EQ(other.UseCount(), 2);
}

TEST(ZQWorkThreadRefTest, DeletingANeverStartedObjectDirectlyFreesItOnce)
{
    // Only its own reference holds it: that reference must not delete it again.
    std::atomic<int> alive{0};
    auto* thread = new ZQProbeThread("never", {}, alive);
    // The self-reference is the only holder here; `delete` must not let it delete the object a
    // second time.
    EXPECT_EQ(thread->GetSelfRef().UseCount(), 1);
    delete thread;
    EXPECT_EQ(alive, 0);
}

TEST(ZQWorkThreadRefTest, CountSurvivesCopiesAndDropsOnManyThreads)
{
    std::atomic<int> alive{0};
    ZQWorkThreadRef source = Finished("shared", alive);
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([&source] {
            ZQWorkThreadRef mine;
            for (int i = 0; i < 5000; ++i) {
                // Each pass copies and then assigns over the previous copy, so every step both
                // raises and lowers the shared count from eight threads at once.
                ZQWorkThreadRef copy = source;
                mine = copy;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Every worker's copies went out of scope at join, so only `source` still counts.
    EXPECT_EQ(source.UseCount(), 1);
    EXPECT_EQ(alive, 1);
    source.Reset();
    EXPECT_EQ(alive, 0);
}

}  // namespace
