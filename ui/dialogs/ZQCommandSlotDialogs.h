#pragma once
// The dialogs the main window opens for the command slots: a slot's result
// report, and the cancel dialog with the busy slots paused while it is
// open. User-interface thread only.

class ZQCommandSlotDialogs {
public:
    ZQCommandSlotDialogs() = delete;

    /// Shows the report of slot `index` (0 or 1) when the slot is idle;
    /// false when it is busy or there is no such slot.
    static bool ShowReport(int index);
    /// Pauses the busy slots, lets the user cancel one or both, and lets
    /// them run on.
    static void CancelThreads();
};
