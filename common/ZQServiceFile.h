#pragma once
// Registration of a program's D-Bus service with the session bus: a
// service file under $XDG_DATA_HOME/dbus-1/services (default
// ~/.local/share) that lets the bus start the program when a client asks
// for its name. Each program that serves on the bus makes one for its own
// name.

#include <string>

class ZQServiceFile {
public:
    /// `service`: the bus name the program owns ("vmr.zqy.Quillzap").
    explicit ZQServiceFile(std::string service);

    /// The service file's path in program grammar, in the user's data
    /// folder; empty when that folder cannot be found.
    std::string GetPath() const;

    /// The file's text for the program at host path `program`, quoted for
    /// the bus's Exec line; empty for a path that no line can carry.
    std::string Contents(const std::string& program) const;

    /// Writes the service file for `program` (a host path), creating its
    /// folders. False when it cannot be written.
    bool Register(const std::string& program) const;

    /// Removes the service file; true also when there was none.
    bool Unregister() const;

private:
    std::string m_service;
};
