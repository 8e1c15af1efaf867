#pragma once
// What the command-slot tests share: a scripted user interface, a notifier
// factory that records every event, a log of the fake folders' operations,
// and waiting for command threads to return. Both process-wide slots are
// dropped before and after each test.

#include "tests/workers/ZQFunctionNotifierFactory.h"
#include "workers/ZQCommandNotifier.h"
#include "operations/ZQCommandThread.h"
#include "operations/detail/ZQRunningCommands.h"
#include "tests/operations/ZQFakeFolder.h"
#include "tests/workers/ZQProbeThread.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZQCommandThreadFixture : public ::testing::Test {
protected:
    /// Events as "title|status|info", and how many notifiers were made.
    struct Events {
        std::mutex lock;
        std::vector<std::string> raised;
        int made = 0;

        std::vector<std::string> Raised()
        {
            std::lock_guard<std::mutex> hold(lock);
            return raised;
        }
        int Made()
        {
            std::lock_guard<std::mutex> hold(lock);
            return made;
        }
    };

    class RecordingNotifier final : public ZQCommandNotifier {
    public:
        explicit RecordingNotifier(std::shared_ptr<Events> events) : m_events(std::move(events)) {}
        void ForceFire_GotEvent(const std::string& title, const std::string& status, const std::string& info) override
        {
            std::lock_guard<std::mutex> hold(m_events->lock);
            m_events->raised.push_back(title + "|" + status + "|" + info);
        }

    private:
        std::shared_ptr<Events> m_events;
    };

    void SetUp() override
    {
        ZQCommandThread::DestroyAll();
        CommandNotifierFactoryHook().Install(&notifiers);
    }

    void TearDown() override
    {
        ZQCommandThread::DestroyAll();
        CommandNotifierFactoryHook().Install(nullptr);
    }

    std::unique_ptr<ZQFakeFolder> Folder(const std::string& path, std::uint32_t capabilities,
                                         const std::vector<std::string>& names = {"a.txt", "b.txt"})
    {
        return ZQFakeFolder::Make(log, path, capabilities, names);
    }

    /// A slot of its own, outside the process-wide pair.
    static std::shared_ptr<ZQCommandThread> NewSlot() { return std::make_shared<ZQCommandThread>(); }

    /// Waits until every command thread has returned.
    static bool WaitForCommands()
    {
        return WaitUntil([] { return zqoperations::detail::ZQRunningCommands::Count() == 0; });
    }

    /// The operations the fake folders ran, without their deletions.
    std::vector<std::string> OperationCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : log->Calls()) {
            if (call.front() != '~')
                calls.push_back(call);
        }
        return calls;
    }

    void SetScript(ZQFakeFolder::Script script)
    {
        std::lock_guard<std::mutex> hold(log->lock);
        log->script = std::move(script);
    }

    ZQScriptedUiService ui;
    std::shared_ptr<Events> events = std::make_shared<Events>();
    /// Counts the notifiers it makes, each recording into `events`.
    ZQFunctionNotifierFactory notifiers{[events = events] {
        {
            std::lock_guard<std::mutex> hold(events->lock);
            ++events->made;
        }
        return std::make_unique<RecordingNotifier>(events);
    }};
    std::shared_ptr<ZQFakeFolder::Log> log = std::make_shared<ZQFakeFolder::Log>();
};
