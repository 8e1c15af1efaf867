/*
 * Routes the archiver libraries' progress callbacks to the command slot of the folder object that
 * started the call. A ZQArchiverCall stores that folder in a thread-local cell for its family and
 * registers the family's callback. The callbacks read the cell back, report progress, wait while
 * the command is paused and turn a cancel request into that family's abort value. The destructor
 * unregisters the owner window and restores the previous cell, so calls can nest on one thread. A
 * callback finds its folder only when it runs on the thread that made the call.
 */
#include "filelist/ZQArchiverCall.h"

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQUiService.h"
#include "filelist/ZQFileOperator.h"
#include "workers/ZQCommandSlot.h"

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr int kFamilyCount = 4;
// How often a paused command's callback rechecks the slot; the archiver stays blocked inside the
// callback meanwhile.
constexpr std::chrono::milliseconds kPausePoll{500};

// The folder object of the call running on this thread, by family.
thread_local ZQFileOperator* t_current[kFamilyCount] = {};

ZQFileOperator*& Cell(ZQArchiverFamily family)
{
    // The enum value indexes the array directly, so every family must lie below kFamilyCount.
    return t_current[static_cast<int>(family)];
}

ArchiverProgressCallback CallbackOf(ZQArchiverFamily family)
{
    switch (family) {
    case ZQArchiverFamily::kLzh:
        return &ArchiverProgress;
    case ZQArchiverFamily::kZip:
        return &ZipArchiverProgress;
    case ZQArchiverFamily::kTar:
        return &TarArchiverProgress;
    case ZQArchiverFamily::kCab:
        return &CabArchiverProgress;
    }
    // Reached only for a value outside the four families; SetOwnerWindowEx then receives a null
    // callback.
    return nullptr;
}

std::string NameOf(const ArchiverProgressInfo* info)
{
    if (!info)
        return {};
    // strnlen keeps the read inside the fixed array when the name fills it without a terminating
    // zero.
    return std::string(info->fileName, strnlen(info->fileName, sizeof info->fileName));
}

ZQCommandSlot* SlotOf(ZQArchiverFamily family)
{
    ZQFileOperator* folder = CurrentArchive(family);
    // Null when no call of this family is active on this thread; the callers then report without a
    // slot.
    return folder ? folder->GetCommandSlot() : nullptr;
}

/// Sleeps while the command is paused; whether it is cancelled.
bool PausedThenCancelled(const ZQCommandSlot& slot)
{
    while (slot.IsPaused() && !slot.IsCancelRequested())
        std::this_thread::sleep_for(kPausePoll);
    return slot.IsCancelRequested();
}

/// The LZH callback's report: to the slot, or to the status bar.
void ShowLzhProgress(ZQCommandSlot* slot, std::uint32_t state, const ArchiverProgressInfo* info)
{
    const std::string name = NameOf(info);
    if (state == kArchiverProgressBegin) {
        if (slot)
            slot->SetProgress(0);
        return;
    }
    if (state == kArchiverProgressWrite) {
        // A file of size 0 has no percent to show.
        if (!info || info->fileSize == 0)
            return;
        const int percent = ArchiverPercent(info);
        if (slot) {
            slot->SetProgress(percent);
            slot->SetCurrentItem(name);
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "LZH処理(%d%%)", percent);
            ZQUi().SetStatusText(text + name);
        }
        return;
    }
    // Any other state only names the current file; without a slot the name goes to the status bar.
    if (slot)
        slot->SetCurrentItem(name);
    else
        ZQUi().SetStatusText(name);
}

/// The ZIP, TAR and CAB callbacks' report to the slot; whether the call
/// is to be aborted.
bool ShowSlotProgress(ZQCommandSlot& slot, std::uint32_t state, const ArchiverProgressInfo* info)
{
    if (state == kArchiverProgressBegin) {
        slot.SetProgress(0);
    } else {
        if (state == kArchiverProgressWrite)
            slot.SetProgress(ArchiverPercent(info));
        slot.SetCurrentItem(NameOf(info));
    }
    // Checked for every state, so a pause holds the archiver even at the first callback.
    return PausedThenCancelled(slot);
}

/// ZIP and TAR: 1 aborts.
std::int32_t AbortOnOne(ZQArchiverFamily family, std::uint32_t state, ArchiverProgressInfo* info)
{
    ZQCommandSlot* slot = SlotOf(family);
    // Without a folder or slot the result is 0, and the call goes on.
    return slot && ShowSlotProgress(*slot, state, info) ? 1 : 0;
}

}  // namespace

ZQFileOperator* CurrentArchive(ZQArchiverFamily family)
{
    return Cell(family);
}

ZQArchiverCall::ZQArchiverCall(ZQArchiver& archiver, ZQArchiverFamily family, ZQFileOperator* folder,
                               ArchiverWindow owner)
    : m_archiver(archiver), m_family(family), m_owner(owner), m_previous(Cell(family))
{
    Cell(family) = folder;
    m_archiver.SetOwnerWindowEx(owner, CallbackOf(family));
}

ZQArchiverCall::~ZQArchiverCall()
{
    // The callback is unregistered before the cell is restored, so it never sees the outer folder
    // for this call.
    m_archiver.KillOwnerWindowEx(m_owner);
    Cell(m_family) = m_previous;
}

int ZQArchiverCall::Run(ArchiverWindow window, const std::string& commandLine)
{
    return m_archiver.Command(window, commandLine);
}

void WaitWhileArchiverRuns(ZQArchiver& archiver, std::chrono::milliseconds step)
{
    while (archiver.GetRunning() != 0)
        std::this_thread::sleep_for(step);
}

int ArchiverPercent(const ArchiverProgressInfo* info)
{
    if (!info || info->fileSize == 0)
        return 0;
    // For example, writeSize 150 of fileSize 600 gives 0.25 × 100 = 25; the cast truncates any
    // fraction.
    return static_cast<int>(static_cast<double>(info->writeSize) / info->fileSize * 100);
}

std::int32_t ArchiverProgress(ArchiverWindow, std::uint32_t, std::uint32_t state, ArchiverProgressInfo* info)
{
    // LZH goes on with 1 and aborts with 0; with no folder registered the call simply goes on.
    if (!CurrentArchive(ZQArchiverFamily::kLzh))
        return 1;
    ZQCommandSlot* slot = SlotOf(ZQArchiverFamily::kLzh);
    ShowLzhProgress(slot, state, info);
    return slot && PausedThenCancelled(*slot) ? 0 : 1;
}

std::int32_t ZipArchiverProgress(ArchiverWindow, std::uint32_t, std::uint32_t state, ArchiverProgressInfo* info)
{
    return AbortOnOne(ZQArchiverFamily::kZip, state, info);
}

std::int32_t TarArchiverProgress(ArchiverWindow, std::uint32_t, std::uint32_t state, ArchiverProgressInfo* info)
{
    return AbortOnOne(ZQArchiverFamily::kTar, state, info);
}

std::int32_t CabArchiverProgress(ArchiverWindow, std::uint32_t, std::uint32_t state, ArchiverProgressInfo* info)
{
    ZQCommandSlot* slot = SlotOf(ZQArchiverFamily::kCab);
    // CAB follows the LZH convention: 0 aborts on cancel, and 1 goes on, also when there is no
    // slot.
    return slot && ShowSlotProgress(*slot, state, info) ? 0 : 1;
}
