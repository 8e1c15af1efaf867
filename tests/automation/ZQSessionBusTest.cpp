/*
 * Checks how the session bus wrapper behaves when no bus can be reached. ThreadNamed scans the
 * kernel's per-thread name files for this process. The test clears every variable the bus library
 * could use to find a bus, then checks three things: registration fails, the notice callback runs
 * exactly once with the fixed notice, and no connection thread was started.
 */
#include "automation/ZQSessionBus.h"

#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedVariable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Whether a thread of this process is named `name`.
bool ThreadNamed(const std::string& name)
{
    // Any failure to open or advance the task directory ends the loop and yields false; it never
    // throws.
    std::error_code error;
    for (fs::directory_iterator task("/proc/self/task", error), end; !error && task != end; task.increment(error)) {
        // Each `comm` file holds the thread's name on its first line. Linux cuts names to 15
        // characters, and "QDBusConnection" is exactly 15, so it matches whole.
        std::ifstream comm(task->path() / "comm");
        std::string shown;
        std::getline(comm, shown);
        if (shown == name)
            return true;
    }
    return false;
}

TEST(ZQSessionBusTest, WithoutABusItSaysSoOnceAndStartsNoBusThread)
{
    EnsureTestApplication();
    // The pid in the folder name keeps concurrent test runs from sharing a runtime folder.
    const fs::path runtime = fs::temp_directory_path() / ("zqy-nobus-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    {
        ZQScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        // An empty, freshly made runtime folder holds no bus socket to find.
        ZQScopedVariable folder("XDG_RUNTIME_DIR", runtime.string());
        ZQScopedVariable display("DISPLAY", std::nullopt);
        std::vector<std::string> notices;
        // The inner block destroys the bus and the scoped variables before the folder is removed
        // below.
        ZQSessionBus bus("vmr.zqy.NoBus");
        EXPECT_FALSE(bus.Register([&](const std::string& text) { notices.push_back(text); }));
        EXPECT_EQ(notices, std::vector<std::string>{ZQSessionBus::kNoBusNotice});
        EXPECT_FALSE(bus.IsRegistered());
        // The bus library's connection thread would run for nothing.
        EXPECT_FALSE(ThreadNamed("QDBusConnection"));
    }
    fs::remove_all(runtime);
}

}  // namespace
