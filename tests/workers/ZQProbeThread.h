#pragma once
// A worker thread for tests: runs a given body and counts live objects, so
// a test can wait until every thread object it made has been deleted.

#include "workers/ZQWorkThread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

class ZQProbeThread : public ZQWorkThread {
public:
    using Body = std::function<bool(ZQProbeThread&)>;

    ZQProbeThread(std::string name, Body body, std::atomic<int>& alive)
        : ZQWorkThread(std::move(name)), m_body(std::move(body)), m_alive(alive)
    {
        ++m_alive;
    }
    ~ZQProbeThread() override { --m_alive; }

protected:
    bool Run() override { return m_body ? m_body(*this) : true; }

private:
    Body m_body;
    std::atomic<int>& m_alive;
};

/// Polls `done` until it holds or `limit` passes; its last answer.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
