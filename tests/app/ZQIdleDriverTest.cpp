/*
 * Checks that the idle driver, run over ZQIdleSteps and a host, has the host's five idle steps
 * called in one fixed order for each idle period of the outermost event loop, and for none while a
 * nested loop runs. RecordingHost only logs each call's name so the order can be checked.
 */
#include "app/ZQIdleDriver.h"

#include "app/core/ZQIdleHost.h"
#include "app/core/ZQIdleSteps.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <string>
#include <vector>

namespace {

class RecordingHost final : public ZQIdleHost {
public:
    void StartIconReadersIfNeeded() override { calls.push_back("icons"); }
    void PurgeThreads() override { calls.push_back("threads"); }
    void PurgeArchiveFolders() override { calls.push_back("archives"); }
    void PurgeBitmapCache() override { calls.push_back("bitmaps"); }
    bool ServicesOnIdle() override
    {
        calls.push_back("services");
        return true;
    }

    std::vector<std::string> calls;
};

class ZQIdleDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(ZQIdleDriverTest, EachIdlePeriodOfTheMainLoopRunsTheWholeSequence)
{
    RecordingHost host;
    ZQIdleSteps steps(host);
    ZQIdleDriver driver(steps);
    QEventLoop loop;
    QTimer input;
    // A repeating 10 ms timer keeps events coming, so the loop goes idle again and again within
    // the 200 ms it runs.
    input.start(10);
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();

    const std::vector<std::string> period = {"icons", "threads", "archives", "bitmaps", "services"};
    ASSERT_GE(host.calls.size(), 2 * period.size());
    // The calls must make a whole number of periods, at least two; call 7, for example, must be
    // period[7 % 5], "archives".
    ASSERT_EQ(host.calls.size() % period.size(), 0u);
    for (std::size_t i = 0; i < host.calls.size(); ++i)
        EXPECT_EQ(host.calls[i], period[i % period.size()]) << i;
}

TEST_F(ZQIdleDriverTest, NestedLoopsHaveNoIdlePeriod)
{
    RecordingHost host;
    ZQIdleSteps steps(host);
    ZQIdleDriver driver(steps);
    QEventLoop outer;
    std::size_t beforeNested = 0;
    std::size_t afterNested = 0;
    // The nested loop runs for 150 ms with its own timer, yet the count of calls must not grow.
    QTimer::singleShot(20, [&] {
        beforeNested = host.calls.size();
        QEventLoop nested;
        QTimer input;
        input.start(10);
        QTimer::singleShot(150, &nested, &QEventLoop::quit);
        nested.exec();
        afterNested = host.calls.size();
        outer.quit();
    });
    outer.exec();
    EXPECT_GT(beforeNested, 0u);
    EXPECT_EQ(afterNested, beforeNested);
}

}  // namespace
