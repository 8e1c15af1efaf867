/*
 * Wraps one platform event handle, created unsignalled with the manual-reset flag. Every member
 * first checks for a null handle, so a failed creation makes Set and Reset do nothing and makes
 * both waits answer false.
 */
#include "filelist/detail/ZQStopEvent.h"

#include "common/ZQClock.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"

namespace zqfilelist::detail {

ZQStopEvent::ZQStopEvent() : m_event(plat::CreateEvent(plat::TRUE, plat::FALSE)) {}

ZQStopEvent::~ZQStopEvent()
{
    if (m_event != nullptr)
        plat::CloseHandle(m_event);
}

void ZQStopEvent::Set()
{
    if (m_event != nullptr)
        plat::SetEvent(m_event);
}

void ZQStopEvent::Reset()
{
    if (m_event != nullptr)
        plat::ResetEvent(m_event);
}

bool ZQStopEvent::WaitForChange(plat::HANDLE change) const
{
    if (m_event == nullptr)
        return false;
    // The stop comes first, so that a stop wins over a change pending with it.
    const plat::HANDLE handles[2] = {m_event, change};
    // The stop handle sits at index 0, and a wait on several handles reports the lowest signalled
    // index. So only WAIT_OBJECT_0 + 1, the change alone, answers true, and a stop or WAIT_FAILED
    // answers false.
    return plat::WaitForMultipleObjects(2, handles, plat::FALSE, plat::INFINITE) == plat::WAIT_OBJECT_0 + 1;
}

bool ZQStopEvent::Sleep(plat::DWORD milliseconds) const
{
    return m_event != nullptr && Clock().Sleep(m_event, milliseconds);
}

}  // namespace zqfilelist::detail
