/*
 * Runs one search on a worker thread. Start joins any earlier thread, resets the shared progress
 * and queue, and launches Run. Run builds a walk, queues its matches under the mutex and appends
 * them to the tray now and then, then flushes with retries and publishes the result. Abort, Pause
 * and Resume reach the walk through the same mutex and also record their state for a walk not yet
 * created.
 */
#include "vexfind/core/ZQFileSearch.h"

#include "common/ZQClock.h"
#include "filelist/virtual/ZQTrayFile.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "vexfind/core/ZQSearchWalk.h"

#include <exception>
#include <utility>

ZQFileSearch::ZQFileSearch() : m_abortEvent(plat::CreateEvent(plat::TRUE, plat::FALSE)) {}

ZQFileSearch::~ZQFileSearch()
{
    Abort();
    Wait();
    if (m_abortEvent)
        plat::CloseHandle(m_abortEvent);
}

void ZQFileSearch::Start(ZQSearchRequest request)
{
    // Joining first keeps one search at a time, so a previous thread never sees its members
    // overwritten while it still uses them.
    Wait();
    m_request = std::move(request);
    m_abort = false;
    if (m_abortEvent)
        plat::ResetEvent(m_abortEvent);
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
        m_queue.clear();
        m_progress = ZQSearchProgress();
        m_progress.running = true;
    }
    m_thread = std::thread([this] { Run(); });
}

void ZQFileSearch::Abort()
{
    m_abort = true;
    if (m_abortEvent)
        plat::SetEvent(m_abortEvent);
    // m_walk is created on the search thread, so it is read under the mutex; before it exists,
    // m_abort alone carries the request into Walk.
    std::lock_guard lock(m_mutex);
    if (m_walk)
        m_walk->Abort();
}

void ZQFileSearch::Pause()
{
    std::lock_guard lock(m_mutex);
    m_paused = true;
    if (m_walk)
        m_walk->Pause();
}

void ZQFileSearch::Resume()
{
    std::lock_guard lock(m_mutex);
    m_paused = false;
    if (m_walk)
        m_walk->Resume();
}

void ZQFileSearch::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

ZQSearchProgress ZQFileSearch::GetProgress() const
{
    std::lock_guard lock(m_mutex);
    ZQSearchProgress progress = m_progress;
    progress.held = m_walk && m_walk->IsHeld();
    return progress;
}

void ZQFileSearch::Run() noexcept
{
    std::string failure;
    try {
        Walk();
        FlushAtEnd();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "不明なエラー";
    }
    Finish(failure);
}

void ZQFileSearch::Walk()
{
    {
        std::lock_guard lock(m_mutex);
        m_walk = std::make_unique<ZQSearchWalk>(
            m_request.pattern, m_request.subfolders, [this](const std::string& path) { Found(path); },
            [this](const std::string& folder) { Entering(folder); });
        // Replays an Abort or Pause that arrived before the walk existed.
        if (m_abort)
            m_walk->Abort();
        if (m_paused)
            m_walk->Pause();
    }
    m_lastFlush = Clock().TickCount();
    m_walk->Run(m_request.folder);
}

void ZQFileSearch::Found(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_progress.hits;
        // A name no tray line can hold goes straight to unwritten and is never queued.
        if (ZQTrayFile::CanHold(path))
            m_queue.push_back(path);
        else
            m_progress.unwritten.push_back(path);
    }
    FlushWhenDue();
}

void ZQFileSearch::Entering(const std::string& folder)
{
    {
        std::lock_guard lock(m_mutex);
        m_progress.folder = folder;
    }
    FlushWhenDue();
}

void ZQFileSearch::FlushWhenDue()
{
    // Called after every match and folder, so the tray is appended at most once per interval; e.g.
    // last flush 1000 and now 1900 gives 900, below 1200, so nothing is written.
    if (Clock().TickCount() - m_lastFlush < kFlushIntervalMs)
        return;
    Flush();
    m_lastFlush = Clock().TickCount();
}

bool ZQFileSearch::Flush()
{
    // Copies the queue under the lock and writes without it, so the walk can keep queueing during
    // the file write.
    std::vector<ZQTrayLine> lines;
    {
        std::lock_guard lock(m_mutex);
        for (const std::string& path : m_queue)
            lines.push_back({path, std::string()});
    }
    if (lines.empty())
        return true;
    // Only this thread takes from the queue, so the paths written are
    // still its first ones.
    if (!ZQTrayFile::Append(m_request.tray, lines))
        return false;
    std::lock_guard lock(m_mutex);
    // Removes only as many entries as were written, from the front; paths queued during the write
    // stay behind.
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(lines.size()));
    return true;
}

void ZQFileSearch::FlushAtEnd()
{
    // The first attempt is the plain flush; with kFlushAttempts 200, a tray that never takes the
    // lines is tried 200 times in all.
    for (int attempt = 1; !Flush(); ++attempt) {
        if (attempt == kFlushAttempts || m_abort)
            return;
        Clock().Sleep(m_abortEvent, kRetryMs);
    }
}

void ZQFileSearch::Finish(const std::string& failure)
{
    std::lock_guard lock(m_mutex);
    m_progress.unwritten.insert(m_progress.unwritten.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    m_progress.aborted = m_abort;
    m_progress.failure = failure;
    m_progress.running = false;
    if (m_walk)
        m_progress.unreadable = m_walk->GetUnreadable();
    m_walk.reset();
}
