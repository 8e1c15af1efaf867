#include "vexfind/CVexfindDlg.h"

#include "filelist/virtual/ZQTrayFile.h"
#include "platform/Profile.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQFakeClock.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTempTree.h"
#include "vexfind/ZQFileManagerLink.h"
#include "vexfind/ZQVexfindPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

/// The file manager as the search program sees it, recording each call.
class RecordingFileManager : public ZQFileManagerLink {
public:
    std::vector<std::string> calls;
    bool reachable = true;
    std::function<void()> whenShown = [] {};

    std::string GetUserHome() override
    {
        calls.push_back("GetUserHome");
        return reachable ? "T:\\settings" : "";
    }
    void ShowInCurrentPane(const std::string& folder, Answered answered) override
    {
        calls.push_back("ShowInCurrentPane " + folder);
        whenShown();
        Answer(std::move(answered));
    }
    void RefreshList(int pane, Answered answered) override
    {
        calls.push_back("RefreshList " + std::to_string(pane));
        Answer(std::move(answered));
    }
    void Answer(Answered answered)
    {
        if (answerLater)
            unanswered.push_back(std::move(answered));
        else
            answered(reachable);
    }

    /// Calls are answered by the test, through `unanswered`.
    bool answerLater = false;
    std::vector<Answered> unanswered;
};

class ScriptedPrompts : public ZQVexfindPrompts {
public:
    std::deque<bool> answers;
    std::vector<std::string> asked;
    std::vector<std::string> warned;

    bool Ask(QWidget*, const QString& text) override
    {
        asked.push_back(text.toStdString());
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    void Warn(QWidget*, const QString& text) override { warned.push_back(text.toStdString()); }
};

class CVexfindDlgTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{"start/a.txt", "start/b.log", "start/sub/c.txt", "settings/", "work/notes.txt"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQPrivateHome m_home;
    std::string m_oldKey = plat::GetProfileAppKey();
    RecordingFileManager m_manager;
    ScriptedPrompts m_prompts;
    std::optional<CVexfindDlg> m_dialog;

    void SetUp() override
    {
        EnsureTestApplication();
        plat::SetProfileAppKey("Software\\vmr\\vexfind");
        plat::WriteProfileString("History", "str0", "*.log");
    }
    void TearDown() override
    {
        m_dialog.reset();
        plat::SetProfileAppKey(m_oldKey);
    }

    CVexfindDlg& Open()
    {
        m_dialog.emplace("T:\\start", m_manager, m_prompts);
        return *m_dialog;
    }

    template <class Widget>
    Widget* Control(int id)
    {
        return m_dialog->findChild<Widget*>(QStringLiteral("id%1").arg(id));
    }

    void Search(const QString& pattern, const QString& tray)
    {
        Control<QComboBox>(1480)->setCurrentText(pattern);
        Control<QLineEdit>(1000)->setText(tray);
        m_dialog->OnOK();
    }

    bool WaitForTheEnd()
    {
        return QTest::qWaitFor([this] { return !m_dialog->IsSearching(); }, 20000);
    }

    QString Status() { return Control<QPlainTextEdit>(1003)->toPlainText(); }
};

TEST_F(CVexfindDlgTest, OpensWithTheHistoryTheStartFolderAndAFreshTray)
{
    m_tree.Add("settings/検索結果.FTR");
    Open();
    EXPECT_EQ(Control<QComboBox>(1480)->count(), 1);
    EXPECT_EQ(Control<QComboBox>(1480)->itemText(0), "*.log");
    EXPECT_EQ(Control<QLineEdit>(1092)->text(), "T:\\start");
    EXPECT_TRUE(Control<QCheckBox>(1094)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(1000)->text(), "T:\\settings\\検索結果(2).FTR");

    // The program's window can be minimised, but keeps its size.
    m_dialog->show();
    EXPECT_TRUE(m_dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(m_dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());
}

TEST_F(CVexfindDlgTest, ASearchFillsTheTrayShowsItAndRefreshesBothPanes)
{
    Open();
    Search("*.txt", "T:\\settings\\found");
    EXPECT_FALSE(Control<QPushButton>(1)->isEnabled());
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_EQ(m_manager.calls, (std::vector<std::string>{"GetUserHome", "ShowInCurrentPane T:\\settings\\found.ftr",
                                                         "RefreshList 0", "RefreshList 1"}));
    EXPECT_EQ(Status(), "検索結果：2件\nT:\\settings\\found.ftr");
    EXPECT_TRUE(Control<QPushButton>(1)->isEnabled());
    std::vector<ZQTrayLine> lines;
    ASSERT_TRUE(ZQTrayFile::Load(ZQPath("T:\\settings\\found.ftr"), lines));
    EXPECT_EQ(lines.size(), 2u);

    // The pattern used goes first and is saved with the tray when the dialog closes.
    EXPECT_EQ(Control<QComboBox>(1480)->itemText(0), "*.txt");
    m_dialog->reject();
    EXPECT_EQ(plat::GetProfileString("History", "str0"), "*.txt");
    EXPECT_EQ(plat::GetProfileString("History", "str1"), "*.log");
    EXPECT_EQ(plat::GetProfileString("History", "FileTray"), "T:\\settings\\found");
}

std::vector<std::string> TrayPaths(const std::string& tray)
{
    std::vector<ZQTrayLine> lines;
    EXPECT_TRUE(ZQTrayFile::Load(ZQPath(tray), lines));
    std::vector<std::string> paths;
    for (const ZQTrayLine& line : lines)
        paths.push_back(line.path);
    return paths;
}

// zqy reads the tray in its own grammar: a folder typed as a host path
// gives the same lines as the same folder typed with its drive letter, and
// a tray typed as a host path is taken too.
TEST_F(CVexfindDlgTest, AFolderAndATrayTypedAsHostPathsGiveTheTrayLinesOfTheProgramPaths)
{
    m_tree.Add("start/with space/a b.txt");
    Open();
    Control<QLineEdit>(1092)->setText(QString::fromStdString(m_tree.Host("start/with space")));
    Search("*.txt", QString::fromStdString(m_tree.Host("settings/hosttray")));
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_TRUE(m_prompts.warned.empty());
    EXPECT_EQ(Status(), "検索結果：1件\nT:\\settings\\hosttray.ftr");

    Control<QLineEdit>(1092)->setText("T:\\start\\with space");
    Search("*.txt", "T:\\settings\\programtray");
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(TrayPaths("T:\\settings\\hosttray.ftr"), (std::vector<std::string>{"T:\\start\\with space\\a b.txt"}));
    EXPECT_EQ(TrayPaths("T:\\settings\\hosttray.ftr"), TrayPaths("T:\\settings\\programtray.ftr"));
}

// A folder box holding a relative name, or nothing, searches from the
// folder the program started in, as the tray box takes a relative name:
// every line of the tray is a full path the file manager can show.
TEST_F(CVexfindDlgTest, ARelativeOrEmptyFolderGivesTrayLinesOfFullPaths)
{
    Open();
    Control<QLineEdit>(1092)->setText("sub");
    Search("*.txt", "T:\\settings\\relative");
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(TrayPaths("T:\\settings\\relative.ftr"), (std::vector<std::string>{"T:\\start\\sub\\c.txt"}));

    Control<QLineEdit>(1092)->clear();
    Search("*.txt", "T:\\settings\\empty");
    ASSERT_TRUE(WaitForTheEnd());
    std::vector<std::string> paths = TrayPaths("T:\\settings\\empty.ftr");
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"T:\\start\\a.txt", "T:\\start\\sub\\c.txt"}));
    EXPECT_TRUE(m_prompts.warned.empty());
}

// The history holds "*.TXT": what is typed is what is searched and saved,
// never completed from the history, and the first Enter searches.
TEST_F(CVexfindDlgTest, ATypedPatternIsSearchedAsTypedWithAHistoryThatWouldCompleteIt)
{
    plat::WriteProfileString("History", "str0", "*.TXT");
    Open();
    m_dialog->show();
    QLineEdit* typed = Control<QComboBox>(1480)->lineEdit();
    typed->clear();
    QTest::keyClicks(typed, "*.t");
    EXPECT_EQ(Control<QComboBox>(1480)->currentText(), "*.t");
    Control<QLineEdit>(1000)->setText("T:\\settings\\short");
    QTest::keyClick(typed, Qt::Key_Return);
    ASSERT_EQ(m_manager.calls.size(), 2u) << "the first Enter searches";
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(Status(), "検索結果：0件\n");

    Control<QComboBox>(1480)->setFocus();
    typed->clear();
    QTest::keyClicks(typed, "*.txt");
    Control<QLineEdit>(1000)->setText("T:\\settings\\full");
    QTest::keyClick(typed, Qt::Key_Return);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(TrayPaths("T:\\settings\\full.ftr").size(), 2u);
    m_dialog->reject();
    EXPECT_EQ(plat::GetProfileString("History", "str0"), "*.txt");
    EXPECT_EQ(plat::GetProfileString("History", "str1"), "*.t");
    EXPECT_EQ(plat::GetProfileString("History", "str2"), "");
}

TEST_F(CVexfindDlgTest, AFileThatIsNoTrayIsEmptiedOnlyWhenTheUserSaysSo)
{
    m_tree.Add("work/notes.txt", "keep me");
    Open();
    m_prompts.answers = {false};
    Search("*.txt", "T:\\work\\notes.txt");
    EXPECT_FALSE(m_dialog->IsSearching());
    EXPECT_EQ(m_prompts.asked.size(), 1u);
    EXPECT_EQ(m_tree.Read("work/notes.txt"), "keep me");

    m_prompts.answers = {true};
    Search("*.txt", "T:\\work\\notes.txt");
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_NE(m_tree.Read("work/notes.txt").find("a.txt\r\n"), std::string::npos);
}

// A link named like a tray to a file that holds something else is no tray:
// the user is asked before it is emptied, and a pipe is never written.
TEST_F(CVexfindDlgTest, WhatTheFileHoldsDecidesWhetherToAskNotItsNameOrItsLinksName)
{
    m_tree.Add("work/imp.txt", "important notes");
    std::filesystem::create_symlink(m_tree.Host("work/imp.txt"), m_tree.Host("work/lk.ftr"));
    ASSERT_EQ(::mkfifo(m_tree.Host("work/fifo.ftr").c_str(), 0600), 0);
    Open();
    m_prompts.answers = {false};
    Search("*.txt", "T:\\work\\lk.ftr");
    EXPECT_FALSE(m_dialog->IsSearching());
    EXPECT_EQ(m_prompts.asked, (std::vector<std::string>{
                                   "「T:\\work\\lk.ftr」はファイルトレイではありません。\n空にして検索結果を書き込みますか？"}));
    EXPECT_EQ(m_tree.Read("work/imp.txt"), "important notes");
    EXPECT_TRUE(std::filesystem::is_symlink(m_tree.Host("work/lk.ftr")));

    Search("*.txt", "T:\\work\\fifo.ftr");
    EXPECT_FALSE(m_dialog->IsSearching());
    EXPECT_EQ(m_prompts.warned,
              (std::vector<std::string>{"「T:\\work\\fifo.ftr」は通常のファイルではないため、ファイルトレイにできません"}));
    EXPECT_EQ(std::filesystem::status(m_tree.Host("work/fifo.ftr")).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(m_manager.calls, (std::vector<std::string>{"GetUserHome"}));
}

// Folders the search could not list are named in the result line, so
// that "nothing found" is not taken for "nothing there".
TEST_F(CVexfindDlgTest, TheResultNamesTheFoldersThatCouldNotBeSearched)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    m_tree.Add("start/locked/hidden.txt");
    std::filesystem::permissions(m_tree.Host("start/locked"), std::filesystem::perms::owner_exec);
    Open();
    Search("*.txt", "T:\\settings\\found.ftr");
    const bool ended = WaitForTheEnd();
    std::filesystem::permissions(m_tree.Host("start/locked"), std::filesystem::perms::owner_all);
    ASSERT_TRUE(ended);
    EXPECT_EQ(Status(), "検索結果：2件\nT:\\settings\\found.ftr\n"
                        "読めないため検索しなかったディレクトリ(1件)：T:\\start\\locked");
}

TEST_F(CVexfindDlgTest, ATrayThatCannotBeMadeStopsTheSearchWithAMessage)
{
    Open();
    Search("*.txt", "T:\\nowhere\\found.ftr");
    EXPECT_FALSE(m_dialog->IsSearching());
    EXPECT_EQ(m_prompts.warned, (std::vector<std::string>{"ファイルトレイのファイル名が、無効なファイル名です"}));
    EXPECT_EQ(m_manager.calls, (std::vector<std::string>{"GetUserHome"}));
}

// Mounts a volume: run by the part of the suite that runs as root.
class CVexfindDlgMountTest : public CVexfindDlgTest {};

TEST_F(CVexfindDlgMountTest, AnAbortedSearchReportsWhatTheLockedTrayDidNotTakeAndRefreshesBothPanes)
{
    ZQFakeClock clock;
    std::optional<ZQScopedMount> lock;
    // The tray's folder turns read-only once the tray has been made.
    m_manager.whenShown = [&] {
        lock.emplace(ZQScopedMount::Kind::kReadOnlyBind, m_tree.Host("settings"), m_tree.Host("settings"));
    };
    Open();
    Search("*.txt", "T:\\settings\\found.ftr");
    ASSERT_TRUE(lock.has_value());
    if (!lock->Mounted()) {
        m_dialog.reset();
        GTEST_SKIP() << lock->Error();
    }
    ASSERT_TRUE(m_dialog->IsSearching());
    ASSERT_TRUE(clock.WaitForSleeps(1));
    m_prompts.answers = {true};
    m_dialog->reject();
    EXPECT_EQ(m_prompts.asked, (std::vector<std::string>{"検索を中断しますか？"}));
    clock.Advance(600);
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_EQ(m_manager.calls.back(), "RefreshList 1");
    EXPECT_EQ(Status(), "検索結果：2件\nT:\\settings\\found.ftr");
    ASSERT_EQ(m_prompts.warned.size(), 1u);
    EXPECT_EQ(m_prompts.warned[0].rfind("次の2件をファイルトレイ「T:\\settings\\found.ftr」に書き込めませんでした。", 0), 0u);
    m_dialog.reset();
}

// A file manager that is busy (reading a large tray) or stopped answers
// late or never: the dialog shows the tray, searches, and is done with the
// search without waiting, and the status adds only that the file manager
// could not be reached, whenever it says so.
TEST_F(CVexfindDlgTest, TheDialogNeverWaitsForTheFileManager)
{
    const QString found = "検索結果：2件\nT:\\settings\\found.ftr";
    const QString notShown = "\nzqyに接続できないため、結果をペインに表示できませんでした";
    m_manager.answerLater = true;
    Open();
    Search("*.txt", "T:\\settings\\found");
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_TRUE(Control<QPushButton>(1)->isEnabled());
    EXPECT_EQ(Status(), found);
    // Showing the tray, then refreshing both panes.
    ASSERT_EQ(m_manager.unanswered.size(), 3u);

    m_manager.unanswered[1](true);
    EXPECT_EQ(Status(), found);
    m_manager.unanswered[0](false);
    m_manager.unanswered[2](false);
    EXPECT_EQ(Status(), found + notShown);

    // Told while the search runs, the end says it; a late answer about the
    // earlier search says nothing about this one.
    Search("*.txt", "T:\\settings\\again");
    ASSERT_EQ(m_manager.unanswered.size(), 4u);
    m_manager.unanswered[3](false);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(Status(), "検索結果：2件\nT:\\settings\\again.ftr" + notShown);
    Search("*.txt", "T:\\settings\\third");
    ASSERT_TRUE(WaitForTheEnd());
    m_manager.unanswered[2](false);
    m_manager.unanswered[3](false);
    EXPECT_EQ(Status(), "検索結果：2件\nT:\\settings\\third.ftr");
}

// A search folder that is missing or a file, and a pattern that is no name
// (it would reach another folder than the one its matches are joined to):
// the user is told, no tray is emptied and the file manager is not asked.
TEST_F(CVexfindDlgTest, AMissingFolderOrAPatternWithAFolderIsRefusedWithAMessage)
{
    m_tree.Add("settings/kept.ftr", "T:\\start\\a.txt\r\n");
    const struct {
        const char* folder;
        const char* pattern;
        const char* warning;
    } rows[] = {
        {"T:\\start\\missing", "*.txt", "検索するディレクトリ「T:\\start\\missing」がありません"},
        {"a.txt", "*.txt", "検索するディレクトリ「T:\\start\\a.txt」がありません"},
        {"T:\\start\\sub", "..\\*.txt",
         "検索するファイル「..\\*.txt」にはディレクトリを含められません。\n"
         "ファイル名だけを指定し、ディレクトリは「検索するディレクトリ」に指定してください"},
        {"T:\\start", "sub/c.txt",
         "検索するファイル「sub/c.txt」にはディレクトリを含められません。\n"
         "ファイル名だけを指定し、ディレクトリは「検索するディレクトリ」に指定してください"},
        {"T:\\start", "C:*",
         "検索するファイル「C:*」にはディレクトリを含められません。\n"
         "ファイル名だけを指定し、ディレクトリは「検索するディレクトリ」に指定してください"},
        {"T:\\start", "", "検索するファイルを指定してください"},
    };
    Open();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.warning);
        m_prompts.warned.clear();
        Control<QLineEdit>(1092)->setText(row.folder);
        Search(row.pattern, "T:\\settings\\kept.ftr");
        EXPECT_FALSE(m_dialog->IsSearching());
        EXPECT_EQ(m_prompts.warned, (std::vector<std::string>{row.warning}));
        EXPECT_EQ(m_tree.Read("settings/kept.ftr"), "T:\\start\\a.txt\r\n");
    }
    EXPECT_EQ(m_manager.calls, (std::vector<std::string>{"GetUserHome"}));
}

TEST_F(CVexfindDlgTest, F1NamesAHelpPageThatIsNotThere)
{
    Open();
    m_dialog->show();
    QTest::keyClick(m_dialog->focusWidget(), Qt::Key_F1);
    ASSERT_EQ(m_prompts.warned.size(), 1u);
    EXPECT_TRUE(m_prompts.warned[0].starts_with("ヘルプのページがありません: ")) << m_prompts.warned[0];
    EXPECT_TRUE(m_prompts.warned[0].ends_with("\\hlp\\vexfind.htm")) << m_prompts.warned[0];
}

TEST_F(CVexfindDlgTest, WithoutTheFileManagerTheSearchStillRunsAndSaysSo)
{
    m_manager.reachable = false;
    Open();
    EXPECT_TRUE(Control<QLineEdit>(1000)->text().endsWith("検索結果.FTR"));
    Search("*.txt", "T:\\settings\\found");
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_TRUE(Status().startsWith("検索結果：2件\n"));
    EXPECT_TRUE(Status().endsWith("zqyに接続できないため、結果をペインに表示できませんでした"));
}

}  // namespace
