/*
 * Tests whether HasSessionBusAddress finds a session bus where the bus library would look. The
 * fixture builds a private temporary tree containing a bound Unix socket, a plain file with the
 * socket's name, an empty folder, and a folder holding an executable dbus-launch. Each case sets
 * DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, DISPLAY and PATH into that tree. The cases show the
 * order of lookup: a non-empty address is enough on its own, then a socket in the runtime folder,
 * then a dbus-launch reachable on PATH when DISPLAY is set.
 */
#include "platform/SessionBusApi.h"

#include "tests/support/ZQScopedVariable.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SessionBusApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer.
        std::string pattern = (fs::temp_directory_path() / "zqy-bus-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        for (const char* folder : {"/with-socket", "/with-file", "/empty", "/bin", "/nobin"})
            fs::create_directories(m_root + folder);
        std::ofstream(m_root + "/with-file/bus") << "not a socket";
        std::ofstream(m_root + "/bin/dbus-launch") << "#!/bin/sh\n";
        // Owner execute permission lets a PATH search accept the file; its contents only make it a
        // script.
        fs::permissions(m_root + "/bin/dbus-launch", fs::perms::owner_all);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = m_root + "/with-socket/bus";
        // sun_path is a fixed-size array that must also hold the terminating zero, hence strictly
        // less.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        // Binding is what creates with-socket/bus as a socket file on disk.
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override
    {
        // m_socket stays -1 when SetUp stopped before creating the socket.
        if (m_socket >= 0)
            ::close(m_socket);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string m_root;
    int m_socket = -1;
};

TEST_F(SessionBusApiTest, AnAddressIsFoundWhereTheBusLibraryLooks)
{
    struct Case {
        const char* what;
        std::optional<std::string> address;
        std::optional<std::string> runtime;  // under the test's folder
        std::optional<std::string> display;
        const char* path;  // under the test's folder
        bool expected;
    };
    // An empty address counts as no address: with no socket and no display, that case is false.
    const std::vector<Case> cases = {
        {"an address given", "unix:path=/nowhere", std::nullopt, std::nullopt, "/nobin", true},
        {"an empty address, nothing else", "", "/empty", std::nullopt, "/nobin", false},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, "/nobin", false},
        {"the runtime folder's socket", std::nullopt, "/with-socket", std::nullopt, "/nobin", true},
        {"a plain file where the socket would be", std::nullopt, "/with-file", std::nullopt, "/nobin", false},
        {"no socket in the runtime folder", std::nullopt, "/empty", ":0", "/nobin", false},
        {"a bus started for the display", std::nullopt, "/empty", ":0", "/bin", true},
        {"a bus starter but no display", std::nullopt, "/empty", std::nullopt, "/bin", false},
    };
    for (const Case& c : cases) {
        ZQScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
        // The runtime folder is joined onto m_root, so every case stays inside the test's own
        // tree.
        ZQScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime ? std::optional(m_root + *c.runtime) : std::nullopt);
        ZQScopedVariable display("DISPLAY", c.display);
        // PATH points at either /bin or /nobin, which decides whether dbus-launch can be found.
        ZQScopedVariable path("PATH", m_root + c.path);
        EXPECT_EQ(plat::HasSessionBusAddress(), c.expected) << c.what;
    }
}

}  // namespace
