#pragma once
// The worker thread that looks, once at start-up, at the copies an instance
// of this program that is gone left in the private temporary folder
// (ZQLeftoverCopies): changed ones are kept below the documents and named
// in one message, the rest removed. Off the user-interface thread, since
// removing thousands of copies takes a while.

#include "workers/ZQWorkThread.h"

class ZQLeftoverCheck : public ZQWorkThread {
public:
    ZQLeftoverCheck();

protected:
    /// True whatever it found.
    bool Run() override;
};

/// Starts a registered ZQLeftoverCheck.
void StartLeftoverCheck();
