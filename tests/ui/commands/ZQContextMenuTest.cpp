/*
 * Checks the context menus built for files, folders, a folder's background and paths:
 * ZQContextMenu places the program's commands around a submenu of desktop actions from
 * ZQShellContextMenu and a Send To submenu, and BuildContextMenu, Track and TrackPopupMenu show a
 * menu and route what is chosen. The fixture gives each test a private home with two desktop
 * entries and default associations, drive T on a temporary tree, XDG variables that keep only the
 * shared MIME data from the system, and a fake zqrecorder that records how it was started.
 * ChooseWhenShown schedules the key presses before the call that shows a menu, since that call
 * blocks in the menu's own loop.
 */
#include "ui/commands/ZQContextMenu.h"

#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/shell/ZQShellContextMenu.h"
#include "ui/framework/ZQCommandEvent.h"
#include "ui/views/CInfoView.h"
#include "workers/ZQSendToFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Sets an environment variable for one test.
class ScopedVariable {
public:
    // Only the name pointer is kept, so the name must outlive the object; whether the variable
    // existed is recorded so the destructor can unset it rather than leave it empty.
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

/// A window that records the commands posted to it.
class RecordingWindow final : public QWidget {
public:
    std::vector<int> commands;

protected:
    // Command events are taken here and not passed on; posted ones only arrive once the test calls
    // sendPostedEvents.
    bool event(QEvent* event) override
    {
        if (event->type() == ZQCommandEvent::EventType()) {
            commands.push_back(static_cast<ZQCommandEvent*>(event)->Id());
            return true;
        }
        return QWidget::event(event);
    }
};

/// Walks the menu that will show next as a user does with the keys: each
/// name but the last opens a submenu, the last one is chosen; no names:
/// Escape. `previous` is the menu a step before, which stays open below.
void ChooseWhenShown(std::vector<QString> names, QWidget* previous = nullptr)
{
    // Polls every 10 ms until a visible popup other than previous is active, because a menu or
    // submenu shows only after the call that opens it; there is no limit on the retries.
    QTimer::singleShot(10, [names, previous] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu == previous) {
            ChooseWhenShown(names, previous);
            return;
        }
        if (names.empty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        QAction* action = nullptr;
        // An action matches by its own object name or by its submenu's; if several match, the last
        // one wins.
        for (QAction* candidate : menu->actions()) {
            if (candidate->objectName() == names.front() ||
                (candidate->menu() && candidate->menu()->objectName() == names.front()))
                action = candidate;
        }
        // A missing item records a failure and closes every open popup, so the call blocked in the
        // menu loop returns.
        if (!action) {
            ADD_FAILURE() << "no item " << names.front().toStdString();
            while (QWidget* open = QApplication::activePopupWidget())
                open->close();
            return;
        }
        // Return chooses the active item; Right opens its submenu, and the next step waits for a
        // popup other than this menu.
        menu->setActiveAction(action);
        if (names.size() == 1) {
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        QTest::keyClick(menu, Qt::Key_Right);
        ChooseWhenShown(std::vector<QString>(names.begin() + 1, names.end()), menu);
    });
}

class ZQContextMenuTest : public ::testing::Test {
protected:
    // m_home is declared first, so its Home() exists when the drives and the variables below are
    // made.
    ZQContextMenuTest()
        : m_tree({"d/", "d/a b.txt", "d/sub/"}),
          m_drives({{'T', m_tree.Root()}, {'H', m_home.Home()}}),
          // The shared MIME database stays; the system's applications come
          // after the ones of the test.
          m_dataDirs("XDG_DATA_DIRS", "/usr/share"),
          m_configDirs("XDG_CONFIG_DIRS", m_home.Home() + "/no-system-config"),
          m_desktop("XDG_CURRENT_DESKTOP", "")
    {
        EnsureTestApplication();
        const std::string applications = m_home.Home() + "/.local/share/applications";
        fs::create_directories(applications);
        // The Japanese name is the one the shell submenu's label uses, and Exec's %f gives the
        // recorder "--open" and the file's host path.
        std::ofstream(applications + "/recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Recorder & Co\nName[ja]=記録係\nExec=zqrecorder --open %f\n"
               "MimeType=text/plain;\n";
        std::ofstream(applications + "/folders.desktop")
            << "[Desktop Entry]\nType=Application\nName=Folders\nExec=zqrecorder %U\nMimeType=inode/directory;\n";
        fs::create_directories(m_home.Home() + "/.config");
        // Makes recorder and folders the defaults for text and for folders.
        std::ofstream(m_home.Home() + "/.config/mimeapps.list")
            << "[Default Applications]\ntext/plain=recorder.desktop\ninode/directory=folders.desktop\n";
        // Text only on the clipboard is what leaves Paste disabled in the file menu.
        QApplication::clipboard()->setText("only text");
    }
    ~ZQContextMenuTest() override
    {
        QApplication::clipboard()->clear();
        ZQSendToFolder::KeepShown({});
    }

    void AddSendTo(const std::string& name)
    {
        // One empty file in the home's Send To folder becomes one Send To entry.
        const std::string folder = m_home.Home() + "/.local/share/zqy/SendTo";
        fs::create_directories(folder);
        std::ofstream(folder + "/" + name) << "";
    }

    // Separators give 0, submenus the number after the "id" of their object name (mid(2), so
    // "id123" gives 123), and plain items their data.
    static std::vector<int> Ids(const QMenu& menu)
    {
        std::vector<int> ids;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                ids.push_back(0);
            else if (action->menu())
                ids.push_back(action->menu()->objectName().mid(2).toInt());
            else
                ids.push_back(action->data().toInt());
        }
        return ids;
    }

    static QMenu* Submenu(const QMenu& menu, int id)
    {
        // Direct children only, so a deeper submenu with the same object name is not found.
        return menu.findChild<QMenu*>(QStringLiteral("id%1").arg(id), Qt::FindDirectChildrenOnly);
    }

    static QAction* Item(const QMenu& menu, int id)
    {
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && !action->menu() && action->data().toInt() == id)
                return action;
        return nullptr;
    }

    ZQPrivateHome m_home;
    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
    ScopedVariable m_dataDirs;
    ScopedVariable m_configDirs;
    ScopedVariable m_desktop;
    ZQFakeProgram m_recorder{"zqrecorder"};
};

TEST_F(ZQContextMenuTest, AFilesMenuHasTheDesktopsCommandsAndTheSendToEntries)
{
    AddSendTo("viewer.sh");
    ZQContextMenu built("T:\\d\\a b.txt", kMenuOfFile, 0);
    ASSERT_NE(built.GetMenu(), nullptr);
    const QMenu& menu = *built.GetMenu();
    EXPECT_EQ(Ids(menu), (std::vector<int>{kCmdShellContextSubmenu, 0, kCmdViewFile, kCmdEditFile, 0, 0,
                                           kCmdSendToSubmenu, 0, kCmdClipboardCut, kCmdClipboardCopy, kCmdPaste,
                                           kCmdCopyNames, 0, kCmdCreateShortcuts, kCmdDelete, kCmdRecycle, kCmdRename,
                                           0, kCmdCompress, kCmdExtract, 0, kCmdProperties}));
    EXPECT_FALSE(Item(menu, kCmdPaste)->isEnabled()) << "the clipboard holds text only";

    const QMenu* shell = Submenu(menu, kCmdShellContextSubmenu);
    ASSERT_NE(shell, nullptr);
    const std::vector<int> ids = Ids(*shell);
    // Only the first entry and the last five are checked; the entries between are not pinned down.
    ASSERT_GE(ids.size(), 6u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(std::vector<int>(ids.end() - 5, ids.end()),
              (std::vector<int>{0, ZQShellContextMenu::kCut, ZQShellContextMenu::kCopy, 0,
                                ZQShellContextMenu::kProperties}));
    ASSERT_NE(Item(*shell, 1), nullptr);
    EXPECT_EQ(Item(*shell, 1)->text().toStdString(), "記録係で開く(&O)");

    const QMenu* sendTo = Submenu(menu, kCmdSendToSubmenu);
    ASSERT_NE(sendTo, nullptr);
    // The entry drops the file's extension and takes the accelerator &0.
    EXPECT_EQ(Item(*sendTo, kCmdSendToFirst)->text().toStdString(), "&0. viewer");
}

TEST_F(ZQContextMenuTest, TheBackgroundMenuOffersTheTemplatesAndAnEmptySendToSaysSo)
{
    // Eleven templates, t10 to t20: the first ten get accelerators &0 to &9, the eleventh none.
    for (int i = 0; i < 11; ++i)
        std::ofstream(m_home.Home() + "/Templates/t" + std::to_string(i + 10) + ".txt") << "";
    ZQContextMenu background("T:\\d", kMenuOfBackground, 0);
    const QMenu* newMenu = Submenu(*background.GetMenu(), kCmdNewSubmenu);
    ASSERT_NE(newMenu, nullptr);
    const std::vector<int> ids = Ids(*newMenu);
    ASSERT_EQ(ids.size(), 5u + 11u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 5),
              (std::vector<int>{kCmdNewFile, kCmdNewFileTray, kCmdMakeDirectory, kCmdCreateShortcuts, 0}));
    EXPECT_EQ(Item(*newMenu, kCmdNewFileFirst)->text().toStdString(), "&0. t10");
    EXPECT_EQ(Item(*newMenu, kCmdNewFileFirst + 9)->text().toStdString(), "&9. t19");
    EXPECT_EQ(Item(*newMenu, kCmdNewFileFirst + 10)->text().toStdString(), "t20");
    // A background menu has no Send To submenu at all.
    EXPECT_EQ(Submenu(*background.GetMenu(), kCmdSendToSubmenu), nullptr);

    ZQContextMenu directory("T:\\d\\sub", kMenuOfDirectory, 0);
    const QMenu* sendTo = Submenu(*directory.GetMenu(), kCmdSendToSubmenu);
    ASSERT_NE(sendTo, nullptr);
    ASSERT_EQ(sendTo->actions().size(), 1);
    // An empty Send To folder gives a single disabled entry.
    EXPECT_EQ(sendTo->actions()[0]->text().toStdString(), "なし");
    EXPECT_FALSE(sendTo->actions()[0]->isEnabled());
    EXPECT_EQ(Item(*directory.GetMenu(), kCmdCopyNames)->text().toStdString(), "ディレクトリ名をコピー(&E)");
    const QMenu* shell = Submenu(*directory.GetMenu(), kCmdShellContextSubmenu);
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(Item(*shell, ZQShellContextMenu::kPaste), nullptr) << "a directory takes a paste";
}

TEST_F(ZQContextMenuTest, APathTheDesktopCannotParseHasNoDesktopCommands)
{
    // The file does not exist, so the desktop submenu is present but disabled and a
    // ZQShellContextMenu alone builds nothing and runs nothing.
    ZQContextMenu menu("T:\\d\\gone.txt", kMenuOfFile, 0);
    ASSERT_NE(menu.GetMenu(), nullptr);
    QAction* shell = Item(*menu.GetMenu(), kCmdShellContextSubmenu);
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->isEnabled());
    QMenu scratch;
    ZQShellContextMenu alone("T:\\d\\gone.txt");
    EXPECT_FALSE(alone.QueryMenu(scratch));
    EXPECT_FALSE(alone.InvokeCommand(ZQShellContextMenu::kCopy));
    // An empty path builds no menu; BuildContextMenu with no owner and no path returns false.
    EXPECT_FALSE(ZQContextMenu("", kMenuOfFile, 0).GetMenu());
    EXPECT_FALSE(BuildContextMenu(nullptr, "", kMenuOfFile, 0, 0));
}

TEST_F(ZQContextMenuTest, AChosenCommandGoesToTheOwnerAndAnApplicationStartsWithTheFile)
{
    RecordingWindow owner;
    // The test expects choosing id32775 to post kCmdDelete to the owner.
    ChooseWhenShown({"id32775"});
    EXPECT_TRUE(BuildContextMenu(&owner, "T:\\d\\a b.txt", kMenuOfFile, 10, 10));
    ChooseWhenShown({});
    EXPECT_TRUE(BuildContextMenu(&owner, "T:\\d\\a b.txt", kMenuOfFile, 10, 10));
    // Escape chose nothing, so after the posted events are delivered only the first choice is
    // recorded.
    QCoreApplication::sendPostedEvents(&owner);
    EXPECT_EQ(owner.commands, std::vector<int>{kCmdDelete}) << "Escape chose nothing";

    // Opens the desktop submenu and picks its first entry, the default application, which starts
    // zqrecorder.
    ChooseWhenShown({QStringLiteral("id%1").arg(kCmdShellContextSubmenu), "id1"});
    EXPECT_TRUE(BuildContextMenu(&owner, "T:\\d\\a b.txt", kMenuOfFile, 10, 10));
    const auto arguments = m_recorder.WaitForArguments(10s);
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, (std::vector<std::string>{"--open", m_tree.Host("d/a b.txt")}));
    // The program runs in the file's folder, compared in canonical form.
    EXPECT_EQ(m_recorder.WorkingDirectory(), fs::canonical(m_tree.Host("d")).string());
    QCoreApplication::sendPostedEvents(&owner);
    EXPECT_EQ(owner.commands, std::vector<int>{kCmdDelete}) << "the desktop's own command is not posted";
}

TEST_F(ZQContextMenuTest, TheDesktopsMenuShownAloneRunsItsCommandsAndPostsTheProgramsToTheWindow)
{
    RecordingWindow window;
    auto* view = new QWidget(&window);
    // The desktop's menu gets one program item appended; Track must post that item to the window
    // above view.
    ZQShellContextMenu shell("T:\\d\\a b.txt");
    QMenu menu(view);
    ASSERT_TRUE(shell.QueryMenu(menu));
    QAction* program = menu.addAction(QStringLiteral("削除"));
    program->setData(kCmdDelete);
    program->setObjectName(QStringLiteral("id%1").arg(kCmdDelete));

    ChooseWhenShown({QStringLiteral("id%1").arg(kCmdDelete)});
    EXPECT_TRUE(shell.Track(menu, 10, 10, view));
    ChooseWhenShown({});
    EXPECT_TRUE(shell.Track(menu, 10, 10, view));
    ChooseWhenShown({"id1"});
    EXPECT_TRUE(shell.Track(menu, 10, 10, view));
    const auto arguments = m_recorder.WaitForArguments(10s);
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, (std::vector<std::string>{"--open", m_tree.Host("d/a b.txt")}));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.commands, std::vector<int>{kCmdDelete}) << "to the owner's window; the desktop's own not posted";
}

TEST_F(ZQContextMenuTest, APopupMenuPostsWhatIsChosenToTheWindowAndAnswersIt)
{
    AddSendTo("viewer.sh");
    RecordingWindow window;
    auto* view = new QWidget(&window);
    // TrackPopupMenu returns the chosen id, 0 after Escape, and also posts a choice to the window.
    const std::unique_ptr<QMenu> sendTo = ZQContextMenu::MakeSendToMenu(view);
    ChooseWhenShown({QStringLiteral("id%1").arg(kCmdSendToFirst)});
    EXPECT_EQ(TrackPopupMenu(*sendTo, 10, 10, view), kCmdSendToFirst);
    ChooseWhenShown({});
    EXPECT_EQ(TrackPopupMenu(*sendTo, 10, 10, view), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.commands, std::vector<int>{kCmdSendToFirst});
}

TEST_F(ZQContextMenuTest, AnInformationViewTakesItsDriveMenusCommandsItself)
{
    // The view is made for pane 1, so its drive menu's command must come out of PaneCommandIssued
    // as (1, id) rather than be posted to the window.
    class CommandLog : public sigslot::has_slots {
    public:
        void OnCommand(int pane, int id) { commands.emplace_back(pane, id); }
        std::vector<std::pair<int, int>> commands;
    } log;
    RecordingWindow window;
    CInfoView* info = CInfoView::Create(1, false, &window);
    info->PaneCommandIssued.Connect(&log, &CommandLog::OnCommand);
    ChooseWhenShown({QStringLiteral("id%1").arg(kCmdDriveSortSettings)});
    EXPECT_TRUE(BuildContextMenu(info, "T:\\", kMenuOfPath, 10, 10));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window.commands.empty()) << "not the window's active view";
    EXPECT_EQ(log.commands, (std::vector<std::pair<int, int>>{{1, kCmdDriveSortSettings}}));
}

}  // namespace
