#pragma once
// A ZQCommandSlot for tests below the command slots: records what it is
// told; pause and cancel are set by the test (or by a hook that runs at
// every change of the current item).

#include "workers/ZQCommandReport.h"
#include "workers/ZQCommandSlot.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ZQFakeCommandSlot final : public ZQCommandSlot {
public:
    void SetTitle(const std::string& name) override { title = name; }
    void SetState(int value) override { state = value; }
    void SetProgress(int percent) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        percents.push_back(percent < 0 ? 0 : percent);
    }
    void SetCurrentItem(const std::string& text) override
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            items.push_back(text);
        }
        if (onItem)
            onItem();
    }
    ZQCommandReport& GetReport() override { return report; }
    bool IsPaused() const override { return paused; }
    bool IsCancelRequested() const override { return cancelled; }
    void RequestCancel() override { cancelled = true; }

    std::string title;
    int state = 0;
    std::vector<int> percents;
    std::vector<std::string> items;
    ZQCommandReport report;
    std::atomic<bool> paused{false};
    std::atomic<bool> cancelled{false};
    std::function<void()> onItem;

private:
    std::mutex m_lock;
};
