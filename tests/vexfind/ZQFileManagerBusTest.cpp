// The search program's calls to the file manager on a private session bus,
// answered by a fake of the file manager's objects on a second connection
// of this process, which records what it was asked.

#include "vexfind/ZQFileManagerBus.h"

#include "automation/ZQAutomationNames.h"
#include "tests/app/ZQTestApplication.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace {

QStringList g_calls;

class FakeListModel final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "vmr.zqy.Quillzap.IZQListModel")
public Q_SLOTS:
    void put_CurrentDir(const QString& folder) { g_calls << QStringLiteral("put_CurrentDir ") + folder; }
    void RefreshList(int pane) { g_calls << QStringLiteral("RefreshList %1").arg(pane); }
};

class FakeDirectory final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "vmr.zqy.Quillzap.IZQDirectory")
public Q_SLOTS:
    QString GetUserHome() { return QStringLiteral("T:\\設定"); }
};

/// The file manager's objects on a connection of their own, owning the
/// file manager's bus name until the end of the test.
class FakeZqy {
public:
    explicit FakeZqy(const QString& connection)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection))
    {
    }
    ~FakeZqy() { m_bus.unregisterService(QString::fromLatin1(ZQAutomationNames::kService)); }

    bool Register()
    {
        return m_bus.registerObject(QString::fromLatin1(ZQAutomationNames::kListModelPath), &m_listModel,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerObject(QString::fromLatin1(ZQAutomationNames::kDirectoryPath), &m_directory,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QString::fromLatin1(ZQAutomationNames::kService));
    }

private:
    QDBusConnection m_bus;
    FakeListModel m_listModel;
    FakeDirectory m_directory;
};

/// Serves the event loop until `reached` holds the answer.
bool Answer(const std::optional<bool>& reached)
{
    while (!reached)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return *reached;
}

/// Asks for a refresh of `pane`; whether the file manager was reached.
bool Refreshed(ZQFileManagerBus& manager, int pane)
{
    std::optional<bool> reached;
    manager.RefreshList(pane, [&](bool answer) { reached = answer; });
    return Answer(reached);
}

/// Asks to show `folder`; whether the file manager was reached.
bool Shown(ZQFileManagerBus& manager, const std::string& folder)
{
    std::optional<bool> reached;
    manager.ShowInCurrentPane(folder, [&](bool answer) { reached = answer; });
    return Answer(reached);
}

/// Runs `call` on another thread (the calls block) while this thread
/// serves the fake's connection.
template <class Result>
Result Served(std::function<Result()> call)
{
    std::future<Result> result = std::async(std::launch::async, call);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

TEST(ZQFileManagerBusTest, CallsReachTheFileManagersObjectsAndAnAbsentOneAnswersNothing)
{
    EnsureTestApplication();
    ZQFileManagerBus manager;
    EXPECT_EQ(Served<std::string>([&] { return manager.GetUserHome(); }), "");
    EXPECT_FALSE(Refreshed(manager, 0));

    FakeZqy fake(QStringLiteral("fake-zqy"));
    ASSERT_TRUE(fake.Register());

    EXPECT_EQ(Served<std::string>([&] { return manager.GetUserHome(); }), "T:\\設定");
    EXPECT_TRUE(Shown(manager, "T:\\検索結果.FTR"));
    EXPECT_TRUE(Refreshed(manager, 0));
    EXPECT_TRUE(Refreshed(manager, 1));
    EXPECT_EQ(g_calls, (QStringList{QStringLiteral("put_CurrentDir T:\\検索結果.FTR"), QStringLiteral("RefreshList 0"),
                                    QStringLiteral("RefreshList 1")}));
}

// A file manager that does not answer (stopped, or busy on its window's
// thread) is played by a fake that this thread serves, while the search
// program's calls are made on this thread too: showing the tray and the
// refreshes return at once, and the settings folder is given up after a
// short time, not after the bus's 25 s.
TEST(ZQFileManagerBusTest, AFileManagerThatDoesNotAnswerHoldsNothingUp)
{
    EnsureTestApplication();
    FakeZqy fake(QStringLiteral("silent-zqy"));
    ASSERT_TRUE(fake.Register());

    ZQFileManagerBus manager;
    std::optional<bool> shown;
    std::optional<bool> refreshed;
    const auto start = std::chrono::steady_clock::now();
    manager.ShowInCurrentPane("T:\\検索結果.FTR", [&](bool answer) { shown = answer; });
    manager.RefreshList(1, [&](bool answer) { refreshed = answer; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(shown.has_value());

    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(manager.GetUserHome(), "");
    EXPECT_LT(std::chrono::steady_clock::now() - asked,
              std::chrono::milliseconds(ZQFileManagerBus::kAnswerTimeoutMs + 3000));

    // Answers that come once the file manager goes on still arrive.
    EXPECT_TRUE(Answer(shown));
    EXPECT_TRUE(Answer(refreshed));
}

}  // namespace

#include "ZQFileManagerBusTest.moc"
