/*
 * Carries out the engine's calls on the command slot taken from the operator's command thread, and
 * each call does nothing when there is no slot. The Abort answer, its code and, without a slot,
 * the failure count are kept in this object. RunStep is the one place that asks the user: it
 * retries a step in a loop and asks its questions one at a time under m_askLock, so every thread
 * of one command sees a single Abort.
 */
#include "operations/detail/ZQEngineSlot.h"

#include "common/ZQClock.h"
#include "common/ZQUiService.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandThread.h"
#include "operations/ZQSystemErrorBox.h"
#include "platform/LastError.h"

#include <algorithm>

namespace zqoperations::detail {

namespace {
// How often a pause is polled; a cancel requested during a pause is seen on the next poll, up to
// this many milliseconds later.
constexpr plat::DWORD kPausePollMs = 500;
}

ZQEngineSlot::ZQEngineSlot(const ZQFileOperator* op) : m_slot(op ? op->GetCommandThread() : nullptr) {}

bool ZQEngineSlot::WaitWhilePausedThenCancelled() const
{
    // An Abort is checked first, so a command without a slot still stops after it.
    if (m_aborted)
        return true;
    if (!m_slot)
        return false;
    // A cancel ends the wait even while the command stays paused.
    while (m_slot->IsPaused() && !m_slot->IsCancelRequested())
        Clock().Sleep(nullptr, kPausePollMs);
    return m_slot->IsCancelRequested();
}

bool ZQEngineSlot::IsCancelRequested() const
{
    return m_slot && m_slot->IsCancelRequested();
}

void ZQEngineSlot::RequestCancel() const
{
    if (m_slot)
        m_slot->RequestCancel();
}

void ZQEngineSlot::SetRunning() const
{
    if (m_slot)
        m_slot->SetState(ZQCommandThread::kRunning);
}

void ZQEngineSlot::SetPercent(int percent) const
{
    if (m_slot)
        m_slot->SetProgress(percent);
}

void ZQEngineSlot::SetPercentWithinFile(int percent) const
{
    // An unchanged percent is neither stored nor redrawn, so the many chunks of one percent cost a
    // single redraw.
    if (!m_slot || m_slot->GetProgress() == percent)
        return;
    m_slot->SetProgress(percent);
    ZQUi().RefreshCommandProgress();
}

void ZQEngineSlot::SetCurrentItem(const std::string& text) const
{
    if (m_slot)
        m_slot->SetCurrentItem(text);
}

void ZQEngineSlot::Report(const std::string& text) const
{
    if (m_slot)
        m_slot->GetReport().AppendText(text);
}

void ZQEngineSlot::ReportNewLine() const
{
    if (m_slot)
        m_slot->GetReport().AppendNewLine();
}

ZQStepEnd ZQEngineSlot::RunStep(const std::string& caption, const std::function<bool()>& step, plat::DWORD* error)
{
    if (error)
        *error = 0;
    for (;;) {
        if (m_aborted)
            return ZQStepEnd::kAborted;
        if (step())
            return ZQStepEnd::kDone;
        // Taken at once, before the cancel poll and the lock can change the thread's last error.
        const plat::DWORD code = plat::GetLastError();
        if (error)
            *error = code;
        if (IsCancelRequested())
            return ZQStepEnd::kCancelled;
        // Held through the question, so threads that fail at the same time ask one after another.
        std::lock_guard<std::mutex> hold(m_askLock);
        // Another thread of the command may have been answered meanwhile.
        if (m_aborted)
            return ZQStepEnd::kAborted;
        // Put back for the question, which is given only the caption.
        plat::SetLastError(code);
        switch (AskAfterError(caption)) {
        case ZQErrorChoice::kRetry:
            continue;
        case ZQErrorChoice::kAbort:
            // The code is stored before the flag, so a thread that sees m_aborted set also finds
            // its code.
            m_abortCode = code;
            m_aborted = true;
            return ZQStepEnd::kAborted;
        case ZQErrorChoice::kIgnore:
            return ZQStepEnd::kIgnored;
        }
    }
}

void ZQEngineSlot::ReportFailure(const std::string& line)
{
    Report(line);
    // Kept without its line ends, for the thread-information bar.
    const std::size_t begin = std::min(line.find_first_not_of("\r\n"), line.size());
    const std::string bare = line.substr(begin, line.find_last_not_of("\r\n") + 1 - begin);
    if (m_slot)
        m_slot->CountFailure(bare);
    else
        ++m_failures;
}

int ZQEngineSlot::GetFailureCount() const
{
    return m_slot ? m_slot->GetFailureCount() : m_failures.load();
}

int ZQEngineSlot::EndWithFailures(int result)
{
    Report("\r\n" + std::to_string(GetFailureCount()) + " 個の項目を処理できませんでした");
    if (m_slot)
        SetCurrentItem(m_slot->GetFirstFailure());
    // Only a finished result is turned into a failure; cancelled and other results pass through.
    return result == ZQFileOperator::kDone ? ZQFileOperator::kFailed : result;
}

std::string ZQEngineSlot::FailureText(const std::string& verb, plat::DWORD code)
{
    return verb + "失敗(" + plat::FormatMessage(code) + ")";
}

}  // namespace zqoperations::detail
