#pragma once
// Deletes a file list that a tab no longer shows, off the user-interface
// thread: deleting a list waits for its own watch thread and icon reader.
// Registered with ZQThreadList by the pane that replaced the list.
//
// What it deletes is held without knowing its type: RetireFolderObject
// hands it a holder that closes the list before deleting it, and tests
// hand it objects of their own. SetList takes any of them and deletes it
// through its own destructor.

#include "workers/ZQWorkThread.h"
#include "workers/ZQWorkThreadRef.h"

#include <memory>

class ZQCleanUpFileList : public ZQWorkThread {
public:
    ZQCleanUpFileList();

    /// Takes the list to delete; set it before Start.
    template <typename List>
    void SetList(std::unique_ptr<List> list)
    {
        m_list = OwnedList(list.release(), [](void* owned) { delete static_cast<List*>(owned); });
    }

protected:
    /// Deletes the list; false when there was none.
    bool Run() override;

private:
    using OwnedList = std::unique_ptr<void, void (*)(void*)>;

    OwnedList m_list{nullptr, nullptr};
};

/// Starts `thread` (its list handed over) and registers it with
/// ZQThreadList. Empty when it could not start, or when the registry is
/// gone (shut-down), which would wait for it no more: the thread object
/// was deleted then, and with it the list, on the calling thread.
ZQWorkThreadRef StartCleanUp(ZQCleanUpFileList* thread);
