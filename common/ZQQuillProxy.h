#pragma once
// Stands for the file manager itself: the single-instance check finds a
// running instance through it, brings its window forward and hands it the
// folder a second start was asked to open.

#include "common/ZQProcessProxy.h"

class ZQQuillProxy : public ZQProcessProxy {
public:
    static constexpr const char* kWindowClassName = "ZQWnd  {7A3E5E04-2D4B-4E61-9F07-3B8C1D2E4A10}";
    static constexpr const char* kMutexName = "ZQMutex  {7A3E5E03-2D4B-4E61-9F07-3B8C1D2E4A10}";

    std::string WindowClassName() const override { return kWindowClassName; }
    std::string MutexName() const override { return kMutexName; }
    /// The program alone: the root value "ExePath" joined with "zqy".
    std::vector<std::string> CommandLine() const override;
};
