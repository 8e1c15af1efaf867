#pragma once
// Plays another program's main window for one test: a window endpoint of
// the given class name, and the program's named mutex when one is given,
// recording the messages that arrive. Both go when the object goes.

#include "platform/WinTypes.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class ZQFakeWindow {
public:
    explicit ZQFakeWindow(const std::string& className, const std::string& mutexName = {});
    ~ZQFakeWindow();
    ZQFakeWindow(const ZQFakeWindow&) = delete;
    ZQFakeWindow& operator=(const ZQFakeWindow&) = delete;

    /// Both the endpoint and the mutex (when asked for) were made.
    bool IsUp() const;
    /// The messages received, once `count` have arrived or 10 s have passed.
    std::vector<std::string> WaitFor(std::size_t count);

private:
    plat::HANDLE m_endpoint = nullptr;
    plat::HANDLE m_mutex = nullptr;
    bool m_wantsMutex = false;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_messages;
};
