/*
 * Drives the program under test from outside, on a private X server, much as a user would. The
 * constructor builds a temporary root with a private home, a work folder and a runtime folder,
 * plus any fixture files. Start launches Xvfb once, spawns the program with an environment
 * pointing only at that root, and waits until the main window is shown, holds the keyboard and has
 * stopped changing. Input goes out through XTest (Key, Type, Click), and results are read back
 * from window titles, pixel grabs (ZQE2EImage), the work folder and the exit status. Every wait
 * runs through WaitFor, which polls until kDeadline, gives up as soon as the program has ended,
 * and saves a picture of the screen on failure. Settings, drives, the editor and environment
 * values must be set before Start, because the environment is built when the program is spawned.
 */
#include "tests/e2e/ZQE2ESession.h"

#include <gtest/gtest.h>

#include <QImage>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Windows come and go while the session looks at them (a dialog closing as
// the windows are listed): a request on one that is gone fails, and the
// caller sees the failure in the request's answer. Xlib's default handler
// would end the test process instead.
int IgnoreGoneWindows(Display*, XErrorEvent* error)
{
    // Only errors on windows that vanished or no longer fit the request pass silently; any other
    // error is printed. Returning 0 lets the failed request's result, not the process's end,
    // report the failure.
    if (error->error_code != BadWindow && error->error_code != BadDrawable && error->error_code != BadMatch)
        std::fprintf(stderr, "e2e: X error %d on request %d\n", error->error_code, error->request_code);
    return 0;
}

// The interval between checks in every polling loop here: WaitFor and Stop.
constexpr auto kPoll = 20ms;
// Ending of the main window's title. Start finds the main window by it, and PaneTitle appends it.
constexpr char kMainTitleEnd[] = " - zq/y";

Display* X(void* display)
{
    return static_cast<Display*>(display);
}

/// Pointers to `strings`, ended by a null one, as an argument or
/// environment list is handed to a new program.
std::vector<char*> NullEnded(const std::vector<std::string>& strings)
{
    // The pointers point into the strings' own buffers, so `strings` must stay alive and unchanged
    // until the pointers are used.
    std::vector<char*> pointers;
    for (const std::string& text : strings)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs `argv` with `environment` (null: this process's), `displayFd` as
/// its descriptor 3, `outputFd` as its standard output (-1: this
/// process's) and the file `errorFile` as its standard error (empty: this
/// process's); its pid, 0 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>* environment, int displayFd = -1,
            int outputFd = -1, const std::string& errorFile = {})
{
    std::vector<char*> args = NullEnded(argv);
    // When no environment is given, the block stays empty and posix_spawnp gets this process's
    // environ instead.
    std::vector<char*> block = environment ? NullEnded(*environment) : std::vector<char*>();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not inherit close-on-exec, so descriptor 3 survives into the
    // child even though the pipe was opened with O_CLOEXEC.
    if (displayFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment ? block.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    // 0 stands for failure; every caller tests the pid for zero.
    return error == 0 ? pid : 0;
}

/// Ends `pid` with SIGTERM, then SIGKILL when it lingers, and reaps it.
void Stop(pid_t pid)
{
    // A pid of 0 or below (a failed spawn) is skipped, since kill on 0 or -1 would signal a whole
    // process group or every process.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // The process gets five seconds to end after SIGTERM, checked every kPoll, before SIGKILL;
    // either way it is reaped, so no zombie is left.
    const auto deadline = Clock::now() + 5s;
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

std::string TestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the name is "session". It names the folder that holds this test's
    // artifacts.
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "session";
}

bool ExecutableOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // Without PATH the search uses "/usr/bin:/bin".
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The `<=` lets the piece after the last colon be checked too. With "/usr/bin:/bin" (13 bytes)
    // the pieces are [0,8) and [9,13), then start 14 ends the loop. An empty piece checks the bare
    // name in the current folder.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

ZQE2EImage ZQE2EImage::Crop(int x, int y, int w, int h) const
{
    ZQE2EImage part;
    // The rectangle is clamped to the image. x = -10, w = 30 on a width of 100 gives left 0 and
    // width 20; a rectangle wholly outside gives width 0.
    const int left = std::clamp(x, 0, width);
    const int top = std::clamp(y, 0, height);
    part.width = std::clamp(x + w, 0, width) - left;
    part.height = std::clamp(y + h, 0, height) - top;
    for (int row = top; row < top + part.height; ++row) {
        // Pixels are stored row-major, so a row starts at row * width.
        const auto first = pixels.begin() + row * width + left;
        part.pixels.insert(part.pixels.end(), first, first + part.width);
    }
    return part;
}

bool ZQE2EImage::IsUniform() const
{
    // An empty image counts as uniform: all_of is true on an empty range, and front() is never
    // reached.
    return std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == pixels.front(); });
}

int ZQE2EImage::Count(std::uint32_t color) const
{
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
}

bool ZQE2EImage::SavePng(const std::string& path) const
{
    if (IsEmpty())
        return false;
    // The QImage wraps the pixel buffer in place, with a stride of width * 4, and Format_RGB32
    // ignores the top byte that Picture clears. The image is saved before the buffer can go away.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(path), "PNG");
}

ZQE2ESession::ZQE2ESession(const std::vector<std::string>& entries)
{
    std::string pattern = (fs::temp_directory_path() / "zqy-e2e-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure the root is empty, and Start refuses to run.
    m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    m_home = m_root + "/home";
    m_work = m_root + "/work";
    for (const char* folder : {"/home/.config", "/home/.local/share", "/home/.cache", "/home/Documents", "/work", "/run"})
        fs::create_directories(m_root + folder);
    // The runtime folder is made owner-only (0700), as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    fs::permissions(m_root + "/run", fs::perms::owner_all);
    for (const std::string& entry : entries) {
        const fs::path path = fs::path(m_work) / entry;
        // An entry ending in '/' makes a folder. Any other entry makes a file holding its own name
        // and a newline: "a/b.txt" creates work/a/b.txt containing "b.txt\n".
        if (entry.ends_with('/')) {
            fs::create_directories(path);
        } else {
            fs::create_directories(path.parent_path());
            std::ofstream(path) << path.filename().string() << "\n";
        }
    }
    m_artifacts = std::string(ZQY_E2E_ARTIFACTS) + "/" + TestName();
    std::error_code ignored;
    // The folder is cleared so that it holds only this run's pictures; it is made again when the
    // first picture is saved.
    fs::remove_all(m_artifacts, ignored);
}

ZQE2ESession::~ZQE2ESession()
{
    // The program is stopped only if it has not already been reaped (no status yet). The display
    // is closed before the server it talks to is stopped.
    if (m_program && !m_status)
        Stop(m_program);
    if (m_display)
        XCloseDisplay(X(m_display));
    Stop(m_server);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

bool ZQE2ESession::CanRun()
{
    return ExecutableOnPath("Xvfb");
}

bool ZQE2ESession::Start(const std::vector<std::string>& arguments)
{
    // A start after the program ended is a restart on the same server.
    if (m_program && !ProgramEnded())
        return false;
    // Window and status from an earlier run are cleared, so the waits below look at the new
    // process only.
    m_program = 0;
    m_status.reset();
    m_mainWindow = 0;
    // A server is started only while no display is open, so a restart reuses the running Xvfb.
    if (m_root.empty() || (!m_display && !StartServer()) || !StartProgram(arguments))
        return false;
    const bool shown = WaitFor(
        [&] {
            m_mainWindow = FindWindow([](const std::string& title) { return title.ends_with(kMainTitleEnd); });
            return m_mainWindow != 0;
        },
        "main window");
    if (!shown)
        return false;
    // Out of the way, so that no item shows the pointer's hover line.
    XTestFakeMotionEvent(X(m_display), -1, 1279, 799, CurrentTime);
    // The main window must take the keyboard and then draw itself before Start reports success, so
    // the first key a test sends is not lost.
    return TakeKeyboard(m_mainWindow, "main window") && WaitUntilDrawn(m_mainWindow, "main window");
}

bool ZQE2ESession::StartServer()
{
    // The read end stays here, and the write end becomes the server's descriptor 3. This copy of
    // the write end is closed so that the pipe reaches EOF if the server dies.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    // The server picks a free display number itself and writes it down.
    m_server = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, nullptr,
                     pipeFds[1]);
    ::close(pipeFds[1]);
    std::string number;
    const auto deadline = Clock::now() + kDeadline;
    // Reading stops at the first newline, at EOF, at a failed spawn, or at kDeadline. The 100 ms
    // poll lets the deadline be checked even when nothing arrives. If "1\n" is written, the
    // display becomes ":1".
    while (m_server && number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) {
        std::fprintf(stderr, "e2e: the X server did not start\n");
        return false;
    }
    const std::string display = ":" + number.substr(0, number.find('\n'));
    m_displayName = display;
    // The handler is process-wide, and it is installed before the display is opened so that it
    // covers the first requests as well.
    XSetErrorHandler(&IgnoreGoneWindows);
    m_display = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    // XTest is needed for every key, motion and button event that the session sends.
    if (!m_display || !XTestQueryExtension(X(m_display), &event, &error, &major, &minor)) {
        std::fprintf(stderr, "e2e: no X display with the XTest extension at %s\n", display.c_str());
        return false;
    }
    return true;
}

void ZQE2ESession::AddDrive(char letter, const std::string& hostFolder)
{
    // Each call adds ";<letter>=<folder>" after the work drive in ZQY_DRIVES. AddDrive('X',
    // "/tmp/x") adds ";X=/tmp/x".
    m_extraDrives += ";" + std::string(1, letter) + "=" + hostFolder;
}

void ZQE2ESession::SetEnvironment(const std::string& name, const std::string& value)
{
    // The value reaches only programs spawned after this call. A later value for the same name
    // replaces an earlier one in Environment.
    m_extraEnvironment.emplace_back(name, value);
}

std::vector<std::string> ZQE2ESession::Environment() const
{
    // These values replace the inherited ones of the same name. They point home, config, data,
    // cache and runtime at the private root, force the xcb platform and map the work drive to the
    // work folder.
    std::vector<std::pair<std::string, std::string>> overrides = {
        {"DISPLAY", m_displayName},
        {"HOME", m_home},
        {"XDG_CONFIG_HOME", m_home + "/.config"},
        {"XDG_DATA_HOME", m_home + "/.local/share"},
        {"XDG_CACHE_HOME", m_home + "/.cache"},
        {"XDG_RUNTIME_DIR", m_root + "/run"},
        {"QT_QPA_PLATFORM", "xcb"},
        {"ZQY_DRIVES", std::string(1, kWorkDrive) + "=" + m_work + m_extraDrives},
        {"LSAN_OPTIONS", std::string("suppressions=") + ZQY_LSAN_SUPPRESSIONS},
    };
#ifdef ZQY_TSAN_PROGRAM_OPTIONS
    overrides.emplace_back("TSAN_OPTIONS", ZQY_TSAN_PROGRAM_OPTIONS);
#endif
    // An extra variable replaces a built-in override of the same name, or is appended; either way
    // each name ends up once in the list.
    for (const auto& [name, value] : m_extraEnvironment) {
        const auto same = std::find_if(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == name; });
        if (same != overrides.end())
            same->second = value;
        else
            overrides.emplace_back(name, value);
    }
    // m_pathFront is put ahead of this process's PATH, so programs placed there are found first.
    if (!m_pathFront.empty()) {
        const char* path = std::getenv("PATH");
        overrides.emplace_back("PATH", m_pathFront + (path ? ":" + std::string(path) : std::string()));
    }
    // No session bus, no user's terminal or documents folder: the program
    // sees the private home only.
    const std::vector<std::string> dropped = {"DBUS_SESSION_BUS_ADDRESS", "TERMINAL", "XDG_DOCUMENTS_DIR",
                                              "WAYLAND_DISPLAY"};
    std::vector<std::string> environment;
    // An inherited variable is kept only if no override has its name and it is not on the dropped
    // list. Overrides are appended afterwards, so each name appears exactly once.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == name; });
        if (!replaced && std::find(dropped.begin(), dropped.end(), name) == dropped.end())
            environment.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);
    return environment;
}

bool ZQE2ESession::StartProgram(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{ZQY_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> environment = Environment();
    // Standard error goes to m_errorFile when set, or else to this process's own.
    m_program = Spawn(argv, &environment, -1, -1, m_errorFile);
    if (!m_program)
        std::fprintf(stderr, "e2e: %s did not start\n", ZQY_PROGRAM);
    return m_program != 0;
}

int ZQE2ESession::SpawnOnDisplay(const std::vector<std::string>& argv, int outputFd)
{
    const std::vector<std::string> environment = Environment();
    // When no output descriptor is given, the child's standard output goes to /dev/null. The
    // parent's copy is closed once the child has its own.
    const int discard = outputFd < 0 ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    const pid_t pid = Spawn(argv, &environment, -1, outputFd < 0 ? discard : outputFd);
    if (discard >= 0)
        ::close(discard);
    return pid;
}

bool ZQE2ESession::Run(const std::vector<std::string>& argv)
{
    const pid_t pid = SpawnOnDisplay(argv, -1);
    if (!pid)
        return false;
    int status = -1;
    // Success means ending within kDeadline with exit status 0. A child that runs too long is
    // stopped and reaped.
    const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, argv.front() + " ended");
    if (!ended)
        Stop(pid);
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> ZQE2ESession::Output(const std::vector<std::string>& argv)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = SpawnOnDisplay(argv, pipeFds[1]);
    ::close(pipeFds[1]);
    std::string output;
    int status = -1;
    bool ended = false;
    if (pid) {
        ended = WaitFor(
            [&] {
                char buffer[4096];
                // The pipe is drained on every check so that a child with a lot of output does not
                // block on a full pipe and never exit.
                for (pollfd ready{pipeFds[0], POLLIN, 0}; ::poll(&ready, 1, 0) > 0;) {
                    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
                    if (got <= 0)
                        break;
                    output.append(buffer, static_cast<std::size_t>(got));
                }
                return ::waitpid(pid, &status, WNOHANG) == pid;
            },
            argv.front() + " output");
        if (!ended)
            Stop(pid);
    }
    char buffer[4096];
    // Once the child has ended, the rest is read up to EOF. EOF comes because this side closed its
    // write end before waiting.
    for (ssize_t got; ended && (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    // Output read from a child that timed out or exited with a non-zero status is thrown away.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::string ZQE2ESession::Host(const std::string& relative) const
{
    // An empty path gives the work folder itself; "a/b" gives work + "/a/b".
    return relative.empty() ? m_work : m_work + "/" + relative;
}

bool ZQE2ESession::Exists(const std::string& relative) const
{
    std::error_code error;
    return fs::exists(Host(relative), error);
}

int ZQE2ESession::TrashedCount(const std::string& name) const
{
    int count = 0;
    std::error_code error;
    // If the trash folder is missing, the error ends the loop and the count is 0. Entries are
    // counted when their names begin with `name`, whatever follows.
    for (fs::directory_iterator entry(m_home + "/.local/share/Trash/files", error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with(name))
            ++count;
    }
    return count;
}

std::string ZQE2ESession::PaneTitle(std::string relative)
{
    // PaneTitle("a/b") gives "<work drive>:\a\b - zq/y".
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return std::string(1, kWorkDrive) + ":\\" + relative + kMainTitleEnd;
}

std::string ZQE2ESession::SettingsStore() const
{
    return m_home + "/.config/vmr/hkcu.reg";
}

void ZQE2ESession::WriteSettings(const std::string& keys) const
{
    fs::create_directories(fs::path(SettingsStore()).parent_path());
    // Each call replaces the whole settings file, so only the keys from the last call before Start
    // remain.
    std::ofstream(SettingsStore()) << "Windows Registry Editor Version 5.00\n\n" << keys;
}

std::string ZQE2ESession::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long long ZQE2ESession::UnnamedFileSize(const std::string& folder) const
{
    std::error_code error;
    // Looks through the program's open descriptors for one linked to a name in `folder` that
    // starts with "#". stat on the /proc link follows it, giving the file's current size. The
    // result is -1 when there is no such descriptor.
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(m_program) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!target.starts_with(folder + "/#"))
            continue;
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0)
            return st.st_size;
    }
    return -1;
}

std::vector<unsigned long> ZQE2ESession::TopLevelWindows() const
{
    std::vector<unsigned long> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root that are viewable are listed, from the bottom of the stack
    // up. Windows that vanish meanwhile fail the attribute query and are skipped.
    if (!XQueryTree(X(m_display), DefaultRootWindow(X(m_display)), &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(X(m_display), children[i], &attributes) && attributes.map_state == IsViewable)
            windows.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return windows;
}

std::string ZQE2ESession::WindowTitle(unsigned long window) const
{
    Display* display = X(m_display);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // Reads up to 4096 32-bit units of _NET_WM_NAME as UTF8_STRING. With 8-bit data, items is the
    // byte count.
    if (XGetWindowProperty(display, window, name, 0, 4096, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    // Programs of the older toolkits (xmessage) name their windows only
    // the old way.
    char* oldName = nullptr;
    if (title.empty() && XFetchName(display, window, &oldName) && oldName) {
        title = oldName;
        XFree(oldName);
    }
    return title;
}

unsigned long ZQE2ESession::FindWindow(const std::function<bool(const std::string&)>& matches) const
{
    // The first match in stacking order from the bottom is returned; 0 means no shown window
    // matched.
    for (unsigned long window : TopLevelWindows())
        if (matches(WindowTitle(window)))
            return window;
    return 0;
}

void ZQE2ESession::FocusWindow(unsigned long window)
{
    XRaiseWindow(X(m_display), window);
    XSetInputFocus(X(m_display), window, RevertToPointerRoot, CurrentTime);
    // The sync makes sure the server has handled the focus change before the next look at where
    // the keyboard is.
    XSync(X(m_display), False);
}

std::string ZQE2ESession::Title() const
{
    return m_mainWindow ? WindowTitle(m_mainWindow) : std::string();
}

std::string ZQE2ESession::TitleStartingWith(const std::string& prefix) const
{
    const unsigned long window = FindWindow([&](const std::string& shown) { return shown.starts_with(prefix); });
    return window ? WindowTitle(window) : std::string();
}

bool ZQE2ESession::WaitForTitle(const std::string& title)
{
    return WaitFor([&] { return Title() == title; }, "title " + title);
}

bool ZQE2ESession::WaitForWindow(const std::string& title)
{
    return WaitForWindowWhere([&](const std::string& shown) { return shown == title; }, "window " + title) != 0;
}

unsigned long ZQE2ESession::WaitForWindowWhere(const std::function<bool(const std::string&)>& matches,
                                               const std::string& what)
{
    unsigned long window = 0;
    if (!WaitFor(
            [&] {
                window = FindWindow(matches);
                return window != 0;
            },
            what))
        return 0;
    return TakeKeyboard(window, what) && WaitUntilDrawn(window, what) ? window : 0;
}

bool ZQE2ESession::TakeKeyboard(unsigned long window, const std::string& what)
{
    // While m_keyboardLeft is set, the session never moves the focus itself and only waits for the
    // program to do it.
    if (!m_keyboardLeft)
        FocusWindow(window);
    // Without a window manager the program may give the keyboard to a
    // window it raises itself; the keys wait until it is here.
    return WaitFor(
        [&] {
            if (HasKeyboard(window))
                return true;
            // The window is refocused only when no shown window holds the keyboard, so focus the
            // program gave to its own window is never taken away.
            if (!m_keyboardLeft && KeyboardWindow() == 0)
                FocusWindow(window);
            return false;
        },
        what + " having the keyboard");
}

bool ZQE2ESession::WaitForNoWindow(const std::string& title)
{
    // After the window is gone, the wait goes on until some window holds the keyboard again.
    return WaitFor([&] { return FindWindow([&](const std::string& shown) { return shown == title; }) == 0; },
                   "no window " + title) &&
           WaitForKeyboard("the keyboard after " + title);
}

bool ZQE2ESession::WaitForKeyboard(const std::string& what)
{
    // The window that closed had the keyboard: it goes where the program
    // or, playing the window manager, the session gives it, and a key
    // sent before would go nowhere.
    return WaitFor(
        [&] {
            if (KeyboardWindow() != 0)
                return true;
            const unsigned long top = TopWindow();
            // Nothing shown means nothing left to focus, so the wait ends at once.
            if (top == 0)
                return true;  // nothing left to type into
            if (!m_keyboardLeft)
                FocusWindow(ClientOf(top));
            return false;
        },
        what);
}

unsigned long ZQE2ESession::TopLevelOf(unsigned long window) const
{
    Display* display = X(m_display);
    const Window rootWindow = DefaultRootWindow(display);
    // Climbs parents until it reaches a child of the root. None, PointerRoot, the root itself, and
    // a failed query all give 0.
    while (window != 0 && window != PointerRoot && window != rootWindow) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == rootWindow)
            return window;
        window = parent;
    }
    return 0;
}

unsigned long ZQE2ESession::KeyboardWindow() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(X(m_display), &focus, &revert);
    const unsigned long top = TopLevelOf(focus);
    const std::vector<unsigned long> shown = TopLevelWindows();
    // Focus that sits in no shown top-level window counts as no keyboard at all.
    if (std::find(shown.begin(), shown.end(), top) == shown.end())
        return 0;
    // A window that no window manager handles (a window manager's own
    // helper window, which it gives the keyboard while no program's
    // window has it) takes no keys meant for the program.
    XWindowAttributes attributes;
    return XGetWindowAttributes(X(m_display), top, &attributes) && !attributes.override_redirect ? top : 0;
}

bool ZQE2ESession::HasKeyboard(unsigned long window) const
{
    const unsigned long top = KeyboardWindow();
    // Both sides are reduced to top-level windows, so focus on an inner widget still counts for
    // the window that holds it.
    return top != 0 && top == TopLevelOf(window);
}

unsigned long ZQE2ESession::TopWindow() const
{
    // Listed from the bottom of the stack up.
    const std::vector<unsigned long> shown = TopLevelWindows();
    // The topmost shown window that is not override-redirect, which leaves pop-up menus out.
    for (auto window = shown.rbegin(); window != shown.rend(); ++window) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(X(m_display), *window, &attributes) && !attributes.override_redirect)
            return *window;
    }
    return 0;
}

unsigned long ZQE2ESession::ClientOf(unsigned long window) const
{
    // A window manager's frame holds the program's window, which is the
    // one that takes keys.
    if (!WindowTitle(window).empty())
        return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long client = 0;
    if (XQueryTree(X(m_display), window, &root, &parent, &children, &count)) {
        for (unsigned int i = count; i > 0 && client == 0; --i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(X(m_display), children[i - 1], &attributes) || attributes.map_state != IsViewable)
                continue;
            const unsigned long inner = ClientOf(children[i - 1]);
            if (!WindowTitle(inner).empty())
                client = inner;
        }
    }
    if (children)
        XFree(children);
    return client ? client : window;
}

bool ZQE2ESession::WaitUntilDrawn(unsigned long window, const std::string& what)
{
    // A window takes keys once it is up and has drawn itself: as a user
    // does, look until the picture holds still. Buttons pressed by their
    // mnemonic stay down for a tenth of a second before they act, so the
    // picture must hold longer than that.
    constexpr auto kStill = 300ms;
    // `last` starts empty, so the first picture always counts as a change. Each change restarts
    // the clock. The wait succeeds once the same non-empty picture has been seen for 300 ms, about
    // fifteen checks at 20 ms plus the time taken by the grabs.
    ZQE2EImage last;
    auto since = Clock::now();
    return WaitFor(
        [&] {
            ZQE2EImage now = Picture(window);
            if (now.IsEmpty() || now != last) {
                last = std::move(now);
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= kStill;
        },
        what + " drawn");
}

bool ZQE2ESession::WaitUntilStill(const std::string& title)
{
    // An unknown title gives window 0, whose picture is always empty, so the wait fails at the
    // deadline.
    return WaitUntilDrawn(FindWindow([&](const std::string& shown) { return shown == title; }), title);
}

bool ZQE2ESession::KeyOf(unsigned long symbol, unsigned int& keycode, bool& shifted) const
{
    if (symbol == NoSymbol)
        return false;
    keycode = XKeysymToKeycode(X(m_display), symbol);
    if (keycode == 0)
        return false;
    // Level 0 of group 0 is the plain key and level 1 the shifted one. For a key whose levels are
    // 'a' and 'A', the symbol 'A' gives shifted true and 'a' gives false.
    shifted = XkbKeycodeToKeysym(X(m_display), static_cast<KeyCode>(keycode), 0, 0) != symbol &&
              XkbKeycodeToKeysym(X(m_display), static_cast<KeyCode>(keycode), 0, 1) == symbol;
    return true;
}

void ZQE2ESession::PressKey(unsigned int keycode, bool down)
{
    XTestFakeKeyEvent(X(m_display), keycode, down ? True : False, CurrentTime);
}

void ZQE2ESession::HoldKey(const std::string& name, bool down)
{
    unsigned int keycode = 0;
    bool shifted = false;
    // An unknown key name fails the test and sends nothing.
    if (!KeyOf(XStringToKeysym(name.c_str()), keycode, shifted)) {
        ADD_FAILURE() << "no key " << name;
        return;
    }
    PressKey(keycode, down);
    XSync(X(m_display), False);
}

bool ZQE2ESession::Click(const std::string& title, int x, int y)
{
    const unsigned long window = FindWindow([&](const std::string& shown) { return shown == title; });
    if (window == 0)
        return false;
    Display* display = X(m_display);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return true;
}

void ZQE2ESession::Key(const std::string& combination)
{
    std::vector<std::string> modifiers;
    std::string rest = combination;
    // Splits at every '+' except a last one. "ctrl+shift+a" gives ctrl and shift with key "a", and
    // "ctrl++" gives ctrl with key "+".
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        modifiers.push_back(rest.substr(0, plus));
        rest = rest.substr(plus + 1);
    }
    SendKey(XStringToKeysym(rest.c_str()), modifiers);
}

void ZQE2ESession::Type(const std::string& text)
{
    // Latin-1 characters are their own key symbols.
    for (const char c : text)
        SendKey(static_cast<unsigned char>(c), {});
}

bool ZQE2ESession::OpenInFirstPane(const std::string& hostPath, const std::string& title)
{
    // Each step waits for a change in the window's picture above its bottom 60 rows, as the sign
    // that the keys arrived. If a step changes nothing there, the wait fails.
    ZQE2EImage before = AboveBottom(Shot());
    Key("alt+1");
    if (!WaitFor([&] { return AboveBottom(Shot()) != before; }, "the path box's focus"))
        return false;
    before = AboveBottom(Shot());
    Type(hostPath);
    if (!WaitFor([&] { return AboveBottom(Shot()) != before; }, "the typed path"))
        return false;
    Key("Return");
    return WaitForTitle(title);
}

void ZQE2ESession::SendKey(unsigned long symbol, const std::vector<std::string>& modifiers)
{
    // Keys go where the keyboard is, and only once a window has it; when
    // none has, the window on top gets it, as a window manager gives it.
    if (!WaitForKeyboard("the keyboard for a key"))
        ADD_FAILURE() << "a key with no window to take it";

    unsigned int keycode = 0;
    bool shifted = false;
    if (!KeyOf(symbol, keycode, shifted)) {
        ADD_FAILURE() << "no key for the symbol " << symbol;
        return;
    }
    std::vector<unsigned int> held;
    for (const std::string& modifier : modifiers) {
        // Only ctrl, shift and alt are known. Any other modifier fails the test before any key
        // goes down.
        const char* name = modifier == "ctrl" ? "Control_L" : modifier == "shift" ? "Shift_L" : modifier == "alt" ? "Alt_L" : nullptr;
        if (!name) {
            ADD_FAILURE() << "no modifier " << modifier;
            return;
        }
        held.push_back(XKeysymToKeycode(X(m_display), XStringToKeysym(name)));
    }
    // Shift is added when the symbol sits on the key's shifted level, so "A" types a capital
    // letter without a "shift+".
    if (shifted)
        held.push_back(XKeysymToKeycode(X(m_display), XK_Shift_L));
    // Modifiers go down in order and come up in reverse, around one press and release of the key.
    for (unsigned int modifier : held)
        PressKey(modifier, true);
    PressKey(keycode, true);
    PressKey(keycode, false);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        PressKey(*modifier, false);
    XSync(X(m_display), False);
}

void ZQE2ESession::Click(int x, int y, int button)
{
    Display* display = X(m_display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // x and y are relative to the main window. The button number is X's: 1 is the left button and
    // 3 the right.
    XTranslateCoordinates(display, m_mainWindow, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), True, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(display, False);
}

std::vector<unsigned long> ZQE2ESession::Popups() const
{
    std::vector<unsigned long> popups;
    for (unsigned long window : TopLevelWindows()) {
        XWindowAttributes attributes;
        // Pop-ups are override-redirect top-level windows other than the main window that are
        // larger than 20 pixels on both sides; smaller ones are skipped.
        if (window != m_mainWindow && XGetWindowAttributes(X(m_display), window, &attributes) &&
            attributes.override_redirect && attributes.width > 20 && attributes.height > 20)
            popups.push_back(window);
    }
    return popups;
}

unsigned long ZQE2ESession::FindPopup() const
{
    const std::vector<unsigned long> popups = Popups();
    return popups.empty() ? 0 : popups.front();
}

bool ZQE2ESession::WaitForSubmenu()
{
    std::vector<unsigned long> popups;
    // A submenu is the second pop-up. The last in the list is the one highest in the stack, and
    // that is the one waited on.
    if (!WaitFor([&] { return (popups = Popups()).size() >= 2; }, "a menu's submenu"))
        return false;
    return WaitUntilDrawn(popups.back(), "the submenu");
}

bool ZQE2ESession::WaitForPopup()
{
    unsigned long popup = 0;
    if (!WaitFor([&] { return (popup = FindPopup()) != 0; }, "a pop-up menu"))
        return false;
    return WaitUntilDrawn(popup, "the pop-up menu");
}

bool ZQE2ESession::WaitForNoPopup()
{
    return WaitFor([&] { return FindPopup() == 0; }, "no pop-up menu");
}

ZQE2EImage ZQE2ESession::Root() const
{
    return Picture(DefaultRootWindow(X(m_display)));
}

ZQE2EImage ZQE2ESession::ShotOf(const std::string& title) const
{
    return Picture(FindWindow([&](const std::string& shown) { return shown == title; }));
}

ZQE2EImage ZQE2ESession::Shot() const
{
    return Picture(m_mainWindow);
}

ZQE2EImage ZQE2ESession::Picture(unsigned long window) const
{
    ZQE2EImage image;
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(X(m_display), window, &attributes))
        return image;
    // Grabs the whole window. The mask keeps 24 bits of each pixel, so pictures compare equal
    // whatever the top byte held.
    XImage* shot = XGetImage(X(m_display), window, 0, 0, static_cast<unsigned int>(attributes.width),
                             static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return image;
    image.width = shot->width;
    image.height = shot->height;
    image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFF);
    XDestroyImage(shot);
    return image;
}

ZQE2EImage ZQE2ESession::AboveBottom(const ZQE2EImage& window)
{
    // Drops the bottom 60 rows; windows lower than that give an empty image.
    return window.Crop(0, 0, window.width, window.height - 60);
}

void ZQE2ESession::Save(const ZQE2EImage& image, const std::string& name) const
{
    std::error_code ignored;
    fs::create_directories(m_artifacts, ignored);
    // The artifacts folder is made on demand, so a test that saves nothing leaves no folder
    // behind.
    image.SavePng(m_artifacts + "/" + name + ".png");
}

bool ZQE2ESession::WaitFor(const std::function<bool()>& condition, const std::string& what)
{
    const auto deadline = Clock::now() + kDeadline;
    // The condition is checked before the end of the program, so a wait that is already met
    // succeeds even after the program has ended.
    while (!condition()) {
        if (Clock::now() > deadline || ProgramEnded()) {
            std::string name = what;
            // The picture is named after what was waited for, with slashes, backslashes and blanks
            // turned into '_': "title W:\a" becomes "failed-title_W:_a.png".
            std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ' '; }, '_');
            if (m_display)
                Save(Root(), "failed-" + name);
            std::fprintf(stderr, "e2e: waited in vain for %s (title \"%s\"); the screen is in %s\n", what.c_str(),
                         Title().c_str(), m_artifacts.c_str());
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

bool ZQE2ESession::StartInBothPanes(const std::string& folder)
{
    // The same folder is opened in both panes. Tab then moves to a pane, and the title names the
    // folder.
    if (!Start({"/D1=" + Host(folder), "/D2=" + Host(folder)}))
        return false;
    // Both panes show the folder; the title names it once a pane is chosen.
    Key("Tab");
    return WaitForTitle("W:\\" + folder + " - zq/y");
}

void ZQE2ESession::UseTheStandardViewerFor(const std::string& extension) const
{
    // Sets the extension's SelectViewer and KillByShift to 0 and SelectEditor to 1. This replaces
    // any settings written before.
    WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Extension\\" + extension + "]\n"
                  "\"SelectViewer\"=dword:00000000\n"
                  "\"KillByShift\"=dword:00000000\n"
                  "\"SelectEditor\"=dword:00000001\n");
}

void ZQE2ESession::UseEditor(const std::string& body)
{
    const std::string bin = m_home + "/bin";
    fs::create_directories(bin);
    // The script runs `body` and then appends its first argument to edited.log in the private
    // home. Because the script goes on straight after it, `body` must end with a newline.
    std::ofstream(bin + "/zqedit") << "#!/bin/sh\n"
                                   << body << "printf '%s\\n' \"$1\" >> '" << m_home << "/edited.log'\n";
    fs::permissions(bin + "/zqedit", fs::perms::owner_all);
    // The folder goes ahead on PATH, so the name zqedit finds this script once the program is next
    // started.
    PrependPath(bin);
    WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options]\n"
                  "\"Editor\"=\"zqedit\"\n"
                  "\"AddOptionOnEdit\"=dword:00000000\n");
}

std::string ZQE2ESession::WaitForTitleStartingWith(const std::string& prefix, const std::string& what)
{
    std::string title;
    // A wait that fails leaves the title empty, and the empty title is what is returned.
    WaitFor([&] { return !(title = TitleStartingWith(prefix)).empty(); }, what);
    return title;
}

// The viewer's title counts the lines read so far: while a large file is
// read it changes, so the window is told by the start of its title.
std::string ZQE2ESession::WaitForViewer(const std::string& file)
{
    const std::string prefix = file + " - ";
    const auto isViewer = [&](const std::string& shown) { return shown.starts_with(prefix); };
    // The title is read again after the window is focused and drawn, since reading may have
    // changed it in the meantime.
    return WaitForWindowWhere(isViewer, "the viewer on " + file) != 0 ? TitleStartingWith(prefix) : std::string();
}

bool ZQE2ESession::WaitForViewerClosed(const std::string& file)
{
    return WaitFor([&] { return TitleStartingWith(file + " - ").empty(); }, "the viewer on " + file + " closed") &&
           WaitForKeyboard("the keyboard after the viewer");
}

bool ZQE2ESession::Quit()
{
    // Three titles: the quit question, the command list shown instead while a command still runs,
    // and the refusal that may follow a yes.
    const std::string question = "終了の確認";
    const std::string commands = "命令のキャンセル";
    const std::string refused = "終了";
    // A command that was just ended may take a moment to wind down, and
    // while it runs Ctrl+Q shows the command list instead of the question.
    const auto deadline = Clock::now() + kDeadline;
    // Each round sends Ctrl+Q and answers whichever window appears, then tries again after 200 ms.
    // Only the start of each round is held to kDeadline; the waits inside have deadlines of their
    // own.
    while (Clock::now() < deadline) {
        Key("ctrl+q");
        if (!WaitFor([&] { return TitleStartingWith(question) == question || TitleStartingWith(commands) == commands; },
                     "the question or the command list"))
            return false;
        if (TitleStartingWith(question) == question) {
            if (!WaitForWindow(question))
                return false;
            Key("alt+y");
            const auto refusedShown = [&] {
                return FindWindow([&](const std::string& shown) { return shown == refused; }) != 0;
            };
            // WaitFor gives up as the program ends: its end is looked at after.
            const bool seen = WaitFor([&] { return ProgramEnded() || refusedShown(); }, "the program's end or its refusal");
            // The end of the program is checked even when the wait succeeded, since the refusal
            // and the end can both have come. Quitting succeeds only with exit status 0.
            if (ProgramEnded())
                return m_status == 0;
            if (!seen)
                return false;
            // A worker of the program's own (the clean-up of a folder just
            // left) still ran: the refusal is answered and the quit tried again.
            if (!WaitForWindow(refused))
                return false;
            Key("Return");
            if (!WaitForNoWindow(refused))
                return false;
            std::this_thread::sleep_for(200ms);
            continue;
        }
        if (!WaitForWindow(commands))
            return false;
        Key("Escape");
        if (!WaitForNoWindow(commands))
            return false;
        std::this_thread::sleep_for(200ms);
    }
    std::fprintf(stderr, "e2e: a command still ran at every Ctrl+Q for %lld s\n",
                 static_cast<long long>(kDeadline.count()));
    return false;
}

bool ZQE2ESession::ProgramEnded()
{
    // With no program running, this reports an end, so every WaitFor gives up at once.
    if (m_status || !m_program)
        return true;
    int status = 0;
    if (::waitpid(m_program, &status, WNOHANG) != m_program)
        return false;
    // The status is the exit code, or 128 plus the signal: SIGKILL (9) gives 137. Once set, later
    // calls return without waiting again.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

std::optional<int> ZQE2ESession::WaitForExit()
{
    // The status stays empty if the program is still running at the deadline.
    WaitFor([&] { return ProgramEnded(); }, "the program's end");
    return m_status;
}
