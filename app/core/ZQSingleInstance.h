#pragma once
// The single-instance check of start-up. Every instance that goes on marks
// itself as running with the instance mutex, whatever the option says, so
// that a later instance with the option on defers to it. The mutex is held
// until this object goes, at the end of the process.
//
// The main window of a running instance is reached through a window
// endpoint named after its window class; it understands the messages
// below.

#include "platform/WinTypes.h"

inline constexpr char kInstanceMutexName[] = "ZQMutex  {7A3E5E03-2D4B-4E61-9F07-3B8C1D2E4A10}";
inline constexpr char kMainWindowClassName[] = "ZQWnd  {7A3E5E04-2D4B-4E61-9F07-3B8C1D2E4A10}";

/// Messages to the main window: bring it to the front, restore it from
/// minimised or maximised, close it as its close button does.
inline constexpr char kActivateMessage[] = "Activate";
inline constexpr char kRestoreMessage[] = "Restore";
inline constexpr char kCloseMessage[] = "Close";

class ZQSingleInstance {
public:
    ZQSingleInstance() = default;
    ~ZQSingleInstance();
    ZQSingleInstance(const ZQSingleInstance&) = delete;
    ZQSingleInstance& operator=(const ZQSingleInstance&) = delete;

    /// With `forbidSecond` set and another instance running: asks that
    /// instance's window to come to the front and be restored, and answers
    /// false (this process ends; its command line is not passed on).
    /// Otherwise marks this instance as running and answers true.
    bool Check(bool forbidSecond);

    /// True while this instance holds the instance mutex (false only when
    /// it could not be made).
    bool HoldsMutex() const { return m_mutex != nullptr; }

private:
    plat::HANDLE m_mutex = nullptr;
};
