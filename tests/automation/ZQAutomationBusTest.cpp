// The automation objects on a real session bus (each run of this test
// executable has a private one: dbus-run-session), served by a fake of the
// program and called from a second connection of this process, from gdbus
// and from inside a modal dialog.

#include "automation/ZQAutomationEvents.h"
#include "automation/ZQAutomationNames.h"
#include "automation/ZQAutomationObjects.h"
#include "automation/ZQSessionBus.h"
#include "platform/ProcessApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/automation/ZQFakeAutomationHost.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <thread>

#include <unistd.h>

namespace {

// One limit for every wait: the reply to a method call, the wait for signals and, doubled, the
// modal dialog's fallback.
constexpr int kCallTimeoutMs = 20000;

// Collects the signals of one member as they arrive.
class SignalLog final : public QObject {
    Q_OBJECT

public:
    // One entry per signal, holding its arguments, in the order the signals arrive.
    std::vector<QVariantList> received;

    /// Waits, serving the event loop, until `count` signals have come.
    bool WaitFor(std::size_t count)
    {
        // The timer only marks the deadline. The loop is never exec'd, so connecting the timer to
        // quit does nothing. Its firing is still an event that wakes processEvents, and a
        // single-shot timer is no longer active once it has fired.
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(kCallTimeoutMs);
        // WaitForMoreEvents blocks until something arrives, so the loop does not spin. The result
        // tells whether the count was reached before the deadline.
        while (received.size() < count && limit.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        return received.size() >= count;
    }

public Q_SLOTS:
    // Named by SLOT(Take(QDBusMessage)) in Listen. The whole message is taken, so the log keeps
    // every argument.
    void Take(const QDBusMessage& message) { received.push_back(message.arguments()); }
};

/// An introspection document reduced to lines, one per element with its
/// attributes in a fixed order, indented by depth; the interfaces named
/// vmr.zqy.* only, keyed by the object path they belong to.
std::map<QString, QStringList> InterfacesByPath(const QString& xml, const QString& path = {})
{
    std::map<QString, QStringList> result;
    QXmlStreamReader reader(xml);
    QStringList nodes;
    // interfaceDepth is the depth of the vmr.zqy interface being copied, or -1 outside one. depth
    // counts the elements currently open.
    int interfaceDepth = -1;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // An end element stops the copying when depth falls back to the interface's own level, and
        // pops the node it closes.
        if (reader.isEndElement()) {
            --depth;
            if (depth == interfaceDepth)
                interfaceDepth = -1;
            if (reader.name() == QLatin1String("node") && !nodes.isEmpty())
                nodes.removeLast();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        QXmlStreamAttributes attributes = reader.attributes();
        // Nodes without a name are pushed as empty strings, so every pop at a node's end matches a
        // push.
        if (reader.name() == QLatin1String("node")) {
            nodes.append(attributes.value("name").toString());
        } else if (reader.name() == QLatin1String("interface") &&
                   attributes.value("name").startsWith(QLatin1String("vmr.zqy."))) {
            interfaceDepth = depth;
        }
        // Every element from the interface down to its deepest child is recorded, the interface
        // itself at indent 0.
        if (interfaceDepth >= 0) {
            QStringList parts;
            for (const QXmlStreamAttribute& attribute : attributes)
                parts.append(attribute.name().toString() + "=" + attribute.value().toString());
            // Attributes are sorted, so their order in the source does not matter; the order of
            // the elements does.
            parts.sort();
            QStringList named = nodes;
            named.removeAll(QString());
            // The key joins the non-empty node names: an unnamed root holding node "ZQListModel"
            // gives "/ZQListModel". A given path overrides this, and every line goes under it.
            const QString key = path.isEmpty() ? "/" + named.join("/") : path;
            // Example: root node at depth 0, named node at 1, interface at 2. This sets
            // interfaceDepth to 2 and records "interface name=vmr.zqy…" with no indent; a method
            // inside it at depth 3 gets one space of indent.
            result[key].append(QString(depth - interfaceDepth, ' ') + reader.name().toString() + " " + parts.join(" "));
        }
        ++depth;
    }
    return result;
}

class ZQAutomationBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQAutomationBusTest()
    {
        // The notice callback ignores messages. The second callback registers the objects on the
        // connection the bus object hands it. m_registered records whether registration succeeded.
        m_registered = m_bus.Register([](const std::string&) {},
                                      [this](const QDBusConnection& connection) { m_objects.Register(connection); });
    }

    /// A call from another connection of this process, served meanwhile.
    QDBusMessage Call(const char* path, const char* interface, const char* method, const QVariantList& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ZQAutomationNames::kService, path, interface, method);
        call.setArguments(arguments);
        // BlockWithGui waits in a local event loop, so this process's own service connection can
        // answer while the client waits. A call that blocked without serving events would get no
        // reply before the timeout.
        return m_client.call(call, QDBus::BlockWithGui, kCallTimeoutMs);
    }

    /// Connects `log` to a signal of the objects.
    void Listen(SignalLog& log, const char* path, const char* interface, const char* name)
    {
        // An empty service matches the signal whichever sender emits it.
        ASSERT_TRUE(m_client.connect({}, path, interface, name, &log, SLOT(Take(QDBusMessage))));
    }

    ZQFakeAutomationHost m_host;
    // The events object sends on the session bus connection, the same bus the client listens on.
    ZQAutomationEvents m_events{QDBusConnection::sessionBus()};
    ZQAutomationObjects m_objects{m_host, m_events};
    ZQSessionBus m_bus{ZQAutomationNames::kService};
    bool m_registered = false;
    // A second connection of its own, named "client", so the calls pass through the bus daemon
    // like those of any outside caller.
    QDBusConnection m_client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
};

TEST_F(ZQAutomationBusTest, TheLiveInterfacesAreTheShippedOnes)
{
    ASSERT_TRUE(m_registered);
    // ZQY_AUTOMATION_XML is the shipped introspection file; the live objects must describe exactly
    // the same vmr.zqy interfaces.
    QFile file(ZQY_AUTOMATION_XML);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::map<QString, QStringList> shipped = InterfacesByPath(QString::fromUtf8(file.readAll()));
    // Six object paths carry vmr.zqy interfaces in the file; each is introspected live and
    // compared with its lines.
    ASSERT_EQ(shipped.size(), 6u);
    for (const auto& [path, lines] : shipped) {
        SCOPED_TRACE(path.toStdString());
        QDBusMessage reply =
            Call(path.toLatin1().constData(), "org.freedesktop.DBus.Introspectable", "Introspect");
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The path is passed so the live lines are keyed by the called path, whatever node names
        // the reply holds; exactly one key must result.
        const std::map<QString, QStringList> live = InterfacesByPath(reply.arguments().value(0).toString(), path);
        ASSERT_EQ(live.size(), 1u);
        // The lines are joined into one string, so a failure prints the whole differing text.
        EXPECT_EQ(live.begin()->second.join("\n").toStdString(), lines.join("\n").toStdString());
    }
}

TEST_F(ZQAutomationBusTest, EachInterfaceAnswersACall)
{
    m_host.state.currentPane = 1;
    m_host.state.panes[1].directory = "D:\\データ";
    // colors[1] is what get_ColorBack reads, the same index that put_ColorBack records in the
    // in-process test.
    m_host.colors[1] = 0x00F0E0D0;
    m_host.viewerOpen = true;
    struct Row {
        const char* path;
        const char* interface;
        const char* method;
        QVariantList arguments;
        QVariant answer;
    };
    // One call per interface, each without arguments, compared with the first reply argument.
    const Row rows[] = {
        {ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "get_CurrentDir", {},
         QString("D:\\データ")},
        {ZQAutomationNames::kListViewPath, ZQAutomationNames::kListViewInterface, "get_ColorBack", {}, 0x00F0E0D0u},
        {ZQAutomationNames::kControlPath, ZQAutomationNames::kControlInterface, "GetVersion", {},
         QString("02.80.20210811")},
        {ZQAutomationNames::kDirectoryPath, ZQAutomationNames::kDirectoryInterface, "GetZQFullPath", {},
         QString::fromStdString(m_host.programPath)},
        {ZQAutomationNames::kTextViewerPath, ZQAutomationNames::kTextViewerInterface, "IsOpen", {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        QDBusMessage reply = Call(row.path, row.interface, row.method, row.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.arguments().value(0), row.answer);
    }

    // The four edges of a rectangle come back in their order.
    m_host.rects = {{0, {1, 2, 3, 4}}};
    // Over the bus the return value and the three out parameters all become reply arguments, in
    // the order left, top, right, bottom.
    QDBusMessage rect = Call(ZQAutomationNames::kControlPath, ZQAutomationNames::kControlInterface, "GetWindowRect", {0});
    EXPECT_EQ(rect.arguments(), (QVariantList{1, 2, 3, 4}));

    // The command object raises its event for a client that asks.
    SignalLog log;
    Listen(log, ZQAutomationNames::kCommandPath, ZQAutomationNames::kCommandEvents, "GotEvent");
    // ForceFire_GotEvent makes the command object emit GotEvent with the given arguments; the
    // empty third one must arrive as an empty string.
    Call(ZQAutomationNames::kCommandPath, ZQAutomationNames::kCommandInterface, "ForceFire_GotEvent",
         {QString("コピー"), QString("実行中"), QString()});
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ(log.received[0], (QVariantList{QString("コピー"), QString("実行中"), QString()}));
}

// Arguments are checked before anything is asked of the program; a folder
// or a wallpaper the program refuses (`refuse` makes the fake refuse it)
// fails the same way.
TEST_F(ZQAutomationBusTest, FailuresAreNamedErrorsWithTheJapaneseDescription)
{
    struct Row {
        const char* path;
        const char* interface;
        const char* method;
        QVariantList arguments;
        const char* name;
        const char* message;
        // refuse, when set, makes the fake refuse before the call. Rows without it fail on
        // argument checks alone.
        std::function<void()> refuse = {};
    };
    using Result = ZQAutomationHost::ChangeDirResult;
    // The state a refuse sets stays for later rows: kTooLong stays in changeDirResult until the
    // kNotFound row replaces it.
    const Row rows[] = {
        {ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "put_CurrentPane", {2},
         "vmr.zqy.Quillzap.Error.InvalidPane", "不正なペインが指定されました"},
        {ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "SetCursorMarkOf", {0, 2u},
         "vmr.zqy.Quillzap.Error.InvalidFlag", "不正なフラグが指定されました"},
        {ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "SetCursorMarkOf", {5, 2u},
         "vmr.zqy.Quillzap.Error.InvalidPane", "不正なペインが指定されました"},
        {ZQAutomationNames::kListViewPath, ZQAutomationNames::kListViewInterface, "GetItemInfoStringOf", {-1},
         "vmr.zqy.Quillzap.Error.InvalidPane", "不正なペインが指定されました"},
        {ZQAutomationNames::kControlPath, ZQAutomationNames::kControlInterface, "GetWindowRect", {7},
         "vmr.zqy.Quillzap.Error.Failed", "取得に失敗しました"},
        {ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "put_CurrentDirOf",
         {0, QStringLiteral("C:\\x")}, "org.freedesktop.DBus.Error.InvalidArgs", "パスが長すぎます",
         [&] { m_host.changeDirResult = Result::kTooLong; }},
        {ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "put_CurrentDir",
         {QStringLiteral("C:\\x")}, "org.freedesktop.DBus.Error.FileNotFound", "指定されたディレクトリは存在しません",
         [&] { m_host.changeDirResult = Result::kNotFound; }},
        {ZQAutomationNames::kListViewPath, ZQAutomationNames::kListViewInterface, "SetWallPaper",
         {0, QStringLiteral("C:\\pipe"), 0}, "org.freedesktop.DBus.Error.InvalidArgs",
         "壁紙にできるビットマップファイルではありません", [&] { m_host.wallpaperTaken = false; }},
    };
    // Every error a call answers is the one the shipped description names.
    QFile file(ZQY_AUTOMATION_XML);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString shipped = QString::fromUtf8(file.readAll());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        if (row.refuse)
            row.refuse();
        QDBusMessage reply = Call(row.path, row.interface, row.method, row.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName().toStdString(), row.name);
        EXPECT_EQ(reply.errorMessage().toStdString(), row.message);
        // The name is looked up with a space after it, so a longer name that starts with it does
        // not count.
        EXPECT_TRUE(shipped.contains(QString::fromUtf8(row.name) + " ")) << "not described: " << row.name;
        EXPECT_TRUE(shipped.contains(QString::fromUtf8(row.message))) << "not described: " << row.message;
        // Rows that fail on their arguments must ask nothing of the program. A refusal can only
        // come from asking it, so those rows must have asked.
        EXPECT_EQ(m_host.Take().empty(), !row.refuse) << "asked of the program";
    }
}

TEST_F(ZQAutomationBusTest, PathsOfAnyScriptCrossIntact)
{
    // Kanji, half-width kana, an emoji, Greek, an accented letter and a name written with escaped
    // bytes. Each must arrive byte for byte as the host gave it.
    const std::vector<std::string> paths = {"C:\\作業\\一覧表.txt", "C:\\作業\\ﾊﾝｶｸ ｶﾅ.txt", "C:\\作業\\emoji 🍣.txt",
                                            "C:\\作業\\\xEF\x80\xBA" "colon", "D:\\Ωμέγα\\naïve.txt"};
    m_host.marked = paths;
    QDBusMessage reply =
        Call(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "GetSelectedItems");
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QStringList items = reply.arguments().value(0).toStringList();
    ASSERT_EQ(items.size(), 5);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(items[static_cast<qsizetype>(i)].toStdString(), paths[i]);

    // The same paths go the other way: a ChangeDir with a kanji folder and cursor name reaches the
    // host unchanged, recorded after the CollectMarked of the read above.
    Call(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "ChangeDir",
         {1, QString::fromStdString(paths[0]), QString("一覧表.txt"), true});
    EXPECT_EQ(m_host.Take(), (std::vector<std::string>{"CollectMarked 129", "ChangeDir 1 " + paths[0] + " |一覧表.txt"}));
}

TEST_F(ZQAutomationBusTest, EventsSentFromAWorkerThreadArriveInTheirOrder)
{
    SignalLog log;
    Listen(log, ZQAutomationNames::kCommandPath, ZQAutomationNames::kCommandEvents, "GotEvent");
    constexpr int kCount = 300;
    // The events are fired from a thread other than the one serving the bus. The thread is joined
    // first, so all 300 are fired before the main thread starts waiting.
    std::thread worker([this] {
        for (int i = 0; i < kCount; ++i)
            m_events.ForceFire_GotEvent("コピー", std::to_string(i), "");
    });
    worker.join();
    ASSERT_TRUE(log.WaitFor(kCount));
    // The second argument carries the index, so any reordering or loss shows as a mismatch at its
    // position.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(log.received[static_cast<std::size_t>(i)].value(1).toString(), QString::number(i));
}

TEST_F(ZQAutomationBusTest, AScriptCallsWithGdbus)
{
    // gdbus runs as its own process, and the local loop keeps this process serving the bus until
    // gdbus ends. The loop is entered only if gdbus started, so a missing gdbus fails the test
    // instead of hanging it.
    auto run = [](const QStringList& arguments) {
        QProcess gdbus;
        QEventLoop loop;
        QObject::connect(&gdbus, &QProcess::finished, &loop, &QEventLoop::quit);
        gdbus.start("gdbus", QStringList{"call", "--session", "--dest", ZQAutomationNames::kService} + arguments);
        if (gdbus.waitForStarted())
            loop.exec();
        // Standard output and standard error are joined, so the same text checks work for a reply
        // and for an error.
        return std::make_pair(gdbus.exitCode(),
                              QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError()));
    };
    m_host.state.panes[0].directory = "C:\\ホーム";
    auto [code, output] = run({"--object-path", "/ZQListModel", "--method",
                               "vmr.zqy.Quillzap.IZQListModel.get_CurrentDir"});
    EXPECT_EQ(code, 0);
    // gdbus prints the reply as a one-element tuple with each backslash doubled; the C++ literal
    // needs four backslashes for the two that are printed.
    EXPECT_EQ(output.trimmed().toStdString(), "('C:\\\\ホーム',)");

    std::tie(code, output) = run({"--object-path", "/ZQListModel", "--method",
                                  "vmr.zqy.Quillzap.IZQListModel.put_CurrentPane", "3"});
    EXPECT_NE(code, 0);
    EXPECT_TRUE(output.contains("vmr.zqy.Quillzap.Error.InvalidPane")) << output.toStdString();
    EXPECT_TRUE(output.contains("不正なペインが指定されました")) << output.toStdString();
}

TEST_F(ZQAutomationBusTest, CallsAreServedWhileAModalDialogRuns)
{
    m_host.state.panes[0].directory = "C:\\ダイアログ中";
    QDialog dialog;
    QString answer;
    // The call starts from inside dialog.exec, so only the dialog's own event loop is left to
    // serve both the service side and the reply.
    QTimer::singleShot(0, &dialog, [&] {
        QDBusMessage call = QDBusMessage::createMethodCall(ZQAutomationNames::kService, "/ZQListModel",
                                                           ZQAutomationNames::kListModelInterface, "get_CurrentDir");
        // The watcher is parented to the dialog, so it is deleted together with it.
        auto* watcher = new QDBusPendingCallWatcher(m_client.asyncCall(call, kCallTimeoutMs), &dialog);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &dialog, [&](QDBusPendingCallWatcher* done) {
            answer = done->reply().arguments().value(0).toString();
            dialog.accept();
        });
    });
    // The fallback fires at twice the call limit: without an answer the dialog is rejected and the
    // test fails instead of hanging.
    QTimer::singleShot(2 * kCallTimeoutMs, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(answer, "C:\\ダイアログ中");
}

// One bus may serve a user's sessions on two displays. The program that
// finds the name taken runs without it and says which process, on which
// display, serves the scripts instead.
TEST_F(ZQAutomationBusTest, AProgramThatFindsTheNameTakenIsToldWhoServesScripts)
{
    ASSERT_TRUE(m_registered);
    // The fixture gives up its registration and the client connection takes the name, so the name
    // is now held by this same process.
    m_bus.Revoke();
    ASSERT_TRUE(m_client.registerService(ZQAutomationNames::kService));
    std::vector<std::string> notices;
    ZQSessionBus second(ZQAutomationNames::kService);
    // The second registration must fail and report exactly one notice.
    EXPECT_FALSE(second.Register([&](const std::string& text) { notices.push_back(text); }));
    // The name is given back right after the attempt, before any ASSERT below can end the test
    // early.
    m_client.unregisterService(ZQAutomationNames::kService);
    ASSERT_EQ(notices.size(), 1u);
    const std::string& notice = notices[0];
    EXPECT_NE(notice.find(ZQAutomationNames::kService), std::string::npos) << notice;
    // The notice names the owning process by its pid, which is this process here.
    EXPECT_NE(notice.find("(プロセス " + std::to_string(::getpid()) + ")"), std::string::npos) << notice;
    // DISPLAY is read from the owner's environment; when it is unset, the display part of the
    // notice is not checked.
    const std::string display = plat::GetProcessEnvironmentVariable(static_cast<plat::DWORD>(::getpid()), "DISPLAY");
    if (!display.empty()) {
        EXPECT_NE(notice.find("ディスプレイ " + display + " のzq/y"), std::string::npos) << notice;
    }
}

}  // namespace

#include "ZQAutomationBusTest.moc"
