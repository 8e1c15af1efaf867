#include "filelist/ZQCleanUpFileList.h"

#include "workers/ZQThreadList.h"

ZQCleanUpFileList::ZQCleanUpFileList() : ZQWorkThread("clean up files") {}

bool ZQCleanUpFileList::Run()
{
    if (!m_list)
        return false;
    m_list.reset();
    return true;
}

ZQWorkThreadRef StartCleanUp(ZQCleanUpFileList* thread)
{
    // Without the registry (the program is shutting down) nothing would
    // wait for the thread, and closing a list may still put changes back
    // into an archive: it is done here.
    ZQThreadList* registry = ZQThreadList::Get();
    ZQWorkThreadRef ref = thread->GetSelfRef();
    if (registry == nullptr || !thread->Start()) {
        ref.Reset();
        // Never ran: only its own reference holds it.
        delete thread;
        return {};
    }
    registry->Add(ref);
    return ref;
}
