/*
 * Tests `ZQIdleSteps`, which runs a host's idle chores. `RunIdlePeriod` calls every step in a
 * fixed order. `OnIdle(count)` calls only the step tied to that count and says whether more idle
 * calls are wanted. `RecordingHost` logs each chore by name and can report whether services exist.
 */
#include "app/core/ZQIdleSteps.h"

#include "app/core/ZQIdleHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingHost final : public ZQIdleHost {
public:
    void StartIconReadersIfNeeded() override { calls.push_back("icons"); }
    void PurgeThreads() override { calls.push_back("threads"); }
    void PurgeArchiveFolders() override { calls.push_back("archives"); }
    void PurgeBitmapCache() override { calls.push_back("bitmaps"); }
    // Its result is returned to `ZQIdleSteps` and decides the answer at count 30000.
    bool ServicesOnIdle() override
    {
        calls.push_back("services");
        return hasServices;
    }

    bool hasServices = true;
    std::vector<std::string> calls;
};

TEST(ZQIdleStepsTest, OnePeriodRunsEveryStepOnceInOrder)
{
    const std::vector<std::string> order = {"icons", "threads", "archives", "bitmaps", "services"};
    // The order does not depend on what `ServicesOnIdle` returns, and a second period repeats it
    // unchanged.
    for (bool services : {true, false}) {
        SCOPED_TRACE(services);
        RecordingHost host;
        host.hasServices = services;
        ZQIdleSteps steps(host);
        steps.RunIdlePeriod();
        EXPECT_EQ(host.calls, order);
        host.calls.clear();
        steps.RunIdlePeriod();
        EXPECT_EQ(host.calls, order);
    }
}

TEST(ZQIdleStepsTest, EachCountDoesItsOwnStepOnly)
{
    struct Row {
        long count;
        bool hasServices;
        std::vector<std::string> calls;
        bool more;
    };
    // Counts tied to no step run nothing. At 30000 the answer is false only when services exist,
    // and past 32000 it is false even without them.
    const Row rows[] = {
        {0, true, {}, true},
        {9999, true, {}, true},
        {10000, true, {"icons"}, true},
        {29300, true, {"threads"}, true},
        {29500, true, {"archives"}, true},
        {29700, true, {"bitmaps"}, true},
        {30000, true, {"services"}, false},
        {30000, false, {"services"}, true},
        {31000, true, {}, true},
        {32000, false, {}, true},
        {32001, false, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        RecordingHost host;
        host.hasServices = row.hasServices;
        ZQIdleSteps steps(host);
        EXPECT_EQ(steps.OnIdle(row.count), row.more);
        EXPECT_EQ(host.calls, row.calls);
    }
}

}  // namespace
