#include "vexset/ZQConfigBusObject.h"

#include "resources/ZQVexsetIntrospection.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedVariable.h"
#include "tests/support/ZQTempTree.h"
#include "vexset/CZQConfig.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands for the dialogs: the key-binding "dialog" runs its own loop, as a
// modal dialog does, in which `whileOpen` plays the user; the dialog closes
// when it returns.
class FakeConfig final : public CZQConfig {
public:
    // Processes events in a nested loop until whileOpen has run, so bus calls that arrive while
    // the "dialog" is open reach the object before this method returns. The zero-delay timer
    // starts whileOpen only once the loop is running.
    void ShowKeyBindDlg() override
    {
        calls.push_back("ShowKeyBindDlg");
        QEventLoop loop;
        // Capturing by reference holds because loop.exec() returns only after this lambda has quit
        // the loop.
        QTimer::singleShot(0, &loop, [&] {
            if (whileOpen)
                whileOpen();
            loop.quit();
        });
        loop.exec();
    }
    void ShowMouseOptionDlg() override { calls.push_back("ShowMouseOptionDlg"); }
    // Key 'A' (0x41) is the one key with nothing bound, so a test can ask for an unset binding;
    // every other key gives the same function name.
    std::optional<std::string> GetFunctionStringOf(int shift, int key) override
    {
        calls.push_back("GetFunctionStringOf " + std::to_string(shift) + " " + std::to_string(key));
        if (key == 'A')
            return std::nullopt;
        return "ファイルコピー";
    }
    // Only that one function name has a key, shift 2 and 'C' (0x43); any other text gives nullopt,
    // which the object answers as (0, 0).
    std::optional<KeyCode> GetKeyCodeOf(const std::string& text) override
    {
        calls.push_back("GetKeyCodeOf " + text);
        if (text == "ファイルコピー")
            return KeyCode{2, 'C'};
        return std::nullopt;
    }

    // Received calls in order, with arguments as decimal text: shift 2 with key 0x43 records as
    // "GetFunctionStringOf 2 67".
    std::vector<std::string> calls;
    // Empty means the dialog closes as soon as its loop starts.
    std::function<void()> whileOpen;
};

// The object on one connection to the test's private bus, called from
// another, as the file manager calls the configuration program.
class ZQConfigBusObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Members are built in declaration order, so m_config exists before m_object takes it. The
    // registration result is only stored here and checked in SetUp, because a constructor cannot
    // use ASSERT.
    ZQConfigBusObjectTest()
        : m_server(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"))),
          m_client(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"))),
          m_object(m_config)
    {
        m_object.SetBusyHandler([this](bool busy) { m_busy.push_back(busy); });
        m_registered = m_server.registerVirtualObject(QString::fromLatin1(ZQConfigBusObject::kPath), &m_object);
    }
    // Unregisters before m_object is destroyed, which happens after this body, so the connection
    // no longer points at it. The connections are named, so only these two are disconnected.
    ~ZQConfigBusObjectTest() override
    {
        m_server.unregisterObject(QString::fromLatin1(ZQConfigBusObject::kPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    void SetUp() override
    {
        // Without a session bus the test fails here instead of waiting for replies that never
        // come.
        ASSERT_TRUE(m_server.isConnected() && m_client.isConnected()) << "no session bus";
        ASSERT_TRUE(m_registered);
    }

    // Addressed to the server connection's unique name, so the call reaches this object on that
    // connection. The INT_MAX timeout keeps a long-open dialog from failing the call; Wait's
    // 60-second limit bounds the test instead.
    QDBusPendingCall CallOn(const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_server.baseService(),
                                                              QString::fromLatin1(ZQConfigBusObject::kPath),
                                                              interface, method);
        message.setArguments(arguments);
        return m_client.asyncCall(message, INT_MAX);
    }
    QDBusPendingCall Call(const QString& method, const QVariantList& arguments = {})
    {
        return CallOn(QString::fromLatin1(ZQConfigBusObject::kInterface), method, arguments);
    }

    /// The answer once it has come; an invalid message when it did not.
    static QDBusMessage Wait(QDBusPendingCall& call)
    {
        // qWaitFor keeps processing events while it waits. Both connections live on this thread,
        // so the object handles the call only then. On timeout the default message is invalid, so
        // the type checks fail instead of hanging.
        if (!QTest::qWaitFor([&] { return call.isFinished(); }, 60000))
            return {};
        return call.reply();
    }

    FakeConfig m_config;
    QDBusConnection m_server;
    QDBusConnection m_client;
    ZQConfigBusObject m_object;
    bool m_registered = false;
    // Each busy change reported by the handler, in order; {true, false} is one dialog opened and
    // then closed.
    std::vector<bool> m_busy;
};

// The object holds a call that comes in while the dialog is open (WaitingCalls becomes 1) and runs
// it only after the dialog closes. The call is then answered, recorded after the dialog, and
// counted in the same busy period.
TEST_F(ZQConfigBusObjectTest, ACallThatComesWhileADialogIsOpenWaitsForIt)
{
    std::optional<QDBusPendingCall> question;
    m_config.whileOpen = [&] {
        question = Call(QStringLiteral("GetFunctionStringOf"), {2, 0x43});
        // A failed ASSERT here returns only from the lambda; the dialog still closes and the test
        // goes on to fail.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_object.WaitingCalls() == 1; }, 60000));
        EXPECT_FALSE(question->isFinished());
        EXPECT_EQ(m_config.calls, std::vector<std::string>{"ShowKeyBindDlg"});
        EXPECT_TRUE(m_object.IsBusy());
    };
    QDBusPendingCall dialog = Call(QStringLiteral("ShowKeyBindDlg"));
    const QDBusMessage closed = Wait(dialog);
    // Set only if whileOpen ran, that is, if the dialog's loop ran.
    ASSERT_TRUE(question.has_value());
    const QDBusMessage answered = Wait(*question);
    EXPECT_EQ(closed.type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(answered.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(answered.arguments(), QVariantList{QStringLiteral("ファイルコピー")});
    EXPECT_EQ(m_config.calls, (std::vector<std::string>{"ShowKeyBindDlg", "GetFunctionStringOf 2 67"}));
    // The held call runs inside the busy period: busy is reported once on and once off, not again
    // for it.
    EXPECT_EQ(m_busy, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m_object.IsBusy());
}

// Unset answers keep their types: an unbound key gives an empty string ("s"), an unknown function
// gives (0, 0) ("ii"), and ShowMouseOptionDlg answers with no arguments, with or without a window.
TEST_F(ZQConfigBusObjectTest, AnswersLeftUnsetAreEmpty)
{
    struct Row {
        QString method;
        QVariantList arguments;
        QString signature;
        QVariantList answer;
    };
    const Row rows[] = {
        {QStringLiteral("GetFunctionStringOf"), {4, 0x41}, QStringLiteral("s"), {QString()}},
        {QStringLiteral("GetKeyCodeOf"), {QStringLiteral("ファイルコピー")}, QStringLiteral("ii"), {2, 0x43}},
        {QStringLiteral("GetKeyCodeOf"), {QStringLiteral("ない機能")}, QStringLiteral("ii"), {0, 0}},
        {QStringLiteral("ShowMouseOptionDlg"), {}, QString(), {}},
        // zqy's call, with the window the dialog is to stay above.
        {QStringLiteral("ShowMouseOptionDlg"), {QVariant::fromValue(qulonglong(0x2a00007))}, QString(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method.toStdString());
        QDBusPendingCall call = Call(row.method, row.arguments);
        const QDBusMessage reply = Wait(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.signature(), row.signature);
        EXPECT_EQ(reply.arguments(), row.answer);
    }
}

// Arguments of the wrong type or count, and an unknown method, each give the named D-Bus error
// with a message, and no configuration method runs for any of them.
TEST_F(ZQConfigBusObjectTest, WrongArgumentsAndUnknownMethodsAreErrorsAndRunNothing)
{
    struct Row {
        QString method;
        QVariantList arguments;
        QDBusError::ErrorType error;
    };
    const Row rows[] = {
        {QStringLiteral("GetFunctionStringOf"), {QStringLiteral("2"), 0x43}, QDBusError::InvalidArgs},
        {QStringLiteral("GetFunctionStringOf"), {2}, QDBusError::InvalidArgs},
        {QStringLiteral("GetKeyCodeOf"), {7}, QDBusError::InvalidArgs},
        {QStringLiteral("ShowKeyBindDlg"), {1}, QDBusError::InvalidArgs},
        {QStringLiteral("ShowNothing"), {}, QDBusError::UnknownMethod},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method.toStdString());
        QDBusPendingCall call = Call(row.method, row.arguments);
        const QDBusMessage reply = Wait(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QDBusError::errorString(row.error));
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    EXPECT_TRUE(m_config.calls.empty());
    // Without an interface, a method of ours is still found.
    QDBusPendingCall bare = CallOn(QString(), QStringLiteral("ShowMouseOptionDlg"));
    EXPECT_EQ(Wait(bare).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_config.calls, std::vector<std::string>{"ShowMouseOptionDlg"});
}

// One bus serves the displays of all of a user's sessions. A dialog asked
// for from another display runs there, in a program the object starts on
// the caller's display for the caller's window, and is answered when that
// program ends; a call from this display is served meanwhile.
TEST_F(ZQConfigBusObjectTest, ADialogForAnotherDisplayRunsThereBesideTheCallsOfThisDisplay)
{
    // The script writes "$DISPLAY and its arguments" to "started", then polls every 0.02 s until
    // "closed" exists, so its exit stands for the dialog closing.
    ZQTempTree tree;
    // Stands for the program: it tells how it was started and ends when
    // its "dialog" is closed.
    tree.Add("vexset", "#!/bin/sh\necho \"$DISPLAY $*\" > '" + tree.Host("started") + "'\n" +
                           "while [ ! -e '" + tree.Host("closed") + "' ]; do sleep 0.02; done\n");
    // owner_all includes the execute bit the object needs to start the script.
    std::filesystem::permissions(tree.Host("vexset"), std::filesystem::perms::owner_all);
    // ":5" becomes this object's own display; callers on ":5" or ":5.0" are served here.
    const ZQScopedVariable display("DISPLAY", ":5");
    ZQConfigBusObject object(m_config, tree.Host("vexset"));
    std::vector<bool> busy;
    object.SetBusyHandler([&](bool now) { busy.push_back(now); });
    const QString path = QStringLiteral("/OnTwoDisplays");
    ASSERT_TRUE(m_server.registerVirtualObject(path, &object));
    const auto call = [&](const QString& method, const QString& callerDisplay) {
        QDBusMessage message = QDBusMessage::createMethodCall(m_server.baseService(), path,
                                                              QString::fromLatin1(ZQConfigBusObject::kInterface), method);
        // The window the dialog is to stay above (42), then the caller's display.
        message << QVariant::fromValue(qulonglong(42)) << callerDisplay;
        return m_client.asyncCall(message, INT_MAX);
    };

    QDBusPendingCall elsewhere = call(QStringLiteral("ShowKeyBindDlg"), QStringLiteral(":7.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.Read("started").empty(); }, 60000));
    // The program runs with DISPLAY set to the caller's display and gets "-Dialog", the method and
    // the window in decimal; the command-line test reads this as Dialog mode.
    EXPECT_EQ(tree.Read("started"), ":7.0 -Dialog ShowKeyBindDlg 42\n");
    EXPECT_TRUE(object.IsBusy());

    // The screen number does not make another display.
    QDBusPendingCall here = call(QStringLiteral("ShowMouseOptionDlg"), QStringLiteral(":5.0"));
    EXPECT_EQ(Wait(here).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_config.calls, std::vector<std::string>{"ShowMouseOptionDlg"});
    // Still unanswered: the program has not exited.
    EXPECT_FALSE(elsewhere.isFinished());

    // Creating "closed" ends the script's loop; its exit answers the call.
    tree.Add("closed");
    EXPECT_EQ(Wait(elsewhere).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_config.calls, std::vector<std::string>{"ShowMouseOptionDlg"}) << "nothing shown here";
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_FALSE(object.IsBusy());
    m_server.unregisterObject(path);

    // A program that ends in failure, or cannot be started, fails the call.
    for (const char* program : {"/bin/false", "/nonexistent/vexset"}) {
        SCOPED_TRACE(program);
        ZQConfigBusObject failing(m_config, program);
        ASSERT_TRUE(m_server.registerVirtualObject(path, &failing));
        QDBusPendingCall failed = call(QStringLiteral("ShowKeyBindDlg"), QStringLiteral(":7"));
        EXPECT_EQ(Wait(failed).type(), QDBusMessage::ErrorMessage);
        EXPECT_FALSE(failing.IsBusy());
        m_server.unregisterObject(path);
    }
}

// The display comes from whoever calls over the bus: what is not a display
// name starts nothing and fails the call, saying why.
TEST_F(ZQConfigBusObjectTest, ADisplayThatIsNoDisplayNameIsRefused)
{
    ZQTempTree tree;
    // Appends one line per start, so "started" lists every run in order.
    tree.Add("vexset", "#!/bin/sh\necho \"$DISPLAY\" >> '" + tree.Host("started") + "'\n");
    std::filesystem::permissions(tree.Host("vexset"), std::filesystem::perms::owner_all);
    const ZQScopedVariable display("DISPLAY", ":5");
    ZQConfigBusObject object(m_config, tree.Host("vexset"));
    const QString path = QStringLiteral("/DisplayNames");
    ASSERT_TRUE(m_server.registerVirtualObject(path, &object));
    const auto call = [&](const std::string& callerDisplay) {
        QDBusMessage message = QDBusMessage::createMethodCall(m_server.baseService(), path,
                                                              QString::fromLatin1(ZQConfigBusObject::kInterface),
                                                              QStringLiteral("ShowKeyBindDlg"));
        message << QVariant::fromValue(qulonglong(42)) << QString::fromStdString(callerDisplay);
        QDBusPendingCall pending = m_client.asyncCall(message, INT_MAX);
        return Wait(pending);
    };

    // Refused: a plain word, a trailing blank, a non-numeric display number, a missing number, an
    // embedded line break, shell syntax and a blank in the host.
    for (const char* bad : {"nonsense", ":7 ", ":x", "host:", ":7\nLD_PRELOAD=/tmp/x.so", "$(touch x):7", "a b:7"}) {
        SCOPED_TRACE(bad);
        const QDBusMessage reply = call(bad);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QDBusError::errorString(QDBusError::InvalidArgs));
        // The error message quotes the refused value.
        EXPECT_TRUE(reply.errorMessage().contains(QString::fromStdString(bad))) << reply.errorMessage().toStdString();
    }
    // "started" stays empty: none of the refused calls ran the program.
    EXPECT_EQ(tree.Read("started"), "") << "nothing was started";
    EXPECT_TRUE(m_config.calls.empty());

    // Accepted: a screen number, host names with dots and hyphens, a protocol prefix and a
    // bracketed IPv6 address.
    for (const char* good : {":7", ":7.1", "host:7", "host.example-1:7.0", "tcp/host:7", "[::1]:7"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(call(good).type(), QDBusMessage::ReplyMessage);
    }
    // Each accepted name reached the program unchanged as DISPLAY, one line per call in call
    // order.
    EXPECT_EQ(tree.Read("started"), ":7\n:7.1\nhost:7\nhost.example-1:7.0\ntcp/host:7\n[::1]:7\n");
    m_server.unregisterObject(path);
}

// The shipped XML, from the first "<interface" to the end of the last "</interface>", must appear
// word for word in the live introspection answer, beside the standard Introspectable interface.
TEST_F(ZQConfigBusObjectTest, TheObjectDescribesItselfWithTheShippedInterface)
{
    QDBusPendingCall call =
        CallOn(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage reply = Wait(call);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const std::string live = reply.arguments().value(0).toString().toStdString();
    const std::string shipped = kVexsetIntrospection;
    const std::size_t begin = shipped.find("<interface");
    const std::size_t end = shipped.rfind("</interface>") + std::string("</interface>").size();
    ASSERT_NE(begin, std::string::npos);
    EXPECT_NE(live.find(shipped.substr(begin, end - begin)), std::string::npos) << live;
    EXPECT_NE(live.find("org.freedesktop.DBus.Introspectable"), std::string::npos);
}

}  // namespace
