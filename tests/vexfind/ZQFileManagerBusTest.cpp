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

/// Asks for a refresh of `pane` and serves the event loop until the
/// answer: whether the file manager was reached.
bool Refreshed(ZQFileManagerBus& manager, int pane)
{
    std::optional<bool> reached;
    manager.RefreshList(pane, [&](bool answer) { reached = answer; });
    while (!reached)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return *reached;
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

    QDBusConnection fake = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-zqy"));
    FakeListModel listModel;
    FakeDirectory directory;
    ASSERT_TRUE(fake.registerObject(QString::fromLatin1(ZQAutomationNames::kListModelPath), &listModel,
                                    QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(fake.registerObject(QString::fromLatin1(ZQAutomationNames::kDirectoryPath), &directory,
                                    QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(fake.registerService(QString::fromLatin1(ZQAutomationNames::kService)));

    EXPECT_EQ(Served<std::string>([&] { return manager.GetUserHome(); }), "T:\\設定");
    EXPECT_TRUE(Served<bool>([&] { return manager.ShowInCurrentPane("T:\\検索結果.FTR"); }));
    EXPECT_TRUE(Refreshed(manager, 0));
    EXPECT_TRUE(Refreshed(manager, 1));
    EXPECT_EQ(g_calls, (QStringList{QStringLiteral("put_CurrentDir T:\\検索結果.FTR"), QStringLiteral("RefreshList 0"),
                                    QStringLiteral("RefreshList 1")}));
    fake.unregisterService(QString::fromLatin1(ZQAutomationNames::kService));
}

}  // namespace

#include "ZQFileManagerBusTest.moc"
