#pragma once
// Registration of one of the system's programs with the session bus, as
// its RegServer and UnregServer switches ask: the service file is written
// or removed, and then a running bus is told to read its service files
// again, so that what it can start changes at once and not only when it
// next starts. The file manager and the configuration program register
// the same way. User-interface thread.

#include <functional>
#include <string>

class ZQServiceFile;

class ZQBusRegistration {
public:
    ZQBusRegistration() = delete;

    /// Writes the service file for the program at host path `program`
    /// (`registering`) or removes it, and has the bus read its service
    /// files again. A failure is told through `notice`, naming the file and
    /// the reason. The program's exit code: 0 when done, 1 when not.
    static int Run(const ZQServiceFile& service, bool registering, const std::string& program,
                   const std::function<void(const std::string&)>& notice);
};
