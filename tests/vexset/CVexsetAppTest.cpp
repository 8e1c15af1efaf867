#include "vexset/CVexsetApp.h"

#include "common/ZQConfigProxy.h"
#include "platform/SyncApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <climits>

namespace {

constexpr char kService[] = "vmr.zqy.Vexset";

// The program's start-up in this process, on the test's private bus.
class CVexsetAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus"; }

    static bool NameTaken()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
    }

    ZQPrivateHome m_home;
};

TEST_F(CVexsetAppTest, TheBusServerAnswersThenEndsWhenIdleAndGivesEverythingBack)
{
    // Idle long enough for the call below to come first on a busy machine;
    // the time counts again from its answer.
    CVexsetApp app({"-Embedding"}, 5000);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(NameTaken());
    EXPECT_TRUE(ZQConfigProxy().IsRunning());

    // A caller on a connection of its own, as the file manager is.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
    QDBusPendingCall call = client.asyncCall(
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QStringLiteral("/ZQConfig"),
                                       QStringLiteral("vmr.zqy.Vexset.IZQConfig"), QStringLiteral("ShowMouseOptionDlg")),
        INT_MAX);
    // The loop runs until the server has been idle for its time.
    QCoreApplication::exec();
    EXPECT_TRUE(call.isFinished());
    EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
    EXPECT_FALSE(NameTaken());
    EXPECT_FALSE(ZQConfigProxy().IsRunning());
    EXPECT_EQ(app.ExitInstance(), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
}

TEST_F(CVexsetAppTest, ASecondInstanceEndsAtOnce)
{
    plat::HANDLE running = plat::CreateMutex(ZQConfigProxy::kMutexName);
    ASSERT_NE(running, nullptr);
    CVexsetApp app({"/Automation"});
    EXPECT_FALSE(app.InitInstance());
    EXPECT_FALSE(NameTaken());
    app.ExitInstance();
    plat::CloseMutex(running);
}

// The server the bus started holds the lock for a while after its last
// call; started by hand then, the program still shows its launcher, which
// can be minimised but keeps its size.
TEST_F(CVexsetAppTest, StartedByHandWhileTheServerRunsItShowsItsLauncher)
{
    plat::HANDLE running = plat::CreateMutex(ZQConfigProxy::kMutexName);
    ASSERT_NE(running, nullptr);
    QString shown;
    Qt::WindowFlags flags;
    bool fixedSize = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* launcher = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!launcher || !launcher->isVisible())
            return;
        shown = launcher->windowTitle();
        flags = launcher->windowFlags();
        fixedSize = launcher->minimumSize() == launcher->maximumSize();
        launcher->reject();
    });
    closer.start(20);
    CVexsetApp app({});
    EXPECT_FALSE(app.InitInstance());
    closer.stop();
    EXPECT_EQ(shown, QString::fromUtf8(ZQConfigProxy::kWindowTitle));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixedSize);
    EXPECT_FALSE(NameTaken());
    app.ExitInstance();
    plat::CloseMutex(running);
}

}  // namespace
