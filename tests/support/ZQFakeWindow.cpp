/*
 * Creates the mutex when a name is given, and the endpoint whose callback appends each message
 * under m_lock and wakes WaitFor; the destructor closes both.
 */
#include "tests/support/ZQFakeWindow.h"

#include "platform/SyncApi.h"

#include <chrono>

ZQFakeWindow::ZQFakeWindow(const std::string& className, const std::string& mutexName)
    : m_wantsMutex(!mutexName.empty())
{
    if (m_wantsMutex)
        m_mutex = plat::CreateMutex(mutexName);
    m_endpoint = plat::CreateWindowEndpoint(className, [this](const std::string& message) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_messages.push_back(message);
        m_arrived.notify_all();
    });
}

ZQFakeWindow::~ZQFakeWindow()
{
    if (m_endpoint)
        plat::CloseWindowEndpoint(m_endpoint);
    if (m_mutex)
        plat::CloseMutex(m_mutex);
}

bool ZQFakeWindow::IsUp() const
{
    return m_endpoint && (!m_wantsMutex || m_mutex);
}

std::vector<std::string> ZQFakeWindow::WaitFor(std::size_t count)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // Returns whatever has arrived when the 10 s pass, so the caller must check the count itself.
    m_arrived.wait_for(hold, std::chrono::seconds(10), [&] { return m_messages.size() >= count; });
    return m_messages;
}
