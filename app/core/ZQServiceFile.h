#pragma once
// Registration of the file manager's automation server with the session
// bus: a D-Bus service file under $XDG_DATA_HOME/dbus-1/services (default
// ~/.local/share) that lets the bus start the program when a client asks
// for its name.

#include <string>

class ZQServiceFile {
public:
    /// The bus name of the automation server.
    static constexpr char kServiceName[] = "vmr.zqy.Quillzap";

    ZQServiceFile() = delete;

    /// The service file's path in program grammar, in the user's data
    /// folder; empty when that folder cannot be found.
    static std::string GetPath();

    /// The file's text for the program at host path `program`, quoted for
    /// the bus's Exec line; empty for a path that no line can carry.
    static std::string Contents(const std::string& program);

    /// Writes the service file for `program` (a host path), creating its
    /// folders. False when it cannot be written.
    static bool Register(const std::string& program);

    /// Removes the service file; true also when there was none.
    static bool Unregister();
};
