#pragma once
// A stand-in for the add-ins: the events of the add-in notifier as lines.

#include "workers/ZQAddinEvents.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

/// Writes down every event the add-in notifier raises as a line; a test
/// may hold the first event back until it lets it go, to keep the thread
/// busy with it.
class ZQRecordingAddinEvents final : public ZQAddinEvents {
public:
    void ForceFire_OnIdle() override { Record("idle"); }
    void ForceFire_OnKeyPressed(int shift, int key) override
    {
        Record("key " + std::to_string(shift) + " " + std::to_string(key));
    }
    void ForceFire_OnWindowSizeChanged(int type) override { Record("size " + std::to_string(type)); }
    void ForceFire_OnEnterKeyPressed(int shift, const std::string& path) override
    {
        Record("enter " + std::to_string(shift) + " " + path);
    }
    void ForceFire_OnDirectoryChanged(const std::string& directory, int pane) override
    {
        Record("dir " + std::to_string(pane) + " " + directory);
    }
    void ForceFire_OnZQExit() override { Record("exit"); }

    std::vector<std::string> Taken()
    {
        std::lock_guard hold(m_lock);
        return std::exchange(m_lines, {});
    }
    /// Waits until `count` lines have come; false when they did not come
    /// within a limit no passing run gets near.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_lines.size() >= count; });
    }
    void HoldFirst()
    {
        std::lock_guard hold(m_lock);
        m_holding = true;
    }
    void Release()
    {
        {
            std::lock_guard hold(m_lock);
            m_holding = false;
        }
        m_changed.notify_all();
    }

private:
    void Record(std::string line)
    {
        std::unique_lock lock(m_lock);
        m_lines.push_back(std::move(line));
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_holding; });
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_holding = false;
};
