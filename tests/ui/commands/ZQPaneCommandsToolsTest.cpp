// The program, tool and settings commands of the file view.

#include "tests/ui/views/CFilerViewFixture.h"

#include "common/ZQSizeText.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQSortOption.h"
#include "platform/Profile.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/ui/ZQModalDriver.h"
#include "common/commands/ZQCommandIds.h"

#include <QPlainTextEdit>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// Records the commands run over the marked files.
class RunRecorder final : public ZQFileOperatorServicesStandIn {
public:
    // Installs itself in FileOperatorServicesHook while it exists and puts the earlier services
    // back when destroyed; copying is deleted because two copies would both restore the same
    // earlier hook.
    RunRecorder() : m_previous(FileOperatorServicesHook().Install(this)) {}
    ~RunRecorder() override { FileOperatorServicesHook().Install(m_previous); }
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Joins program, arguments, folder and pane with bars and returns true, so the command sees
    // success without starting a process; an empty field leaves two bars together, as in
    // "other||U:\x|0".
    bool RunCommandOverMarked(const std::string& program, const std::string& arguments, const std::string& directory,
                              int pane) override
    {
        runs.push_back(program + "|" + arguments + "|" + directory + "|" + std::to_string(pane));
        return true;
    }
    std::vector<std::string> runs;

private:
    ZQFileOperatorServices* m_previous;
};

// Sets TERMINAL for the lifetime of the object and then puts back the value it had; when there was
// no earlier value the variable is removed instead.
class ScopedTerminal {
public:
    explicit ScopedTerminal(const char* value)
    {
        if (const char* old = std::getenv("TERMINAL"))
            m_old = old;
        ::setenv("TERMINAL", value, 1);
    }
    ~ScopedTerminal()
    {
        if (m_old.empty())
            ::unsetenv("TERMINAL");
        else
            ::setenv("TERMINAL", m_old.c_str(), 1);
    }
    ScopedTerminal(const ScopedTerminal&) = delete;
    ScopedTerminal& operator=(const ScopedTerminal&) = delete;

private:
    std::string m_old;
};

// Uses the file-view fixture unchanged.
class ZQPaneCommandsToolsTest : public CFilerViewFixture {};

TEST_F(ZQPaneCommandsToolsTest, TheCommandPromptOpensTheTerminalInTheFolder)
{
    InstallFiles(1);
    MakeView();
    // A program under the name that TERMINAL is then set to, so the command starts it and the test
    // can read its arguments and working folder.
    ZQFakeProgram fake("zqy-fake-terminal");
    {
        // The inner scope restores TERMINAL before the second object sets a name no program has.
        ScopedTerminal terminal("zqy-fake-terminal");
        EXPECT_TRUE(RunCommand(kCmdDosPrompt));
        // has_value only shows the program was started within ten seconds, whatever its arguments
        // were.
        ASSERT_TRUE(fake.WaitForArguments(10s).has_value());
        // canonical resolves any links in the tree root, so the path matches the working folder
        // that the started program reports.
        EXPECT_EQ(fake.WorkingDirectory(), std::filesystem::canonical(m_tree.Root()).string());
    }
    ScopedTerminal missing("zqy-no-such-terminal");
    RunCommand(kCmdDosPrompt);
    // The failure is reported in the status log with the name from TERMINAL inside the message.
    EXPECT_EQ(log.status, std::vector<std::string>{"端末エミュレータ(zqy-no-such-terminal)を起動できません"});
}

// Pane 0 shows the root of W:, a folder declared (or not) with a file
// system's name.
class ZQVolumeLabelTest : public ZQPaneCommandsToolsTest {
protected:
    // Maps T to the fixture tree and W to the folder, then installs in tab 0 of pane 0 a list
    // already marked as read at W:\; the view is created only on the first call, so the rows of a
    // table share one view.
    void ShowRootOf(const std::string& folder)
    {
        // Without the reset, make_unique would build the new mapping while the old one is still in
        // force, and the old one would be undone only afterwards.
        m_volume.reset();  // the drives as they were before, first
        m_volume = std::make_unique<ZQScopedDrives>(
            std::vector<std::pair<char, std::string>>{{'T', m_tree.Root()}, {'W', folder}});
        auto list = std::make_unique<ZQNTFS_Files>();
        list->SetPath(ZQPath("W:\\"));
        list->SetRealPath(ZQPath("W:\\"));
        list->SetRead(true);
        ASSERT_TRUE(factory->InstallList(0, 0, std::move(list)));
        if (!view)
            MakeView();
    }

    // Runs the command; a dialog that opens is recorded and cancelled.
    std::vector<std::string> RunAndCancel()
    {
        std::vector<std::string> dialogs;
        QObject guard;
        std::function<void()> watch = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                QTimer::singleShot(10, &guard, watch);
                return;
            }
            dialogs.push_back(modal->windowTitle().toStdString());
            ControlOf<QPushButton>(*modal, IDCANCEL)->click();
        };
        QTimer::singleShot(0, &guard, watch);
        EXPECT_TRUE(RunCommand(kCmdVolumeLabel));
        return dialogs;
    }

    ZQTempTree m_folder;
    // A folder on /dev/shm gives the test its tmpfs volume.
    ZQTempTree m_shm = ZQTempTree({}, "/dev/shm");
    std::unique_ptr<ZQScopedDrives> m_volume;
};

TEST_F(ZQVolumeLabelTest, AFailedVolumeLabelChangeShowsTheSystemErrorAndItsCode)
{
    // The ":NTFS" suffix declares the folder's file system, so the dialog opens; pressing OK then
    // makes the change fail.
    ShowRootOf(m_folder.Root() + ":NTFS");
    WhenModalShows([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ボリュームラベルの変更"));
        ControlOf<QPushButton>(dialog, IDOK)->click();
    });
    EXPECT_TRUE(RunCommand(kCmdVolumeLabel));
    // Exactly one box, holding the system's error text followed by its error code.
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "要求はサポートされていません。\nエラーコード：50");
    EXPECT_EQ(ui.Boxes()[0].caption, "ボリュームラベルの変更");
    EXPECT_EQ(ui.Boxes()[0].type, MB_OK | MB_ICONERROR);
}

// FAT and NTFS volumes get the dialog; a CD, the disk's own file system
// (ext4 here) and a tmpfs, which keep no label, get none.
TEST_F(ZQVolumeLabelTest, OnlyFatAndNtfsVolumesGetTheDialog)
{
    // Each row refers to one of these two vectors, both of which outlive the table.
    const std::vector<std::string> none;
    const std::vector<std::string> dialog{"ボリュームラベルの変更"};
    struct Row {
        std::string folder;
        const std::vector<std::string>& dialogs;
    };
    const Row rows[] = {
        {m_folder.Root() + ":FAT32", dialog}, {m_folder.Root() + ":NTFS", dialog}, {m_folder.Root() + ":CDFS", none},
        {m_folder.Root(), none},              {m_shm.Root(), none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        // The status log collects across rows, so it is emptied before each one.
        log.status.clear();
        ShowRootOf(row.folder);
        EXPECT_EQ(RunAndCancel(), row.dialogs);
        EXPECT_TRUE(ui.Boxes().empty());
        const std::vector<std::string> said{"このドライブのボリュームラベルは変更できません"};
        // A row with a dialog leaves the status log empty; a row without one logs exactly one
        // refusal.
        EXPECT_EQ(log.status, row.dialogs.empty() ? said : none);
    }
}

TEST_F(ZQPaneCommandsToolsTest, ANewDefaultSortReordersBothPanesAtOnce)
{
    // Within each pane, name order matches rising size (3 then 300 bytes, 5 then 500), so a
    // largest-first sort must swap both pairs.
    m_tree.Add("settings/x-small.txt", std::string(3, 's'));
    m_tree.Add("settings/y-big.txt", std::string(300, 'b'));
    ShowFiles({{"a-small.txt", 5}, {"b-big.txt", 500}});
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(1, ZQPath("T:\\settings"), "", true));
    // Pane 1 must have read T:\settings before the view is made, so both orders can be checked at
    // once.
    ASSERT_TRUE(Serve([&] {
        const ZQFileOperator* list = factory->GetCurrentList(1);
        return list && list->IsRead() && !list->IsBusy();
    }));
    MakeView();
    // Only .txt names are kept, which leaves out the settings folder and any other entry of the
    // list.
    const auto names = [&](int pane) {
        std::vector<std::string> order;
        const ZQFileOperator& list = *factory->GetCurrentList(pane);
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.ItemAt(i)->GetNameText().ends_with(".txt"))
                order.push_back(list.ItemAt(i)->GetNameText());
        return order;
    };
    ASSERT_EQ(names(0), (std::vector<std::string>{"a-small.txt", "b-big.txt"}));
    ASSERT_EQ(names(1), (std::vector<std::string>{"x-small.txt", "y-big.txt"}));

    // Drive T: sorted by size, largest first, as the dialog stores it.
    WhenModalShows([](QWidget& dialog) {
        ZQSortOption bySize = ZQSortOption::ForPath(ZQPath("T:\\"));
        bySize.SetKey(ZQSortOption::kBySize);
        bySize.SetReverse(true);
        EXPECT_TRUE(bySize.Save());
        ControlOf<QPushButton>(dialog, IDOK)->click();
    });
    EXPECT_TRUE(RunCommand(kCmdDriveSortSettings));
    EXPECT_EQ(names(0), (std::vector<std::string>{"b-big.txt", "a-small.txt"}));
    EXPECT_EQ(names(1), (std::vector<std::string>{"y-big.txt", "x-small.txt"}));
}

TEST_F(ZQPaneCommandsToolsTest, TheFolderSizeReportSumsTheTargets)
{
    // 1000 bytes plus the 2345 bytes one folder deeper give the 3345 that the report must show, so
    // nested files count.
    m_tree.Add("settings/a.bin", std::string(1000, 'a'));
    m_tree.Add("settings/deeper/b.bin", std::string(2345, 'b'));
    ShowFiles({});
    MakeView();
    // The cursor item is the target whose size is reported.
    List().SetCursor(List().IndexOfName("settings"));
    std::string report;
    WhenModalShows([&](QWidget& dialog) {
        report = ControlOf<QPlainTextEdit>(dialog, 1271)->toPlainText().toStdString();
        ControlOf<QPushButton>(dialog, IDOK)->click();
    });
    EXPECT_TRUE(RunCommand(kCmdDirectorySize));
    // The size goes through FormatSizeGrouped, so the check does not depend on digit grouping;
    // disk usage and cluster size depend on the file system, so only their labels are checked.
    EXPECT_NE(report.find("T:\\settings\n"), std::string::npos) << report;
    EXPECT_NE(report.find("単純な合計         " + FormatSizeGrouped(3345) + " Bytes"), std::string::npos) << report;
    EXPECT_NE(report.find("ディスク上の容量   "), std::string::npos);
    EXPECT_NE(report.find("１クラスタのサイズ "), std::string::npos);
}

TEST_F(ZQPaneCommandsToolsTest, RegisteredApplicationsRunInTheirFolderOrThePanes)
{
    InstallFiles(1);
    MakeView();
    RunRecorder recorder;
    // Entry 1 has a program and options but no folder, so it runs in pane 0's folder T:\; entry 2
    // has a folder but no options; entry 3 has no App3 at all. kCmdRegisteredApp0 + n runs entry
    // n.
    plat::WriteProfileString("Execute", "App1", "prog");
    plat::WriteProfileString("Execute", "Opt1", "-x $F");
    plat::WriteProfileString("Execute", "App2", "other");
    plat::WriteProfileString("Execute", "Dir2", "U:\\x");
    EXPECT_TRUE(RunCommand(kCmdRegisteredApp0 + 1));
    EXPECT_TRUE(RunCommand(kCmdRegisteredApp0 + 2));
    EXPECT_TRUE(RunCommand(kCmdRegisteredApp0 + 3));
    EXPECT_EQ(recorder.runs, (std::vector<std::string>{"prog|-x $F|T:\\|0", "other||U:\\x|0"}));
    // The missing entry records no run and logs exactly one status message.
    EXPECT_EQ(log.status, std::vector<std::string>{"登録アプリ3番は登録されていません"});
}

}  // namespace
