#pragma once
// What the system is: the distribution and the kernel, for the reports
// that describe a user's setup.
//
// Returns what Windows returns (FALSE on failure) and sets the thread's
// last error on failure.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// The stand-in for the extended version record.
struct OSVERSIONINFO {
    /// The distribution's os-release file as written ("NAME=...\n..."):
    /// /etc/os-release, else /usr/lib/os-release; "" when neither reads.
    std::string osRelease;
    /// The kernel as uname tells it: "Linux", "6.1.0-18-amd64",
    /// "#1 SMP PREEMPT_DYNAMIC ...", "x86_64".
    std::string sysName;
    std::string release;
    std::string version;
    std::string machine;
};

/// FALSE only when the kernel cannot be asked; a missing os-release file
/// leaves `osRelease` empty and is no failure.
BOOL GetVersionEx(OSVERSIONINFO* info);

}  // namespace plat
