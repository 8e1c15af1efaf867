#pragma once
// Stands for the configuration program `vexset`: it holds its instance
// mutex while it runs, so a second start ends at once instead of showing a
// second launcher.

#include "common/ZQProcessProxy.h"

class ZQConfigProxy : public ZQProcessProxy {
public:
    static constexpr const char* kWindowClassName = "ZQCFGWD{7A3E5E09-2D4B-4E61-9F07-3B8C1D2E4A10}";
    static constexpr const char* kMutexName = "CfgMutex {7A3E5E08-2D4B-4E61-9F07-3B8C1D2E4A10}";
    /// The launcher's caption.
    static constexpr const char* kWindowTitle = "zq/y 設定";

    std::string WindowClassName() const override { return kWindowClassName; }
    std::string MutexName() const override { return kMutexName; }
    /// The program alone: the root value "ExePath" joined with the root
    /// value "vexset" ("vexset.exe" when that value is missing).
    std::vector<std::string> CommandLine() const override;
};
