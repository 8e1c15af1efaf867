// Beginning a command thread and the procedure every command thread runs.

#include "operations/ZQCommandThread.h"

#include "filelist/ZQFileOperator.h"
#include "operations/ZQCancelException.h"
#include "workers/ZQDirectoryLocks.h"
#include "operations/detail/ZQRunningCommands.h"

#include <thread>

using zqoperations::detail::ZQRunningCommands;

int ZQCommandThread::Launch(const Plan& plan, Operation operation)
{
    // First, so that a slot nobody shares (a misuse) fails before it
    // changes: the thread must hold the slot as long as it runs.
    std::shared_ptr<ZQCommandThread> self = shared_from_this();
    SetMode(plan.mode);
    SetTitle(plan.title);
    SetState(kInitialising);
    if (m_source)
        m_source->SetLockMode(plan.lockMode);
    {
        std::lock_guard<std::mutex> hold(m_viewLock);
        const ZQFileOperator* active = ActiveOperator();
        m_runningView = active ? CloneOperator(*active) : nullptr;
    }
    ZQRunningCommands::Enter();
    try {
        std::thread([self, plan, operation = std::move(operation)]() mutable {
            try {
                self->RunProcedure(plan, operation);
                // The slot goes before the count does, so that whoever waits
                // for the count may delete what the slot's snapshots used.
                operation = nullptr;
                self.reset();
                ZQRunningCommands::Leave();
            } catch (...) {
                // RunProcedure catches everything; this only guards the
                // bookkeeping around it.
            }
        }).detach();
    } catch (...) {
        // No thread could be made: the slot must not stay busy for ever.
        ZQRunningCommands::Leave();
        Finish(kFailed);
        return kFailed;
    }
    return kDone;
}

void ZQCommandThread::RunProcedure(const Plan& plan, const Operation& operation)
{
    int result = kFailed;
    try {
        RecreateNotifier();
        if (plan.sourceKind != ZQDirectoryLocks::kNone)
            LockDirectories(plan.sourceKind, plan.destinationKind);
        result = operation(*this);
    } catch (const ZQCancelException&) {
        result = kCancelled;
    } catch (...) {
        // Whatever went wrong, the command ends as failed through the
        // normal finish, which releases its locks and shows its report.
        result = kFailed;
    }
    try {
        Finish(result);
    } catch (...) {
        try {
            ZQDirectoryLocks::Instance().ReleaseThread();
            PublishState(kFailed);
        } catch (...) {
            // Nothing is left that could be done on this thread.
        }
    }
}
