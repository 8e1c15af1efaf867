#pragma once
// Registration of one of the system's programs with the session bus: a
// D-Bus service file under $XDG_DATA_HOME/dbus-1/services (default
// ~/.local/share) that lets the bus start the program when a client asks
// for its name.

#include <string>

class ZQServiceFile {
public:
    /// The file manager's automation server.
    static constexpr const char* kQuillzapService = "vmr.zqy.Quillzap";
    /// The configuration program.
    static constexpr const char* kVexsetService = "vmr.zqy.Vexset";

    /// The file of the bus name `service`; the bus starts the program with
    /// `switches` after its path ("" for none; a fixed text the bus splits
    /// at blanks).
    explicit ZQServiceFile(std::string service, std::string switches = {});

    /// The service file's path in program grammar, in the user's data
    /// folder; empty when that folder cannot be found.
    std::string GetPath() const;

    /// The file's text for the program at host path `program`, quoted for
    /// the bus's Exec line; empty for a path that no line can carry.
    std::string Contents(const std::string& program) const;

    /// Writes the service file for `program` (a host path), creating its
    /// folders. False with the last error set when it cannot be written
    /// (ERROR_BAD_PATHNAME for a path no Exec line can carry).
    bool Register(const std::string& program) const;

    /// Removes the service file; true also when there was none. False with
    /// the last error set.
    bool Unregister() const;

    /// What the user is told when Register (`registering`) or Unregister
    /// failed: the file and the reason of the last error, so read at once
    /// after the call.
    std::string FailureText(bool registering) const;

private:
    std::string m_service;
    std::string m_switches;
};
