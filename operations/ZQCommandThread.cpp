/*
 * Holds the state of one command slot: its name, state, progress, current item and first failure.
 * These are read and written under m_lock or m_failureLock, so the user-interface thread can poll
 * them while the command runs. The slot owns a source and a destination folder object, and
 * replacing either one detaches the old object and opens the new one. A command waits for
 * directory locks in LockDirectories and then runs. Finish tears the slot down in a fixed order:
 * null successors for both folder objects, then the running view, the directory locks and the
 * final event. Only after that is the idle state published, followed by a beep and a refresh of
 * the source folder.
 */
#include "operations/ZQCommandThread.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQRefreshExceptMarkVisitor.h"
#include "filelist/ZQVisitorPost.h"
#include "operations/ZQCancelException.h"
#include "workers/ZQCommandNotifier.h"
#include "workers/ZQDirectoryLocks.h"
#include "workers/ZQLockRequestList.h"

#include <cstdio>
#include <thread>

namespace {

// Shared by all slots: each new slot takes the next value as m_startOrder, so the first slot gets
// 1 and later slots get larger numbers.
std::atomic<std::uint64_t> g_startOrder{0};

}  // namespace

std::string ZQCommandThread::StateName(int state)
{
    // Any value outside the seven named states maps to "状況不明".
    switch (state) {
    case kWaitingForCommand:
        return "命令待ち";
    case kInitialising:
        return "初期化中";
    case kWaitingForLocks:
        return "ロック解放待ち";
    case kRunning:
        return "実行中";
    case kDone:
        return "正常終了";
    case kCancelled:
        return "キャンセル";
    case kFailed:
        return "異常終了";
    default:
        return "状況不明";
    }
}

ZQCommandThread::ZQCommandThread() : m_startOrder(++g_startOrder), m_notifier(CreateCommandNotifier())
{
    // A new slot has an empty ZQNullFiles source before any command is given.
    SetSource(std::make_unique<ZQNullFiles>());
}

ZQCommandThread::~ZQCommandThread()
{
    // Both go through ReplaceOperator with null, so each object is detached and its modified flag
    // cleared before it is deleted.
    SetSource(nullptr);
    SetDestination(nullptr);
}

std::unique_ptr<ZQFileOperator> ZQCommandThread::CloneOperator(const ZQFileOperator& folder)
{
    // Clone answers a ZQFileList. Only a copy that is really a ZQFileOperator is kept, with
    // ownership moving from `copy` to the result; any other kind is deleted along with `copy`, and
    // null is returned.
    std::unique_ptr<ZQFileList> copy = folder.Clone();
    if (auto* typed = dynamic_cast<ZQFileOperator*>(copy.get())) {
        copy.release();
        return std::unique_ptr<ZQFileOperator>(typed);
    }
    return nullptr;
}

namespace {

// Puts `incoming` in `place`. The outgoing object's modified flag is
// cleared first: deleting a snapshot must never re-pack an archive.
void ReplaceOperator(std::unique_ptr<ZQFileOperator>& place, std::unique_ptr<ZQFileOperator> incoming,
                     ZQCommandThread* owner)
{
    if (place) {
        place->SetModified(false);
        place->SetCommandThread(nullptr, nullptr);
    }
    place = std::move(incoming);
    if (place) {
        // The slot is passed as both arguments, and the object is opened only after it is
        // attached.
        place->SetCommandThread(owner, owner);
        place->Open();
    }
}

}  // namespace

void ZQCommandThread::SetSource(std::unique_ptr<ZQFileOperator> source)
{
    ReplaceOperator(m_source, std::move(source), this);
}

void ZQCommandThread::SetDestination(std::unique_ptr<ZQFileOperator> destination)
{
    ReplaceOperator(m_destination, std::move(destination), this);
}

ZQFileOperator* ZQCommandThread::ActiveOperator() const
{
    switch (m_mode) {
    case kSourceMode:
        return m_source.get();
    case kDestinationMode:
        return m_destination.get();
    default:
        return nullptr;
    }
}

void ZQCommandThread::SetTitle(const std::string& name)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_name = name;
    }
    // The report title adds a suffix to the name: "コピー" ⇒ "コピー／実行結果".
    m_report.SetTitle(name + "／実行結果");
}

void ZQCommandThread::SetState(int state)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Out-of-range states are not stored, but the report line, the event and the refresh below
        // still run with them.
        if (state >= kWaitingForCommand && state <= kFailed)
            m_state = state;
    }
    CloseReport(state);
    Notify(GetName(), StateName(state));
    ZQUi().RefreshCommandProgress();
}

void ZQCommandThread::CloseReport(int state)
{
    switch (state) {
    case kDone:
        // A finished command forces progress to 100 before the closing line.
        SetProgress(100);
        m_report.AppendText("\r\n正常終了しました");
        break;
    case kCancelled:
        m_report.AppendText("\r\nキャンセルされました");
        break;
    case kFailed:
        m_report.AppendText("\r\n異常終了しました");
        break;
    default:
        break;
    }
}

// Stores the state and refreshes the view without the report line or event that SetState adds;
// Finish uses it after it has already closed the report and sent the event.
void ZQCommandThread::PublishState(int state)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (state >= kWaitingForCommand && state <= kFailed)
            m_state = state;
    }
    ZQUi().RefreshCommandProgress();
}

void ZQCommandThread::SetProgress(int percent)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Negative percentages become 0; values above 100 are kept as given.
    m_percent = percent < 0 ? 0 : percent;
}

void ZQCommandThread::SetCurrentItem(const std::string& text)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_currentItem = text;
    }
    ZQUi().RefreshCommandProgress();
}

std::string ZQCommandThread::GetName() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_name;
}

int ZQCommandThread::GetState() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_state;
}

int ZQCommandThread::GetProgress() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_percent;
}

std::string ZQCommandThread::GetCurrentItem() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_currentItem;
}

void ZQCommandThread::CountFailure(const std::string& line)
{
    ++m_failures;
    std::lock_guard<std::mutex> hold(m_failureLock);
    // Every failure is counted, but only the first line is kept, so later failures never overwrite
    // it.
    if (m_firstFailure.empty())
        m_firstFailure = line;
}

std::string ZQCommandThread::GetFirstFailure() const
{
    std::lock_guard<std::mutex> hold(m_failureLock);
    return m_firstFailure;
}

std::string ZQCommandThread::DisplayText() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // For name "コピー", state kRunning, 42 percent and item "a.txt" ⇒ "コピー実行中(42 %):a.txt". At 0
    // percent, or in any other state, the percentage is left out.
    std::string text = m_name + StateName(m_state);
    if (m_state == kRunning && m_percent != 0) {
        char percent[32];
        std::snprintf(percent, sizeof percent, "(%d %%)", m_percent);
        text += percent;
    }
    return text + ":" + m_currentItem;
}

bool ZQCommandThread::IsBusy() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Busy is every state from kInitialising to kRunning; all the others count as idle.
    return m_state >= kInitialising && m_state <= kRunning;
}

void ZQCommandThread::Notify(const std::string& name, const std::string& status)
{
    std::shared_ptr<ZQCommandNotifier> notifier;
    {
        std::lock_guard<std::mutex> hold(m_notifierLock);
        // The notifier is copied out under its lock and fired outside it, so Finish or
        // RecreateNotifier can reset the member while an event is being raised.
        notifier = m_notifier;
    }
    if (notifier)
        notifier->ForceFire_GotEvent(name, status, "");
}

void ZQCommandThread::RecreateNotifier()
{
    {
        std::lock_guard<std::mutex> hold(m_notifierLock);
        m_notifier.reset();
    }
    // The new notifier is created with the lock released and stored under it again.
    std::shared_ptr<ZQCommandNotifier> notifier = CreateCommandNotifier();
    std::lock_guard<std::mutex> hold(m_notifierLock);
    m_notifier = std::move(notifier);
}

void ZQCommandThread::LockDirectories(int sourceKind, int destinationKind)
{
    SetState(kWaitingForLocks);
    ZQLockRequestList requests;
    if (m_source && sourceKind != ZQDirectoryLocks::kNone)
        requests.Add(m_source->GetRealPath(), sourceKind);
    if (m_destination && destinationKind != ZQDirectoryLocks::kNone)
        requests.Add(m_destination->GetRealPath(), destinationKind);
    // With nothing to lock there is nothing to wait for.
    while (requests.GetCount() > 0 && !ZQDirectoryLocks::Instance().AcquireAll(requests)) {
        // While waiting, a cancel request ends the command by throwing ZQCancelException instead
        // of trying again, and the thread sleeps kLockRetry between attempts.
        if (IsCancelRequested())
            throw ZQCancelException();
        std::this_thread::sleep_for(kLockRetry);
    }
    SetState(kRunning);
}

std::unique_ptr<ZQFileOperator> ZQCommandThread::TakeNullSuccessor(const ZQFileOperator& old) const
{
    // The successor keeps the old object's shown and real paths but holds no items.
    auto successor = std::make_unique<ZQNullFiles>();
    successor->SetPath(old.GetPath());
    successor->SetRealPath(old.GetRealPath());
    return successor;
}

void ZQCommandThread::Finish(int result)
{
    CloseReport(result);
    // The active object's path and lock mode are read before both folder objects are replaced
    // below.
    const ZQFileOperator* active = ActiveOperator();
    SetCurrentItem("(" + (active ? active->GetPath().GetText() : std::string()) + ")");
    const std::uint32_t lockMode = active ? active->GetLockMode() : 0;
    const ZQPath sourcePath = m_source ? m_source->GetPath() : ZQPath();
    if (m_source)
        SetSource(TakeNullSuccessor(*m_source));
    if (m_destination)
        SetDestination(TakeNullSuccessor(*m_destination));
    {
        std::lock_guard<std::mutex> hold(m_viewLock);
        m_runningView.reset();
    }
    // Releases every directory lock this thread holds.
    ZQDirectoryLocks::Instance().ReleaseThread();
    Notify(GetName(), StateName(result));
    {
        std::lock_guard<std::mutex> hold(m_notifierLock);
        m_notifier.reset();
    }
    // Published last: once the user-interface thread sees the slot idle it
    // may show its report or pick it again, so everything above is done by
    // then. Nothing below touches the slot.
    PublishState(result);
    ZQUi().Beep(MB_ICONINFORMATION);
    if (!sourcePath.IsEmpty()) {
        // Re-reading the source folder also clears its lock marks; a sort
        // write-back's marks survive an update.
        const bool reread = (lockMode & ZQFileList::kLockPutBack) == 0;
        // The refresh is posted as a visitor for the source's path rather than run on this thread.
        PostFolderFactoryVisitor(std::make_unique<ZQRefreshExceptMarkVisitor>(sourcePath, reread));
    }
}
