#pragma once
// The single-instance check of start-up. Every instance that goes on marks
// itself as running with the instance mutex, whatever the option says, so
// that a later instance with the option on defers to it. The mutex is held
// until this object goes, at the end of the process.

#include "platform/WinTypes.h"

#include <string>

class ZQCommandLine;

class ZQSingleInstance {
public:
    ZQSingleInstance() = default;
    ~ZQSingleInstance();
    ZQSingleInstance(const ZQSingleInstance&) = delete;
    ZQSingleInstance& operator=(const ZQSingleInstance&) = delete;

    /// With `forbidSecond` set and another instance running: asks that
    /// instance's window to come to the front and be restored, hands it
    /// `folder` (program grammar; "" hands nothing) to show, and answers
    /// false (this process ends). Otherwise marks this instance as running
    /// and answers true.
    bool Check(bool forbidSecond, const std::string& folder = {});

    /// The folder a second start hands the running instance: the first of
    /// the command line's "/D=", "/NT=", "/D1=", "/D2=", "/NT1=", "/NT2="
    /// values, made absolute against this process's current directory
    /// (the running instance has its own); "" when none is given.
    static std::string FolderToHandOver(const ZQCommandLine& line);

    /// True while this instance holds the instance mutex (false only when
    /// it could not be made).
    bool HoldsMutex() const { return m_mutex != nullptr; }

private:
    plat::HANDLE m_mutex = nullptr;
};
