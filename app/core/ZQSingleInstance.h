#pragma once
// The single-instance check of start-up. Every instance that goes on marks
// itself as running with the instance mutex, whatever the option says, so
// that a later instance with the option on defers to it. The mutex is held
// until this object goes, at the end of the process. The mutex and the
// main window's endpoint belong to one desktop session (the platform keys
// named objects by the display and the runtime folder), so each session
// has its own instance.

#include "platform/WinTypes.h"

class ZQSingleInstance {
public:
    /// Said on standard error when this instance could not mark itself as
    /// running: a second start then opens a second window.
    static constexpr const char* kNoLockNotice =
        "二重起動の確認ができません: 実行時フォルダを使えないため、次の起動はこのウィンドウを探せません";

    ZQSingleInstance() = default;
    ~ZQSingleInstance();
    ZQSingleInstance(const ZQSingleInstance&) = delete;
    ZQSingleInstance& operator=(const ZQSingleInstance&) = delete;

    /// With `forbidSecond` set and another instance running: asks that
    /// instance's window to come to the front and be restored and answers
    /// false (this process ends); the command line is not passed on.
    /// Otherwise marks this instance as running and answers true.
    bool Check(bool forbidSecond);

    /// True while this instance holds the instance mutex (false only when
    /// it could not be made).
    bool HoldsMutex() const { return m_mutex != nullptr; }

private:
    plat::HANDLE m_mutex = nullptr;
};
