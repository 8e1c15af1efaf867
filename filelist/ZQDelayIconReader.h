#pragma once
// The delayed icon reader of a listing: a background thread that finds the
// icons of the items that have none and hands them to the user-interface
// thread.
//
// For now it finds no icons and ends at once: the icon lookup and the
// visitor it posts are not built yet. The list starts, names and stops it
// as it will the real one.

#include "operations/ZQWorkThread.h"

#include <string>

class ZQFileList;

class ZQDelayIconReader : public ZQWorkThread {
public:
    ZQDelayIconReader();

    /// The list whose items lack icons (never touched from this thread).
    void SetList(const ZQFileList* list) { m_list = list; }

protected:
    bool Run() override;

private:
    const ZQFileList* m_list = nullptr;
};
