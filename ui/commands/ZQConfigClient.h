#pragma once
// Calls into the configuration program `vexset` over the session bus: its
// settings dialogs, each of which blocks the call until the user closes
// it. The caller waits with no time limit in a local event loop that keeps
// painting and serving the program's own bus objects but takes no user
// input. User-interface thread only.

#include <string>

class QDBusConnection;

class ZQConfigClient {
public:
    static constexpr const char* kService = "vmr.zqy.Vexset";
    static constexpr const char* kPath = "/ZQConfig";
    static constexpr const char* kInterface = "vmr.zqy.Vexset.IZQConfig";

    ZQConfigClient() = delete;

    /// Calls the dialog method `method` with the main window's id, which
    /// the dialog is kept above, and the program's X display, where it
    /// opens, and waits for its answer.
    /// False when the program could not be reached or the call failed.
    static bool Call(const std::string& method);

    /// Whether `bus` can reach the program: it runs, the bus can start it,
    /// or its service file is where the bus reads such files (a bus that
    /// has not read its folder again since then still starts it when
    /// called).
    static bool IsInstalled(const QDBusConnection& bus);
};
