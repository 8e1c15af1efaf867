// The program's start, from its launch until its window's first picture is
// on the screen, against a minimal Qt Widgets window showing a list started
// the same way; and its quit, from the question's Yes until the process is
// gone. Both run the real program on an X server of their own with a
// private session bus, as the end-to-end scenarios do, and take the medians
// of full runs.

#include "bench/ZQRatioReporter.h"
#include "tests/e2e/ZQE2ESession.h"
#include "tests/e2e/ZQPrivateBus.h"
#include "ui/mainframe/ZQFirstPaintProbe.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 7;
constexpr const char* kMinimalFlag = "--minimal-window";

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The baseline, in a process of its own: a main window with a list of a
// few names, ended once its first picture is on the screen.
int MinimalWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* list = new QListWidget(&window);
    for (int i = 0; i < 20; ++i)
        list->addItem(QStringLiteral("file %1.txt").arg(i));
    window.setCentralWidget(list);
    // As large as the program opens on its first start.
    window.resize(1024, 720);
    ZQFirstPaintProbe::InstallIfAsked(window, [] { QCoreApplication::quit(); });
    window.show();
    return QApplication::exec();
}

class StartupBench {
public:
    StartupBench() : m_session({"a.txt", "b.txt", "folder/"}), m_bus(m_session), m_probe(m_session.Home() + "/first-paint")
    {
        m_session.SetEnvironment("ZQY_FIRST_PAINT_PROBE", m_probe);
    }

    /// The first start also starts the X server and warms the page cache;
    /// it is not counted.
    bool WarmUp() { return StartProgram() > 0 && Quit() > 0; }

    void MeasureOnce()
    {
        m_reporter.Add("zqy start", StartProgram());
        // The session runs other programs only while the program runs.
        m_reporter.Add("minimal window start", StartMinimalWindow());
        m_reporter.Add("zqy quit", Quit());
    }

    void Print() const
    {
        m_reporter.PrintRatio("start until the first picture of the window, vs a minimal Qt window with a list",
                              "zqy start", "minimal window start", "at most 1.20");
        const double quit = m_reporter.Median("zqy quit");
        if (quit > 0)
            std::printf("quit from the question's Yes until the process is gone: %.1f ms (median of %d; aim: at most "
                        "200 ms)\n",
                        quit * 1e3, kRuns);
        else
            std::printf("quit from the question's Yes until the process is gone: not measured\n");
    }

private:
    /// Seconds from the launch to the first picture; 0 when it failed.
    double StartProgram()
    {
        std::filesystem::remove(m_probe);
        const double start = Now();
        return m_session.Start() ? Reading() - start : 0;
    }

    double StartMinimalWindow()
    {
        std::filesystem::remove(m_probe);
        const double start = Now();
        const std::string self = std::filesystem::read_symlink("/proc/self/exe");
        return m_session.Run({self, kMinimalFlag}) ? Reading() - start : 0;
    }

    double Reading() const
    {
        double seconds = 0;
        std::ifstream(m_probe) >> seconds;
        return seconds;
    }

    /// Asks the program to quit, answers Yes, and answers the seconds from
    /// the answer until the process has ended; 0 when it did not.
    double Quit()
    {
        m_session.Key("ctrl+q");
        if (!m_session.WaitForWindow("終了の確認"))
            return 0;
        const int process = static_cast<int>(::syscall(SYS_pidfd_open, m_session.ProgramId(), 0));
        const double start = Now();
        m_session.Key("alt+y");
        pollfd ended = {process, POLLIN, 0};
        const bool gone = process >= 0 && ::poll(&ended, 1, 60'000) == 1;
        const double seconds = Now() - start;
        if (process >= 0)
            ::close(process);
        return gone && m_session.WaitForExit() == 0 ? seconds : 0;
    }

    ZQE2ESession m_session;
    ZQPrivateBus m_bus;
    std::string m_probe;
    ZQRatioReporter m_reporter;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == kMinimalFlag)
        return MinimalWindow(argc, argv);
    if (!ZQE2ESession::CanRun()) {
        std::printf("start and quit: not measured (no Xvfb)\n");
        return 0;
    }
    StartupBench bench;
    if (!bench.WarmUp()) {
        std::printf("start and quit: not measured (the program did not start or quit)\n");
        return 0;
    }
    for (int run = 0; run < kRuns; ++run)
        bench.MeasureOnce();
    bench.Print();
    return 0;
}
