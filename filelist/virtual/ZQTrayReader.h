#pragma once
// Reads a shown file tray again on a thread of its own (ZQFileTray::
// ReadInBackground), so that the window answers while a large tray is
// read: a fresh copy is read, with its progress in the status bar, and
// handed to the user-interface thread, where the folder factory's tab
// that still shows the tray takes it in (ZQFileTray::TakeFresh). A tray
// that can no longer be read is opened again through a change of the
// tab's folder, which shows why or falls back to the folder that held it.
//
// The reader owns the fresh copy until it is posted; the tray that
// started it stops it when it goes, and a stopped reader posts nothing.

#include "workers/ZQWorkThread.h"

#include <cstdint>
#include <memory>

class ZQFileTray;

class ZQTrayReader : public ZQWorkThread {
public:
    /// Reads `tray`'s file for the list `tray` is; with `keepMarks` the
    /// result is taken in as an update, else as a re-read. On the
    /// user-interface thread.
    ZQTrayReader(const ZQFileTray& tray, bool keepMarks);
    ~ZQTrayReader() override;

protected:
    bool Run() override;

private:
    std::unique_ptr<ZQFileTray> m_fresh;
    std::uint64_t m_serial;
    bool m_keepMarks;
};
