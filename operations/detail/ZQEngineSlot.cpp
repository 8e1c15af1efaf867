#include "operations/detail/ZQEngineSlot.h"

#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandThread.h"

#include <chrono>
#include <thread>

namespace zqoperations::detail {

namespace {
constexpr std::chrono::milliseconds kPausePoll{500};
}

ZQEngineSlot::ZQEngineSlot(const ZQFileOperator* op) : m_slot(op ? op->GetCommandThread() : nullptr) {}

bool ZQEngineSlot::WaitWhilePausedThenCancelled() const
{
    if (!m_slot)
        return false;
    while (m_slot->IsPaused() && !m_slot->IsCancelRequested())
        std::this_thread::sleep_for(kPausePoll);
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

ZQCommandReport* ZQEngineSlot::GetReport() const
{
    return m_slot ? &m_slot->GetReport() : nullptr;
}

}  // namespace zqoperations::detail
