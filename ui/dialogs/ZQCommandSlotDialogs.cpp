/*
 * Opens the slot dialogs modally, walking or pausing the command threads through ZQCommandThread's
 * static calls.
 */
#include "ui/dialogs/ZQCommandSlotDialogs.h"

#include "operations/ZQCommandThread.h"
#include "ui/dialogs/CCancelThreadDlg.h"
#include "ui/dialogs/CReportDlg.h"

#include <memory>

bool ZQCommandSlotDialogs::ShowReport(int index)
{
    int at = 0;
    // Slots are counted from First through Next until the index is reached. A negative index, or
    // one past the last slot, reaches none and gives false.
    for (std::shared_ptr<ZQCommandThread> slot = ZQCommandThread::First(); slot;
         slot = ZQCommandThread::Next(), ++at) {
        if (at != index)
            continue;
        // The report is complete only once the slot is idle.
        if (slot->IsBusy())
            return false;
        CReportDlg dialog;
        dialog.title = slot->GetReport().GetTitle();
        dialog.text = slot->GetReport().GetText();
        dialog.DoModal();
        return true;
    }
    return false;
}

void ZQCommandSlotDialogs::CancelThreads()
{
    ZQCommandThread::SetPauseAll(true);
    CCancelThreadDlg dialog;
    dialog.DoModal();
    // The pause is lifted after the dialog closes, whatever the user chose.
    ZQCommandThread::SetPauseAll(false);
}
