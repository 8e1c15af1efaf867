#pragma once
// Calls into the configuration program `vexset` over the session bus: its
// settings dialogs, each of which blocks the call until the user closes
// it. The caller waits with no time limit in a local event loop that keeps
// painting and serving the program's own bus objects but takes no user
// input. User-interface thread only.

#include <string>

class ZQConfigClient {
public:
    static constexpr const char* kService = "vmr.zqy.Vexset";
    static constexpr const char* kPath = "/ZQConfig";
    static constexpr const char* kInterface = "vmr.zqy.Vexset.IZQConfig";

    ZQConfigClient() = delete;

    /// Calls the method `method` (no arguments) and waits for its answer.
    /// False when the program could not be reached or the call failed.
    static bool Call(const std::string& method);
};
