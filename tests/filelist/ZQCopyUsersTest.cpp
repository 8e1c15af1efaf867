/*
 * Tests ZQCopyUsers, which holds each Holder until all the processes handed over with it have
 * ended. A holder with live processes shows up in StillOpen. When its last process ends,
 * ProgramsEnded is called on another thread. Finish tells the holders still open that they were
 * outlived, giving the process keys, and holding then works again. Each Program is a real "sleep
 * 60" process, and RecordingHolder writes what it is told into a shared Told.
 */
#include "filelist/virtual/ZQCopyUsers.h"

#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

/// What a holder was told, and on which thread.
struct Told {
    // Guards both events and endedOn, since the holder callbacks run on another thread than the
    // test.
    std::mutex lock;
    std::vector<std::string> events;
    std::thread::id endedOn;

    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> hold(lock);
        events.push_back(event);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> hold(lock);
        return events;
    }
};

class RecordingHolder final : public ZQCopyUsers::Holder {
public:
    RecordingHolder(std::string name, Told& told) : m_name(std::move(name)), m_told(told) {}

    void ProgramsEnded() override
    {
        {
            std::lock_guard<std::mutex> hold(m_told.lock);
            m_told.endedOn = std::this_thread::get_id();
        }
        m_told.Add(m_name + " ended");
    }
    void OutlivedBy(const std::vector<std::string>& programs) override
    {
        std::string event = m_name + " outlived by";
        for (const std::string& program : programs)
            event += " " + program;
        m_told.Add(event);
    }
    std::vector<std::string> Describe() const override { return {m_name + "\\a.txt"}; }
    std::string KeptIn() const override { return "kept " + m_name; }

private:
    std::string m_name;
    Told& m_told;
};

/// A program that runs until it is ended, with a handle of the caller's own
/// (as ZQLaunchWatch hands them over) and one the test ends it by.
struct Program {
    Program()
    {
        // started keeps the handle the test ends the process with. handed is a second handle,
        // opened separately, which is given to ZQCopyUsers. key is what OutlivedBy reports.
        EXPECT_TRUE(plat::CreateProcess({"sleep", "60"}, {"PATH=/usr/bin:/bin"}, "", &started));
        handed = {plat::OpenProcess(started.dwProcessId), started.dwProcessId};
        key = plat::GetProcessKey(started.dwProcessId);
    }
    ~Program()
    {
        End();
        plat::CloseHandle(started.hProcess);
    }
    void End() const
    {
        plat::TerminateProcess(started.hProcess, 0);
        // Waits up to 10 s so the process has really ended before the test moves on.
        plat::WaitForSingleObject(started.hProcess, 10000);
    }

    plat::PROCESS_INFORMATION started;
    plat::PROCESS_INFORMATION handed;
    std::string key;
};

// Polls every 10 ms and gives up with false after 20 s.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(ZQCopyUsersTest, AHolderIsToldOnceAllItsProgramsEndedOrThatTheyOutliveThisProgram)
{
    ZQScriptedUiService ui;
    Told told;
    Program first;
    Program second;
    Program third;
    ZQCopyUsers::Hold({first.handed, second.handed}, std::make_unique<RecordingHolder>("a", told));
    ZQCopyUsers::Hold({third.handed}, std::make_unique<RecordingHolder>("b", told));
    // Nothing to wait for: nothing is held.
    ZQCopyUsers::Hold({}, std::make_unique<RecordingHolder>("c", told));
    std::vector<ZQCopyUsers::Open> open = ZQCopyUsers::StillOpen();
    // Holder "c" had nothing to wait for and is not listed, so only "a" and "b" remain, in the
    // order they were held.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].lines, std::vector<std::string>{"a\\a.txt"});
    EXPECT_EQ(open[1].keptIn, "kept b");

    first.End();
    // The 100 ms pause shows "a" is not told while its second process still runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(told.Events().empty());
    second.End();
    ASSERT_TRUE(WaitUntil([&] { return !told.Events().empty(); }));
    EXPECT_EQ(told.Events(), std::vector<std::string>{"a ended"});
    EXPECT_NE(told.endedOn, std::this_thread::get_id());
    EXPECT_EQ(ZQCopyUsers::StillOpen().size(), 1u);

    // The program ends while the third still runs.
    ZQCopyUsers::Finish();
    // Finish tells "b" before it returns, giving the third process's key.
    EXPECT_EQ(told.Events(), (std::vector<std::string>{"a ended", "b outlived by " + third.key}));
    EXPECT_TRUE(ZQCopyUsers::StillOpen().empty());

    // Holding starts again, and a program that ended by the end counts as ended.
    Program fourth;
    ZQCopyUsers::Hold({fourth.handed}, std::make_unique<RecordingHolder>("d", told));
    fourth.End();
    ZQCopyUsers::Finish();
    // The fourth process ended before Finish, so "d" is told it ended rather than outlived.
    EXPECT_EQ(told.Events().back(), "d ended");
}

}  // namespace
