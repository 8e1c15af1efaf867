/*
 * Carries out a proxy's requests through plat's named objects. IsRunning probes the mutex that
 * MutexName names. Activate, Restore, Close and SendDirectory send text messages to the window
 * that WindowClassName names. Start launches the CommandLine argv and, if asked, polls until that
 * window appears. DirectoryOf reads a folder back out of a message on the receiving side, and
 * RootValue reads the program's registry key.
 */
#include "common/ZQProcessProxy.h"

#include "common/ZQClock.h"
#include "common/ZQRegistryString.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "platform/SyncApi.h"
#include "platform/VolumeApi.h"

#include <algorithm>

namespace {

constexpr char kProgramKey[] = "Software\\vmr\\zqy";
// How often a waiting start looks for the new window.
constexpr plat::DWORD kWindowPollMs = 20;

// Waits until the window `className` listens, the process ends, or the
// start's time is up.
void WaitForWindow(plat::HANDLE process, const std::string& className)
{
    const plat::DWORD begin = Clock().TickCount();
    while (!plat::FindWindow(className)) {
        // Unsigned tick arithmetic survives a wrap of the counter: begin 0xFFFFFFF0 and now 0x10
        // give waited 0x20, that is 32 ms.
        const plat::DWORD waited = Clock().TickCount() - begin;
        if (waited >= ZQProcessProxy::kStartWaitMs)
            return;
        // The sleep is capped at the time left, so with 2990 ms waited it sleeps 10 ms, not 20. A
        // false result from Sleep on the process handle ends the wait.
        if (!Clock().Sleep(process, std::min(kWindowPollMs, ZQProcessProxy::kStartWaitMs - waited)))
            return;
    }
}

}  // namespace

bool ZQProcessProxy::IsRunning() const
{
    // Opening the mutex, never creating it, tests that some process holds it, and the handle is
    // closed at once.
    plat::HANDLE mutex = plat::OpenMutex(MutexName());
    if (!mutex)
        return false;
    plat::CloseMutex(mutex);
    return true;
}

bool ZQProcessProxy::Activate() const
{
    return plat::SendWindowMessage(WindowClassName(), kActivateMessage);
}

bool ZQProcessProxy::Restore() const
{
    return plat::SendWindowMessage(WindowClassName(), kRestoreMessage);
}

bool ZQProcessProxy::Close() const
{
    return plat::SendWindowMessage(WindowClassName(), kCloseMessage);
}

bool ZQProcessProxy::Start(bool wait) const
{
    std::vector<std::string> argv = CommandLine();
    if (argv.empty() || argv.front().empty())
        return false;
    argv.front() = plat::ToHost(argv.front());
    // ToHost can give "" for a path it cannot map, and that is refused like an empty argv.
    if (argv.front().empty())
        return false;
    plat::PROCESS_INFORMATION info;
    if (!plat::CreateProcess(argv, plat::GetEnvironmentStrings(), {}, &info))
        return false;
    if (wait)
        WaitForWindow(info.hProcess, WindowClassName());
    plat::CloseHandle(info.hProcess);
    return true;
}

bool ZQProcessProxy::SendDirectory(const std::string& path) const
{
    // A message no longer than the lead means no folder to DirectoryOf, so a bare lead is never
    // sent.
    if (path.empty())
        return false;
    return plat::SendWindowMessage(WindowClassName(), kDirectoryMessage + path);
}

std::string ZQProcessProxy::DirectoryOf(const std::string& message)
{
    const std::string lead = kDirectoryMessage;
    if (message.size() <= lead.size() || message.compare(0, lead.size(), lead) != 0)
        return {};
    return message.substr(lead.size());
}

std::string ZQProcessProxy::RootValue(const std::string& name, const std::string& fallback)
{
    // The fallback is set first because ReadRegistryString leaves the text alone on any error,
    // whose code is dropped.
    std::string value = fallback;
    ReadRegistryString(plat::HKEY_CURRENT_USER, kProgramKey, name, value);
    return value;
}
