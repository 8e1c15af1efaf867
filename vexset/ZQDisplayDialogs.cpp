/*
 * Starts a copy of the program with the dialog switch, the method and the owner id, with DISPLAY
 * set to the caller's display. Each child's process handle is kept with its callback, and a timer
 * polls every kPollMs while any child runs. When a child has ended, its handle is closed and its
 * callback hears whether it exited with 0; the timer stops once none are left.
 */
#include "vexset/ZQDisplayDialogs.h"

#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "vexset/ZQVexsetCommandLine.h"

#include <QCoreApplication>

#include <regex>
#include <utility>

namespace {

/// ":1.0" ⇒ ":1"; "host:1" ⇒ "host:1".
std::string WithoutScreen(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    // The dot is searched for only after the last colon, so a dot in the host keeps the name
    // whole: "my.host:1" is unchanged, while ":1.0" is cut at the dot to ":1".
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    return colon == std::string::npos || dot == std::string::npos ? display : display.substr(0, dot);
}

/// This program's environment with `display` as its X display.
std::vector<std::string> EnvironmentFor(const std::string& display)
{
    std::vector<std::string> environment;
    // Every inherited DISPLAY entry is dropped first, so the child sees exactly one.
    for (std::string& entry : plat::GetEnvironmentStrings())
        if (!entry.starts_with("DISPLAY="))
            environment.push_back(std::move(entry));
    environment.push_back("DISPLAY=" + display);
    return environment;
}

}  // namespace

ZQDisplayDialogs::ZQDisplayDialogs(std::string program)
    : m_program(program.empty() ? QCoreApplication::applicationFilePath().toStdString() : std::move(program))
{
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
}

ZQDisplayDialogs::~ZQDisplayDialogs()
{
    for (const Dialog& dialog : m_running)
        plat::CloseHandle(dialog.process);
}

bool ZQDisplayDialogs::IsOtherDisplay(const std::string& display)
{
    // An empty display counts as this one, and ":1.0" compares equal to ":1", so a different
    // screen alone is not another display.
    return !display.empty() && WithoutScreen(display) != WithoutScreen(plat::GetEnvironmentVariable("DISPLAY"));
}

bool ZQDisplayDialogs::IsDisplayName(const std::string& display)
{
    // The whole string must match: an optional host of letters, digits and ._/[]:- characters, a
    // colon, a display number and an optional screen, as in "host:1" or ":0.1".
    static const std::regex kDisplayName(R"([A-Za-z0-9._/\[\]:-]*:[0-9]+(\.[0-9]+)?)");
    return std::regex_match(display, kDisplayName);
}

bool ZQDisplayDialogs::Start(const std::string& method, unsigned long long owner, const std::string& display,
                             std::function<void(bool)> finished)
{
    // The owner id travels to the child as decimal text.
    const std::vector<std::string> argv = {m_program, ZQVexsetCommandLine::kDialog, method, std::to_string(owner)};
    plat::PROCESS_INFORMATION started;
    if (!plat::CreateProcess(argv, EnvironmentFor(display), {}, &started))
        return false;
    m_running.push_back({started.hProcess, std::move(finished)});
    m_poll.start();
    return true;
}

void ZQDisplayDialogs::Poll()
{
    for (std::size_t index = 0; index < m_running.size();) {
        plat::DWORD code = plat::STILL_ACTIVE;
        // A query that fails is treated as an ended process, just like an exit code other than
        // STILL_ACTIVE.
        if (plat::GetExitCodeProcess(m_running[index].process, &code) && code == plat::STILL_ACTIVE) {
            ++index;
            continue;
        }
        Dialog ended = std::move(m_running[index]);
        // The entry is removed before its callback runs, so a Start made from the callback only
        // appends; the index stays put because the next entry moves into its place.
        m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(index));
        plat::CloseHandle(ended.process);
        // What it hears may start or end other dialogs.
        ended.finished(code == 0);
    }
    if (m_running.empty())
        m_poll.stop();
}
