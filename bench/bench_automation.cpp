// A script's call into the running file manager: 1,000 get_CurrentDir round
// trips to the list-model object against 1,000 round trips to a trivial
// object answering the same text, on the same private session bus in the
// same run. The objects answer on a thread of their own, as the program's
// user-interface thread does; the client blocks on each call. Prints the
// ratio.

#include "automation/ZQAutomationEvents.h"
#include "automation/ZQAutomationNames.h"
#include "automation/ZQAutomationObjects.h"
#include "bench/ZQRatioReporter.h"
#include "tests/automation/ZQFakeAutomationHost.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kCalls = 1000;
const QString kFolder = QStringLiteral("C:\\Users\\ゆーざ\\Documents\\作業");

/// The baseline: an object that answers a fixed text, nothing more.
class ZQEchoObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "vmr.zqy.Bench.Echo")
public slots:
    QString Text() { return kFolder; }
};

std::optional<QDBusConnection> g_client;
QString g_server;

std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

void CallRepeatedly(benchmark::State& state, const char* path, const char* interface, const char* method)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(g_server, QString::fromLatin1(path),
                                                             QString::fromLatin1(interface), QString::fromLatin1(method));
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const QDBusMessage reply = g_client->call(call, QDBus::Block);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().value(0).toString() != kFolder) {
                state.SkipWithError("a call failed");
                return;
            }
        }
    }
}

void BM_EchoObject(benchmark::State& state)
{
    CallRepeatedly(state, "/Echo", "vmr.zqy.Bench.Echo", "Text");
}

void BM_GetCurrentDir(benchmark::State& state)
{
    CallRepeatedly(state, ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "get_CurrentDir");
}

BENCHMARK(BM_EchoObject)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_GetCurrentDir)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

/// The automation objects on a fake host that knows one folder, and the
/// echo object beside them.
class ZQBenchServer {
public:
    ZQBenchServer() { m_host.state.panes[0].directory = kFolder.toStdString(); }
    ~ZQBenchServer()
    {
        if (m_connection)
            m_connection->unregisterObject(QStringLiteral("/Echo"));
    }

    bool Export(const QDBusConnection& connection)
    {
        m_connection = connection;
        return m_objects.Register(connection) &&
               m_connection->registerObject(QStringLiteral("/Echo"), &m_echo, QDBusConnection::ExportAllSlots);
    }

private:
    ZQFakeAutomationHost m_host;
    ZQAutomationEvents m_events;
    ZQAutomationObjects m_objects{m_host, m_events};
    ZQEchoObject m_echo;
    std::optional<QDBusConnection> m_connection;
};

/// A session bus of the benchmark's own; its address, or "" when none
/// started.
std::string StartBus(const std::string& folder)
{
    const std::string command = "dbus-daemon --session --fork --print-address=3 --print-pid=4 3>'" + folder +
                                "/address' 4>'" + folder + "/pid'";
    return std::system(command.c_str()) == 0 ? FirstLine(folder + "/address") : std::string();
}

void StopBus(const std::string& folder)
{
    const std::string pid = FirstLine(folder + "/pid");
    if (!pid.empty())
        std::system(("kill " + pid).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    char pattern[] = "/tmp/zqy-bench-automation-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    const std::string address = StartBus(folder);
    if (address.empty()) {
        std::fprintf(stderr, "bench_automation: no dbus-daemon to run a private session bus\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    {
        // The objects live and answer on a thread of their own, as on the
        // program's user-interface thread; the client calls from this one.
        QThread serverThread;
        serverThread.start();
        QObject serverContext;
        serverContext.moveToThread(&serverThread);
        const auto onServer = [&](const std::function<void()>& work) {
            QMetaObject::invokeMethod(&serverContext, work, Qt::BlockingQueuedConnection);
        };
        QDBusConnection server = QDBusConnection::connectToBus(QString::fromStdString(address), "bench-server");
        g_client = QDBusConnection::connectToBus(QString::fromStdString(address), "bench-client");
        g_server = server.baseService();
        std::unique_ptr<ZQBenchServer> objects;
        bool exported = false;
        onServer([&] {
            objects = std::make_unique<ZQBenchServer>();
            exported = objects->Export(server);
        });
        if (exported) {
            ZQRatioReporter reporter;
            RunInterleaved(reporter);
            reporter.PrintRatio("1,000 get_CurrentDir round trips vs a trivial echo object", "BM_GetCurrentDir",
                                "BM_EchoObject", "at most 1.50");
            benchmark::Shutdown();
        } else {
            std::fprintf(stderr, "bench_automation: the objects could not be exported\n");
        }
        onServer([&] { objects.reset(); });
        serverThread.quit();
        serverThread.wait();
        g_client.reset();
        QDBusConnection::disconnectFromBus("bench-client");
        QDBusConnection::disconnectFromBus("bench-server");
    }
    StopBus(folder);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}

#include "bench_automation.moc"
