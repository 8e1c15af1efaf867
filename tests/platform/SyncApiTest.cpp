/*
 * Tests plat's named mutexes and named message endpoints. A mutex lives while any handle to it is
 * open, and later creators get ERROR_ALREADY_EXISTS. Endpoints pass each message whole to a
 * handler. Both kinds of name belong to the desktop session chosen by DISPLAY or WAYLAND_DISPLAY.
 * Inbox turns handler calls, which may come from another thread, into a list a test can wait on
 * with a timeout, and ScopedDisplay switches the session for a scope. Each test closes what it
 * opened, so the names are free again for the next test, and errors are read with
 * plat::GetLastError right after the call that failed.
 */
#include "platform/SyncApi.h"

#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The name holds spaces and braces; MutexFilesStayInThePrivateFolder checks that no file made for
// it has a space in its name.
const std::string kName = "ZQMutex  {7A3E5E03-2D4B-4E61-9F07-3B8C1D2E4A10}";

// Collects what an endpoint receives and lets the test wait for it.
class Inbox {
public:
    // The returned handler captures this, so the Inbox must outlive every endpoint it is given to;
    // each call appends under the lock and wakes any waiting WaitFor.
    plat::WindowMessageHandler Handler()
    {
        return [this](const std::string& message) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(message);
            m_arrived.notify_all();
        };
    }

    // Waits at most five seconds, then returns a copy of whatever has arrived, possibly fewer than
    // count, so a lost message fails the comparison instead of hanging the test.
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait_for(lock, std::chrono::seconds(5), [&] { return m_messages.size() >= count; });
        return m_messages;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_messages;
};

// Every test gets its own ZQPrivateHome; the tests that scan GetTempPath's folder count on it
// holding only files made during that test.
class SyncApiTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
};

TEST_F(SyncApiTest, MutexExistsWhileAnyHolderKeepsItOpen)
{
    // Before any create the name is unknown: null, with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(plat::OpenMutex(kName), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);

    plat::HANDLE first = plat::CreateMutex(kName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_SUCCESS);

    // A second create of the same name still returns a usable handle, and reports through
    // ERROR_ALREADY_EXISTS that the caller was not first.
    plat::HANDLE second = plat::CreateMutex(kName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);

    plat::HANDLE opened = plat::OpenMutex(kName);
    ASSERT_NE(opened, nullptr);
    // Only the exact name matches: kName has two spaces and a different tail.
    EXPECT_EQ(plat::OpenMutex("ZQMutex {other}"), nullptr);

    // The first creator going does not end the mutex while others hold it.
    EXPECT_TRUE(plat::CloseMutex(first));
    EXPECT_TRUE(plat::CloseMutex(second));
    // With first and second closed, opened still holds the mutex, so it can be opened once more.
    plat::HANDLE probe = plat::OpenMutex(kName);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(plat::CloseMutex(probe));

    EXPECT_TRUE(plat::CloseMutex(opened));
    // Closing the last handle ends the mutex, and the name is unknown again.
    EXPECT_EQ(plat::OpenMutex(kName), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);

    // Created again after everyone let go, it counts as new.
    plat::HANDLE again = plat::CreateMutex(kName);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_SUCCESS);
    EXPECT_TRUE(plat::CloseMutex(again));
}

TEST_F(SyncApiTest, MutexFilesStayInThePrivateFolder)
{
    plat::HANDLE mutex = plat::CreateMutex(kName);
    ASSERT_NE(mutex, nullptr);
    std::filesystem::path folder = plat::ToHost(plat::GetTempPath());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        // No file in the temp folder may have a space in its name, though kName has spaces; files
        // > 0 proves the mutex left something there to check.
        EXPECT_EQ(entry.path().filename().string().find(' '), std::string::npos) << entry.path();
    }
    EXPECT_GT(files, 0);
    plat::CloseMutex(mutex);
}

// Sets DISPLAY and WAYLAND_DISPLAY for a scope ("" unsets), as another
// desktop session of the same user has them.
class ScopedDisplay {
public:
    // Saves both old values before changing either; an empty string unsets the variable instead of
    // setting it empty.
    ScopedDisplay(const char* x11, const char* wayland)
    {
        Save("DISPLAY", x11);
        Save("WAYLAND_DISPLAY", wayland);
    }
    // Puts back each saved value, and unsets those that were unset before.
    ~ScopedDisplay()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // Not copyable, so the saved values are restored exactly once.
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    void Save(const char* name, const char* value)
    {
        // The old value is copied into the saved list now, before setenv below may change what
        // getenv's pointer shows.
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (*value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Each variable's name with its old value, or nullopt when it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Named objects belong to one desktop session: a second session of the
// same user (another display) neither finds nor blocks the first's mutex
// and window; another screen of the same display is the same session.
TEST_F(SyncApiTest, EachDisplayHasNamedObjectsOfItsOwn)
{
    Inbox inbox;
    plat::HANDLE mutex = nullptr;
    plat::HANDLE endpoint = nullptr;
    {
        // Inner scope: the mutex and endpoint are made under display :71, and then both variables
        // go back to what they were.
        ScopedDisplay first(":71", "");
        mutex = plat::CreateMutex(kName);
        ASSERT_NE(mutex, nullptr);
        endpoint = plat::CreateWindowEndpoint("ZQWnd  {x}", inbox.Handler());
        ASSERT_NE(endpoint, nullptr);
    }
    struct Row {
        const char* x11;
        const char* wayland;
        bool sameSession;
    };
    // A screen suffix (.1) keeps the session, and DISPLAY wins when WAYLAND_DISPLAY is also set;
    // another display number, Wayland only, or no display at all are other sessions.
    const Row rows[] = {
        {":71", "", true},
        {":71.1", "wayland-0", true},
        {":72", "", false},
        {"", "wayland-0", false},
        {"", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.x11) + " / " + row.wayland);
        ScopedDisplay display(row.x11, row.wayland);
        plat::HANDLE opened = plat::OpenMutex(kName);
        EXPECT_EQ(opened != nullptr, row.sameSession);
        if (opened)
            plat::CloseMutex(opened);
        EXPECT_EQ(plat::FindWindow("ZQWnd  {x}") != 0, row.sameSession);
        // In another session the name is free, so an endpoint of the same name must be creatable
        // there.
        if (!row.sameSession) {
            plat::HANDLE own = plat::CreateWindowEndpoint("ZQWnd  {x}", inbox.Handler());
            EXPECT_NE(own, nullptr);
            if (own)
                plat::CloseWindowEndpoint(own);
        }
    }
    // Closes both objects with DISPLAY back at :71, the session they were made in.
    ScopedDisplay first(":71", "");
    plat::CloseWindowEndpoint(endpoint);
    plat::CloseMutex(mutex);
}

TEST_F(SyncApiTest, CloseMutexRefusesABadHandle)
{
    EXPECT_FALSE(plat::CloseMutex(nullptr));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_HANDLE);
}

TEST_F(SyncApiTest, EndpointReceivesEachMessageWhole)
{
    Inbox inbox;
    plat::HANDLE endpoint = plat::CreateWindowEndpoint("ZQWnd  {x}", inbox.Handler());
    ASSERT_NE(endpoint, nullptr);

    // Non-ASCII text with backslashes and blanks, and a message exactly kMaxWindowMessage bytes
    // long, the largest accepted, since one byte more is refused in SendFailsClearly.
    const std::vector<std::string> sent = {"Activate", "日本語 C:\\パス\\ with blanks",
                                           std::string(plat::kMaxWindowMessage, 'x')};
    for (const std::string& message : sent)
        EXPECT_TRUE(plat::SendWindowMessage("ZQWnd  {x}", message));
    // Vector equality also checks order: the messages arrive in the order they were sent.
    EXPECT_EQ(inbox.WaitFor(sent.size()), sent);
    EXPECT_TRUE(plat::CloseWindowEndpoint(endpoint));
}

TEST_F(SyncApiTest, SendFailsClearly)
{
    struct Row {
        const char* why;
        std::string name;
        std::string message;
        plat::DWORD error;
    };
    Inbox inbox;
    plat::HANDLE endpoint = plat::CreateWindowEndpoint("listening", inbox.Handler());
    ASSERT_NE(endpoint, nullptr);
    // A name nobody listens on gives ERROR_FILE_NOT_FOUND; a message over kMaxWindowMessage bytes,
    // or an empty one, gives ERROR_INVALID_PARAMETER.
    const Row rows[] = {
        {"nobody listens", "ZQWnd  {nobody}", "Activate", plat::ERROR_FILE_NOT_FOUND},
        {"message too long", "listening", std::string(plat::kMaxWindowMessage + 1, 'x'),
         plat::ERROR_INVALID_PARAMETER},
        {"empty message", "listening", "", plat::ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_FALSE(plat::SendWindowMessage(row.name, row.message));
        EXPECT_EQ(plat::GetLastError(), row.error);
    }
    // The endpoint still serves after the refusals, and the inbox holds only "after", so no
    // refused message reached it.
    EXPECT_TRUE(plat::SendWindowMessage("listening", "after"));
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"after"});
    plat::CloseWindowEndpoint(endpoint);
}

TEST_F(SyncApiTest, FindWindowAsksWithoutHandingAnythingOver)
{
    EXPECT_FALSE(plat::FindWindow("ZQWnd  {x}"));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
    Inbox inbox;
    plat::HANDLE endpoint = plat::CreateWindowEndpoint("ZQWnd  {x}", inbox.Handler());
    ASSERT_NE(endpoint, nullptr);
    EXPECT_TRUE(plat::FindWindow("ZQWnd  {x}"));
    // The probe reaches the handler as nothing: the next message is the first.
    EXPECT_TRUE(plat::SendWindowMessage("ZQWnd  {x}", "after"));
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"after"});
    plat::CloseWindowEndpoint(endpoint);
}

TEST_F(SyncApiTest, NameIsTakenOnceAndFreedOnClose)
{
    Inbox first;
    Inbox second;
    plat::HANDLE endpoint = plat::CreateWindowEndpoint("ZQWnd", first.Handler());
    ASSERT_NE(endpoint, nullptr);
    // The first endpoint holds the name: a second create fails with ERROR_ALREADY_EXISTS and does
    // not take it over.
    EXPECT_EQ(plat::CreateWindowEndpoint("ZQWnd", second.Handler()), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);

    EXPECT_TRUE(plat::CloseWindowEndpoint(endpoint));
    // Closing frees the name at once: a send now finds nobody.
    EXPECT_FALSE(plat::SendWindowMessage("ZQWnd", "late"));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);

    endpoint = plat::CreateWindowEndpoint("ZQWnd", second.Handler());
    ASSERT_NE(endpoint, nullptr);
    // The freed name can go to a new handler, and only that handler receives.
    EXPECT_TRUE(plat::SendWindowMessage("ZQWnd", "to second"));
    EXPECT_EQ(second.WaitFor(1), std::vector<std::string>{"to second"});
    plat::CloseWindowEndpoint(endpoint);
}

TEST_F(SyncApiTest, SocketLeftByAnEndedProcessIsTakenOver)
{
    Inbox inbox;
    plat::HANDLE endpoint = plat::CreateWindowEndpoint("ZQWnd", inbox.Handler());
    ASSERT_NE(endpoint, nullptr);
    // A crashed process leaves its socket file behind: copy the node aside,
    // close, and put the dead node back in its place.
    std::filesystem::path folder = plat::ToHost(plat::GetTempPath());
    // Takes the last socket in the listing, so this relies on the endpoint's socket being the only
    // one in the folder.
    std::filesystem::path socket;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_socket())
            socket = entry.path();
    ASSERT_FALSE(socket.empty());
    std::filesystem::path aside = folder / "aside";
    // The hard link keeps the node through the close; the rename puts it back under the socket's
    // name with no process listening on it.
    std::filesystem::create_hard_link(socket, aside);
    plat::CloseWindowEndpoint(endpoint);
    std::filesystem::rename(aside, socket);

    // The leftover file makes a send fail, and a new endpoint of the same name replaces it instead
    // of failing with ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(plat::SendWindowMessage("ZQWnd", "nobody"));
    endpoint = plat::CreateWindowEndpoint("ZQWnd", inbox.Handler());
    ASSERT_NE(endpoint, nullptr);
    EXPECT_TRUE(plat::SendWindowMessage("ZQWnd", "taken over"));
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"taken over"});
    plat::CloseWindowEndpoint(endpoint);
}

TEST_F(SyncApiTest, AThrowingHandlerKeepsTheEndpointServing)
{
    Inbox inbox;
    auto record = inbox.Handler();
    // Records, then throws; "two" arriving after "one" shows the endpoint kept serving after the
    // exception.
    plat::HANDLE endpoint = plat::CreateWindowEndpoint("ZQWnd", [&](const std::string& message) {
        record(message);
        throw std::runtime_error("handler failed");
    });
    ASSERT_NE(endpoint, nullptr);
    EXPECT_TRUE(plat::SendWindowMessage("ZQWnd", "one"));
    EXPECT_TRUE(plat::SendWindowMessage("ZQWnd", "two"));
    EXPECT_EQ(inbox.WaitFor(2), (std::vector<std::string>{"one", "two"}));
    plat::CloseWindowEndpoint(endpoint);
}

}  // namespace
