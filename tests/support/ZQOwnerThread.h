#pragma once
// A thread that lives as long as the object and runs what the test hands it,
// one call at a time, waiting for each: directory locks belong to the
// thread that took them, so "another thread holds a lock" needs a thread
// that stays.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ZQOwnerThread {
public:
    ZQOwnerThread() : m_thread([this] { Loop(); }) {}
    ~ZQOwnerThread()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    ZQOwnerThread(const ZQOwnerThread&) = delete;
    ZQOwnerThread& operator=(const ZQOwnerThread&) = delete;

    /// Runs `work` on the thread and returns its answer.
    template <typename Work>
    auto Do(Work work) -> decltype(work())
    {
        decltype(work()) answer{};
        Run([&] { answer = work(); });
        return answer;
    }

private:
    void Run(const std::function<void()>& work)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_work = &work;
        m_wake.notify_all();
        m_wake.wait(hold, [this] { return m_work == nullptr; });
    }

    void Loop()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_wake.wait(hold, [this] { return m_stop || m_work != nullptr; });
            if (m_work) {
                (*m_work)();
                m_work = nullptr;
                m_wake.notify_all();
            } else if (m_stop) {
                return;
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    const std::function<void()>* m_work = nullptr;
    bool m_stop = false;
    std::thread m_thread;
};
