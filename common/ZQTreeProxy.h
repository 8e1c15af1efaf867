#pragma once
// Stands for the directory-tree program `vexroot`, which lies outside the
// system: the file view's tree commands start it, bring it forward, close
// it and hand it the current folder.

#include "common/ZQProcessProxy.h"

class ZQTreeProxy : public ZQProcessProxy {
public:
    static constexpr const char* kWindowClassName = "ZQTrWnd{7A3E5E05-2D4B-4E61-9F07-3B8C1D2E4A10}";
    static constexpr const char* kMutexName = "TreeMutex{7A3E5E06-2D4B-4E61-9F07-3B8C1D2E4A10}";

    std::string WindowClassName() const override { return kWindowClassName; }
    std::string MutexName() const override { return kMutexName; }
    /// The program alone: ProgramPath.
    std::vector<std::string> CommandLine() const override { return {ProgramPath()}; }

    /// The root value "ExePath" joined with the root value "vexroot"
    /// ("vexroot.exe" when that value is missing).
    static std::string ProgramPath();
};
