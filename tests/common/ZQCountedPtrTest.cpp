/*
 * Checks that ZQCountedPtr deletes its object exactly once, when the last holder lets go. Tracked
 * counts its own destructions in an atomic. The cases cover every release order, self-assignment,
 * moves, empty pointers, and assignment from a pointer stored inside the object being released. A
 * last test copies ZQSharedCountedPtr on many threads at once.
 */
#include "common/ZQCountedPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Counts its own destructions; derived so that deletion goes through the
// base's virtual destructor.
struct Base {
    virtual ~Base() = default;
};

struct Tracked : Base {
    explicit Tracked(std::atomic<int>& deaths) : m_deaths(deaths) {}
    ~Tracked() override { ++m_deaths; }
    std::atomic<int>& m_deaths;
};

TEST(ZQCountedPtr, LastOfThreeHoldersDeletesOnceInAnyOrder)
{
    // The holder let go of first, second and third.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        std::atomic<int> deaths = 0;
        ZQCountedPtr<Base> holders[3];
        holders[0] = ZQCountedPtr<Base>(new Tracked(deaths));
        holders[1] = holders[0];
        // holders[1] comes from copy assignment and holders[2] from the copy constructor, so both
        // paths add to the count.
        holders[2] = ZQCountedPtr<Base>(holders[1]);
        for (int step = 0; step < 3; ++step) {
            // Checked before every release, so deletion is proven to happen only on the third.
            EXPECT_EQ(deaths, 0);
            holders[order[step]].Release();
            EXPECT_FALSE(holders[order[step]]);
            EXPECT_EQ(holders[order[step]].Get(), nullptr);
        }
        EXPECT_EQ(deaths, 1);
    }
}

TEST(ZQCountedPtr, AssigningTheSameObjectLeavesTheCount)
{
    std::atomic<int> deaths = 0;
    ZQCountedPtr<Base> first(new Tracked(deaths));
    ZQCountedPtr<Base> second(first);
    // Self-assignment, then assignment between two holders of the same object.
    first = first;
    first = second;
    second = first;
    // Had any of these counted, one release too few would remain.
    first.Release();
    EXPECT_EQ(deaths, 0);
    second.Release();
    EXPECT_EQ(deaths, 1);
}

TEST(ZQCountedPtr, EmptyPointersAndReassignment)
{
    std::atomic<int> deaths = 0;
    ZQCountedPtr<Base> empty;
    ZQCountedPtr<Base> fromNull(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(fromNull);
    empty.Release();
    empty = fromNull;
    EXPECT_FALSE(empty);

    ZQCountedPtr<Base> holder(new Tracked(deaths));
    ZQCountedPtr<Base> other(new Tracked(deaths));
    holder = other;  // the first object loses its only holder
    EXPECT_EQ(deaths, 1);
    holder = empty;
    EXPECT_EQ(deaths, 1);
    // Moving in an empty pointer still releases other's object, bringing deaths to 2.
    other = std::move(holder);  // holder was empty: other's object goes
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(other);
}

// An object that holds the pointer it is assigned from: releasing the old
// object before sharing the new one would read freed memory.
struct Node : Base {
    ZQCountedPtr<Node> next;
};

TEST(ZQCountedPtr, AssignmentFromInsideTheReleasedObject)
{
    ZQCountedPtr<Node> head(new Node);
    head->next = ZQCountedPtr<Node>(new Node);
    head->next->next = ZQCountedPtr<Node>(new Node);
    // The first node holds the only reference to the second, which is the pointer being assigned
    // from. The new object must gain head's reference before the old node and its next member are
    // destroyed.
    head = head->next;
    ASSERT_TRUE(head);
    head = head->next;
    ASSERT_TRUE(head);
    EXPECT_FALSE(head->next);
}

TEST(ZQCountedPtr, MoveLeavesTheSourceEmpty)
{
    std::atomic<int> deaths = 0;
    ZQCountedPtr<Base> source(new Tracked(deaths));
    Base* object = source.Get();
    ZQCountedPtr<Base> target(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(target.Get(), object);
    // Self-move must neither empty the pointer nor drop the reference.
    target = std::move(target);
    EXPECT_EQ(target.Get(), object);
    target.Release();
    EXPECT_EQ(deaths, 1);
}

TEST(ZQSharedCountedPtr, HoldersOnManyThreadsDeleteOnce)
{
    std::atomic<int> deaths = 0;
    constexpr int kThreads = 8;
    constexpr int kCopies = 20000;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::thread> threads;
        {
            // original goes out of scope before the joins, so the last reference is dropped by
            // whichever thread finishes last.
            const ZQSharedCountedPtr<Base> original(new Tracked(deaths));
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([holder = original] {
                    for (int i = 0; i < kCopies; ++i) {
                        ZQSharedCountedPtr<Base> copy(holder);
                        ZQSharedCountedPtr<Base> other;
                        other = copy;
                    }
                });
            }
        }
        for (std::thread& thread : threads)
            thread.join();
        // deaths accumulates over rounds, so after round n exactly n+1 objects have died.
        EXPECT_EQ(deaths, round + 1);
    }
}

}  // namespace
