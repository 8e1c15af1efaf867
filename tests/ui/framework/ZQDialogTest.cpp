/*
 * Tests ZQDialog, which builds a modal Qt window from a ZQDialogTemplate, names each control
 * "id<n>" after its template id and offers handlers in the style of those ids. TestDialog
 * exchanges five fields with the controls and forwards its overrides to std::function members each
 * test sets. WhenShown queues test actions for the moment the window is visible and active. Cases
 * cover how controls are built, every way a run ends, data exchange and its messages, initial
 * focus, radio arrow keys, timers, notifications, control texts and running off the UI thread.
 */
#include "ui/framework/ZQDialog.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "ui/framework/ZQDataExchange.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The kStyleGroup flags on 1037 and 1050 start the two radio groups that RadioGroupOf reports.
// 1091 starts disabled, and IDOK becomes the default button.
const ZQDialogTemplate kTemplate{
    900,
    "テスト",
    0,
    {
        {1000, ZQControlKind::Static, "・名前(&M)", 0, {0, 0}},
        {1001, ZQControlKind::Edit, "", 0, {0, 1}},
        {1002, ZQControlKind::Static, "・数(&C)", 0, {1, 0}},
        {1003, ZQControlKind::Edit, "", 0, {1, 1}},
        {1037, ZQControlKind::RadioButton, "新しければコピー(&W)", kStyleGroup, {2, 0}},
        {1038, ZQControlKind::RadioButton, "上書きコピー(&V)", 0, {3, 0}},
        {1039, ZQControlKind::RadioButton, "ファイル名を変更(&R)", 0, {2, 1}},
        {1040, ZQControlKind::RadioButton, "コピーしない(&N)", 0, {3, 1}},
        {1041, ZQControlKind::CheckBox, "他も同様に処理する(&S)", 0, {4, 0, 1, 2}},
        {1050, ZQControlKind::RadioButton, "左", kStyleGroup, {5, 0}},
        {1051, ZQControlKind::RadioButton, "右", 0, {5, 1}},
        {1060, ZQControlKind::ListBox, "", 0, {6, 0, 1, 2}},
        {1070, ZQControlKind::Edit, "", kStyleMultiLine | kStyleReadOnly, {7, 0, 1, 2}},
        {1080, ZQControlKind::ComboBox, "", 0, {8, 0}},
        {1081, ZQControlKind::DropDownList, "", 0, {8, 1}},
        {1090, ZQControlKind::GroupBox, "枠", 0, {9, 0}},
        {1091, ZQControlKind::Button, "押す", kStyleDisabled, {9, 1}},
        {IDOK, ZQControlKind::Button, "OK", 0, {10, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {10, 1}},
    },
};

// A dialog whose handlers the tests set.
class TestDialog : public ZQDialog {
public:
    explicit TestDialog(QWidget* parent = nullptr) : ZQDialog(kTemplate, parent) {}

    // These defaults are written into the controls when the run starts: "ab" and 3 go into the
    // edits, choice 0 checks 1037 and side 1 checks 1051.
    std::string name = "ab";
    int count = 3;
    int choice = 0;
    int all = 0;
    int side = 1;

    // Hooks that are null leave the base behaviour, or do nothing.
    std::function<bool(TestDialog&)> onInit;
    std::function<bool(QObject*, QEvent*)> onPreTranslate;
    std::function<void(int)> onTimer;
    // Each OnCommand id and notification code, in arrival order.
    std::vector<std::pair<int, int>> commands;
    int destroys = 0;
    bool throwOnCommand = false;

    using ZQDialog::OnOK;

protected:
    bool OnInitDialog() override
    {
        // The base runs first, so the hook finds the controls already filled. The hook's result
        // replaces the base's focus answer: false keeps focus and caret where the hook put them.
        const bool focus = ZQDialog::OnInitDialog();
        return onInit ? onInit(*this) : focus;
    }

    void DoDataExchange(ZQDataExchange& dx) override
    {
        // The order matters because a refused value stops the exchange. A bad name or count
        // therefore leaves the radios after it unread.
        DDX_Text(dx, 1001, name);
        // The limit counts characters: five kana pass, six fail.
        DDV_MaxChars(dx, name, 5);
        DDX_Text(dx, 1003, count);
        // The range is -10 to 100 inclusive. Values outside it are already stored in count when
        // they are refused, as countAfter shows for 101 and -11.
        DDV_MinMaxInt(dx, count, -10, 100);
        DDX_Radio(dx, 1037, choice);
        DDX_Check(dx, 1041, all);
        DDX_Radio(dx, 1050, side);
    }

    bool OnCommand(int id, int code) override
    {
        commands.emplace_back(id, code);
        // Thrown only for 1091, which starts disabled; the test enables it first and expects
        // DoModal to return -1.
        if (throwOnCommand && id == 1091)
            throw std::runtime_error("handler failed");
        return ZQDialog::OnCommand(id, code);
    }

    bool PreTranslateMessage(QObject* target, QEvent* event) override
    {
        // Returning true marks the event as handled. For Right and Left this keeps focus on the
        // starting radio.
        return onPreTranslate && onPreTranslate(target, event);
    }

    void OnTimer(int id) override
    {
        if (onTimer)
            onTimer(id);
    }

    // Counted so tests can check that OnDestroy runs exactly once however a run ends, and not at
    // all when DoModal refuses to start.
    void OnDestroy() override { ++destroys; }
};

// Counts how often the test dialog's window was shown.
class ShowCounter final : public QObject {
public:
    // Installed on the application so it sees the Show events of the window named dialog900;
    // returning false passes every event on.
    ShowCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShowCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == "dialog900")
            ++shows;
        return false;
    }
    int shows = 0;
};

class ZQDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    /// Runs `act` on `dialog` once its window is up.
    static void WhenShown(TestDialog& dialog, std::function<void()> act)
    {
        // Re-arms a zero-delay timer until the window exists and is visible. Because it is queued
        // before DoModal, the first check fires inside the modal run.
        QTimer::singleShot(0, [&dialog, act] {
            if (!dialog.GetWindow() || !dialog.GetWindow()->isVisible()) {
                WhenShown(dialog, act);
                return;
            }
            // Focus moves, and leaves, only within the active window.
            dialog.GetWindow()->activateWindow();
            // If activation times out the test fails here, but act still runs.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.GetWindow()));
            act();
        });
    }

    template <class Widget>
    static Widget* Control(TestDialog& dialog, int id)
    {
        // Control ids map to object names "id<n>", the same names ClickOnNextModal and
        // WhenDialogShows look up.
        return dialog.GetWindow()->findChild<Widget*>(QStringLiteral("id%1").arg(id));
    }

    static void Key(TestDialog& dialog, int id, int key)
    {
        QWidget* widget = dialog.GetDlgItem(id);
        // Focus first, so the key reaches the control as a user's key would, including Enter and
        // Escape handling.
        widget->setFocus();
        QTest::keyClick(widget, static_cast<Qt::Key>(key));
    }
};

TEST_F(ZQDialogTest, BuildsTheTemplatesControlsNamedByTheirIds)
{
    TestDialog dialog;
    dialog.onInit = [&](TestDialog& d) {
        QDialog* window = d.GetWindow();
        EXPECT_EQ(window->objectName(), "dialog900");
        EXPECT_EQ(window->windowTitle(), "テスト");
        EXPECT_EQ(Control<QLineEdit>(d, 1001)->text(), "ab");
        EXPECT_EQ(Control<QLineEdit>(d, 1003)->text(), "3");
        EXPECT_EQ(Control<QRadioButton>(d, 1039)->text(), "ファイル名を変更(&R)");
        EXPECT_TRUE(Control<QRadioButton>(d, 1037)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(d, 1051)->isChecked());
        EXPECT_TRUE(Control<QPushButton>(d, IDOK)->isDefault());
        EXPECT_FALSE(Control<QPushButton>(d, 1091)->isEnabled());
        EXPECT_TRUE(Control<QPlainTextEdit>(d, 1070)->isReadOnly());
        EXPECT_TRUE(Control<QComboBox>(d, 1080)->isEditable());
        EXPECT_FALSE(Control<QComboBox>(d, 1081)->isEditable());
        // A text's mnemonic leads to the control after it.
        EXPECT_EQ(Control<QLabel>(d, 1000)->buddy(), Control<QLineEdit>(d, 1001));
        // Membership runs in template order from the kStyleGroup start. 1041 is a check box and
        // belongs to no group.
        EXPECT_EQ(d.RadioGroupOf(1038), (std::vector<int>{1037, 1038, 1039, 1040}));
        EXPECT_EQ(d.RadioGroupOf(1051), (std::vector<int>{1050, 1051}));
        EXPECT_TRUE(d.RadioGroupOf(1041).empty());
        // Ending inside OnInitDialog is allowed; afterwards the window and its controls are gone.
        d.EndDialog(IDOK);
        return true;
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(1001), nullptr);
}

TEST_F(ZQDialogTest, TextsWithoutIdsLeadToTheControlAfterThem)
{
    // Texts that no code addresses share IDC_STATIC, a frame among them.
    const ZQDialogTemplate shared{
        901,
        "",
        0,
        {
            {IDC_STATIC, ZQControlKind::GroupBox, "枠", 0, {0, 0, 2, 2}},
            {IDC_STATIC, ZQControlKind::Static, "・幅(&W)", 0, {0, 0}},
            {2000, ZQControlKind::Edit, "", 0, {0, 1}},
            {IDC_STATIC, ZQControlKind::Static, "・高さ(&H)", 0, {1, 0}},
            {2001, ZQControlKind::Edit, "", 0, {1, 1}},
        },
    };
    // A plain ZQDialog with no exchange. Three controls share IDC_STATIC, so each text must find
    // its buddy by template position, not by id.
    ZQDialog dialog(shared);
    std::vector<std::pair<std::string, std::string>> buddies;
    // The frame is not a QLabel, so only the two texts and their buddies' names are collected.
    QTimer::singleShot(0, [&] {
        for (QLabel* label : dialog.GetWindow()->findChildren<QLabel*>())
            buddies.emplace_back(label->text().toStdString(),
                                 label->buddy() ? label->buddy()->objectName().toStdString() : "");
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Sorted so the check does not depend on the order findChildren returns.
    std::sort(buddies.begin(), buddies.end());
    EXPECT_EQ(buddies, (std::vector<std::pair<std::string, std::string>>{{"・幅(&W)", "id2000"},
                                                                        {"・高さ(&H)", "id2001"}}));
}

TEST_F(ZQDialogTest, EveryWayOutEndsOnceWithOnDestroy)
{
    struct Row {
        const char* how;
        std::function<void(TestDialog&)> act;  // after the window shows
        bool endInInit;
        int result;
    };
    // Each row ends the run in one way and gives its expected result. A throwing handler gives -1,
    // and EndDialog(5) in OnInitDialog gives 5.
    const Row rows[] = {
        {"OK button", [](TestDialog& d) { Control<QPushButton>(d, IDOK)->click(); }, false, IDOK},
        {"Enter on the default button", [](TestDialog& d) { Key(d, 1001, Qt::Key_Return); }, false, IDOK},
        {"Cancel button", [](TestDialog& d) { Control<QPushButton>(d, IDCANCEL)->click(); }, false, IDCANCEL},
        {"Escape", [](TestDialog& d) { Key(d, 1001, Qt::Key_Escape); }, false, IDCANCEL},
        {"close button", [](TestDialog& d) { d.GetWindow()->close(); }, false, IDCANCEL},
        {"EndDialog from a handler", [](TestDialog& d) { d.EndDialog(7); }, false, 7},
        {"EndDialog in OnInitDialog", nullptr, true, 5},
        {"handler throws",
         [](TestDialog& d) {
             d.EnableDlgItem(1091, true);
             d.throwOnCommand = true;
             Control<QPushButton>(d, 1091)->click();
         },
         false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // A fresh counter and dialog per row, so shows and destroys count only this run.
        ShowCounter counter;
        TestDialog dialog;
        if (row.endInInit) {
            dialog.onInit = [](TestDialog& d) {
                d.EndDialog(5);
                return true;
            };
        } else {
            WhenShown(dialog, [&] { row.act(dialog); });
        }
        EXPECT_EQ(dialog.DoModal(), row.result);
        EXPECT_EQ(dialog.destroys, 1);
        // Ending in OnInitDialog comes before the window shows, so the counter sees no Show event.
        EXPECT_EQ(counter.shows, row.endInInit ? 0 : 1);
    }
}

TEST_F(ZQDialogTest, OwnerTakenDownWhileTheDialogRunsEndsIt)
{
    // The owner is deleted from inside the run. DoModal must then return IDCANCEL and drop its
    // window, so GetDlgItem gives null and SetTimer is refused.
    auto* owner = new QWidget;
    TestDialog dialog(owner);
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetWindow()->parentWidget(), owner);
        delete owner;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.destroys, 1);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(1001), nullptr);
    EXPECT_FALSE(dialog.SetTimer(1, 0));
}

TEST_F(ZQDialogTest, DataExchangeRefusesBadValuesWithTheFrameworksMessages)
{
    struct Row {
        const char* name;
        const char* count;
        const char* message;  // empty: accepted
        int focus;
        int countAfter;
    };
    // Rows that pass show that spaces and a sign are accepted (" -7 ", "+100"). "abc", empty text,
    // "1 2" and 99999999999 fail parsing and leave count at 3. 101 and -11 parse and are stored
    // before the range check refuses them. The six-kana name fails first, so count keeps 3.
    const Row rows[] = {
        {"abc", "42", "", 0, 42},
        {"abc", " -7 ", "", 0, -7},
        {"あいうえお", "+100", "", 0, 100},
        {"あいうえおか", "1", "5 文字以内で入力してください。", 1001, 3},
        {"a", "abc", "整数を入力してください。", 1003, 3},
        {"a", "", "整数を入力してください。", 1003, 3},
        {"a", "1 2", "整数を入力してください。", 1003, 3},
        {"a", "99999999999", "整数を入力してください。", 1003, 3},
        {"a", "101", "-10 から 100 までの整数を入力してください。", 1003, 101},
        {"a", "-11", "-10 から 100 までの整数を入力してください。", 1003, -11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        ZQScriptedUiService ui;
        TestDialog dialog;
        // choice is preset to 2 while 1037 (value 0) is checked in the window. Accepted runs read
        // 0 back, while refused runs stop before the radios and keep 2.
        dialog.choice = 2;
        QWidget* focusAfter = nullptr;
        bool openAfter = false;
        WhenShown(dialog, [&] {
            dialog.SetDlgItemText(1001, row.name);
            dialog.SetDlgItemText(1003, row.count);
            dialog.CheckDlgButton(1037, 1);
            Control<QPushButton>(dialog, IDOK)->click();
            // Read right after the click. A refused value keeps the window open and moves focus to
            // the offending control, row.focus.
            openAfter = dialog.GetWindow() && dialog.GetWindow()->isVisible();
            focusAfter = dialog.GetWindow() ? dialog.GetWindow()->focusWidget() : nullptr;
            if (openAfter) {
                EXPECT_EQ(focusAfter, dialog.GetDlgItem(row.focus));
                dialog.EndDialog(IDCANCEL);
            }
        });
        const int result = dialog.DoModal();
        // An empty message marks a row expected to pass.
        const bool accepted = row.message[0] == '\0';
        EXPECT_EQ(result, accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(openAfter, !accepted);
        EXPECT_EQ(dialog.count, row.countAfter);
        // The exchange stops at the refused value: the radios after it
        // were not read.
        EXPECT_EQ(dialog.choice, accepted ? 0 : 2);
        if (accepted) {
            EXPECT_TRUE(ui.Boxes().empty());
            EXPECT_EQ(dialog.name, row.name);
        } else {
            ASSERT_EQ(ui.Boxes().size(), 1u);
            EXPECT_EQ(ui.Boxes()[0].text, row.message);
            // A refusal goes through the UI service as a single OK box with an exclamation icon.
            EXPECT_EQ(ui.Boxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
        }
    }
}

TEST_F(ZQDialogTest, WritingLimitsWhatTheUserTypesNotWhatTheProgramSets)
{
    TestDialog dialog;
    QString typed;
    QString set;
    WhenShown(dialog, [&] {
        auto* edit = Control<QLineEdit>(dialog, 1001);
        edit->clear();
        edit->setFocus();
        // Seven typed letters keep five, the same limit that DDV_MaxChars puts on name;
        // SetDlgItemText is not cut.
        QTest::keyClicks(edit, "abcdefg");
        typed = edit->text();
        dialog.SetDlgItemText(1001, "あいうえおかき");
        set = edit->text();
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(typed, "abcde");
    EXPECT_EQ(set, "あいうえおかき");
}

TEST_F(ZQDialogTest, AShownDialogOffersItsEditsAsItSetThemUp)
{
    // Left to the framework, the first edit offers its text selected, so
    // that typing replaces it; a dialog that placed the caret itself keeps
    // it there once its window shows.
    struct Row {
        const char* what;
        std::function<bool(TestDialog&)> onInit;
        int focused;
        QString selected;
        int caret;
    };
    // With the framework's default, 1001 gets focus with "ab" selected and the caret at 2. The
    // second hook moves to 1003, puts the caret after "3" and returns false, so nothing is
    // selected and the caret stays at 1.
    const Row rows[] = {
        {"the framework's first control", nullptr, 1001, "ab", 2},
        {"the caret at the end of the second edit",
         [](TestDialog& d) {
             d.GotoDlgCtrl(1003);
             // end(false) moves the caret without selecting.
             static_cast<QLineEdit*>(d.GetDlgItem(1003))->end(false);
             return false;
         },
         1003, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestDialog dialog;
        dialog.onInit = row.onInit;
        QString focused;
        QString selected;
        int caret = -1;
        WhenShown(dialog, [&] {
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                focused = edit->objectName();
                selected = edit->selectedText();
                caret = edit->cursorPosition();
            }
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(focused, QStringLiteral("id%1").arg(row.focused));
        EXPECT_EQ(selected, row.selected);
        EXPECT_EQ(caret, row.caret);
    }
}

TEST_F(ZQDialogTest, ArrowKeysMoveThroughRadioGroupsInTemplateOrder)
{
    // Right and Left switch columns the way a clash dialog does it in its
    // PreTranslateMessage; Up and Down are left to the framework.
    struct Row {
        int from;
        int key;
        int checked;
    };
    // Up and Down wrap within a group in template order: 1040 goes down to 1037 and 1037 goes up
    // to 1040. Right and Left are handled by the hook below.
    const Row rows[] = {
        {1037, Qt::Key_Down, 1038}, {1038, Qt::Key_Down, 1039}, {1040, Qt::Key_Down, 1037},
        {1037, Qt::Key_Up, 1040},   {1040, Qt::Key_Right, 1038}, {1037, Qt::Key_Left, 1039},
        {1039, Qt::Key_Right, 1037}, {1050, Qt::Key_Down, 1051}, {1051, Qt::Key_Down, 1050},
        {1050, Qt::Key_Up, 1051},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " key " + std::to_string(row.key));
        TestDialog dialog;
        dialog.onPreTranslate = [&](QObject* target, QEvent* event) {
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            const std::vector<int> columns = dialog.RadioGroupOf(1037);
            const bool inColumns = std::find_if(columns.begin(), columns.end(), [&](int id) {
                                       return dialog.GetDlgItem(id) == target;
                                   }) != columns.end();
            if (!inColumns || (key != Qt::Key_Right && key != Qt::Key_Left))
                return false;
            // Reads the checked radio into choice first, so the step starts from what is shown.
            dialog.UpdateData(true);
            const int old = dialog.choice;
            // Radios are numbered 1037=0 to 1040=3, and ±2 steps across columns with wrapping.
            // From 1040 (3), Right gives 5, which is over 3, so it falls back to 1 (1038). From
            // 1037 (0), Left gives -2, so it falls back to 2 (1039).
            dialog.choice = key == Qt::Key_Right ? old + 2 : old - 2;
            if (dialog.choice > 3 || dialog.choice < 0)
                dialog.choice = key == Qt::Key_Right ? old - 2 : old + 2;
            // Writes choice back, checking the new radio.
            dialog.UpdateData(false);
            return true;
        };
        std::vector<int> checked;
        WhenShown(dialog, [&] {
            dialog.CheckDlgButton(row.from, 1);
            dialog.GotoDlgCtrl(row.from);
            // Cleared after the setup calls so that only notifications caused by the key remain.
            dialog.commands.clear();
            Key(dialog, row.from, row.key);
            for (int id : dialog.RadioGroupOf(row.from))
                if (dialog.IsDlgButtonChecked(id))
                    checked.push_back(id);
            // Up and Down move focus along with the check. Right and Left leave focus on the
            // starting radio because the hook consumed the key.
            EXPECT_EQ(dialog.GetWindow()->focusWidget(), row.key == Qt::Key_Up || row.key == Qt::Key_Down
                                                             ? dialog.GetDlgItem(row.checked)
                                                             : dialog.GetDlgItem(row.from));
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(checked, std::vector<int>{row.checked});
        if (row.key == Qt::Key_Up || row.key == Qt::Key_Down) {
            // A framework arrow move reports exactly one BN_CLICKED from the radio it checked.
            const std::vector<std::pair<int, int>> clicked = {{row.checked, BN_CLICKED}};
            EXPECT_EQ(dialog.commands, clicked);
        }
    }
}

TEST_F(ZQDialogTest, TimersRunUntilKilled)
{
    TestDialog dialog;
    // Before DoModal there is no window, so SetTimer fails.
    EXPECT_FALSE(dialog.SetTimer(1, 0));
    int once = 0;
    int repeated = 0;
    dialog.onInit = [](TestDialog& d) {
        EXPECT_TRUE(d.SetTimer(1, 0));
        EXPECT_TRUE(d.SetTimer(2, 10));
        return true;
    };
    dialog.onTimer = [&](int id) {
        if (id == 1) {
            ++once;
            // Killed on its first call; once staying at 1 shows it never fires again.
            dialog.KillTimer(1);
        } else if (++repeated == 3) {
            dialog.KillTimer(2);
            // The 50 ms pause before ending gives timer 2 room for a fourth call if killing it
            // failed, which repeated == 3 would then catch.
            QTimer::singleShot(50, [&] { dialog.EndDialog(IDOK); });
        }
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
}

TEST_F(ZQDialogTest, ControlsReportTheirNotifications)
{
    TestDialog dialog;
    WhenShown(dialog, [&] {
        dialog.commands.clear();
        // These are filled by code, and the expected list shows that filling them raises no
        // notification.
        Control<QListWidget>(dialog, 1060)->addItems({"x", "y"});
        Control<QComboBox>(dialog, 1080)->addItems({"p", "q"});
        // Typing Z into 1001 gives EN_CHANGE. The check box click then takes focus, so
        // EN_KILLFOCUS comes before BN_CLICKED.
        Key(dialog, 1001, Qt::Key_Z);
        // On its box: a check box wider than its text takes no click beyond it.
        QCheckBox* check = Control<QCheckBox>(dialog, 1041);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QListWidget* list = Control<QListWidget>(dialog, 1060);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::keyClicks(Control<QComboBox>(dialog, 1080)->lineEdit(), "r");
        // Focus moves to 1003 so that its loss of focus when the window closes is the last entry.
        dialog.GotoDlgCtrl(1003);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    // The click on the check box takes the focus from the edit; the last
    // edit loses it when the window goes.
    const std::vector<std::pair<int, int>> expected = {
        {1001, EN_CHANGE},     {1001, EN_KILLFOCUS},   {1041, BN_CLICKED},
        {1060, LBN_SELCHANGE}, {1080, CBN_EDITCHANGE}, {1003, EN_KILLFOCUS},
    };
    EXPECT_EQ(dialog.commands, expected);
}

TEST_F(ZQDialogTest, TextsOfEveryKindOfControl)
{
    struct Row {
        int id;
        const char* text;
        const char* read;
    };
    // "a & b" on a static reads back as set. The multiline edit keeps "\r\n" and shows two blocks.
    // The drop-down list 1081 accepts its existing item "q", but a text that is not one of its
    // items reads back empty.
    const Row rows[] = {
        {1000, "a & b", "a & b"},         {1001, "名前.txt", "名前.txt"},  {1070, "一\r\n二", "一\r\n二"},
        {1041, "確認", "確認"},          {1080, "自由な文字", "自由な文字"}, {1081, "q", "q"},
        {1081, "ない項目", ""},           {1090, "枠の題", "枠の題"},
    };
    TestDialog dialog;
    dialog.onInit = [&](TestDialog& d) {
        Control<QComboBox>(d, 1081)->addItems({"p", "q"});
        for (const Row& row : rows) {
            SCOPED_TRACE(row.id);
            d.SetDlgItemText(row.id, row.text);
            EXPECT_EQ(d.GetDlgItemText(row.id), row.read);
        }
        EXPECT_EQ(Control<QPlainTextEdit>(d, 1070)->blockCount(), 2);
        d.SetWindowText("新しい題");
        EXPECT_EQ(d.GetWindowText(), "新しい題");
        // Check state 2 reads back as 2 on 1041.
        d.CheckDlgButton(1041, 2);
        EXPECT_EQ(d.IsDlgButtonChecked(1041), 2);
        // Unchecking 1051 leaves neither radio of its group checked.
        d.CheckDlgButton(1051, 0);
        EXPECT_EQ(d.IsDlgButtonChecked(1050) + d.IsDlgButtonChecked(1051), 0);
        d.EndDialog(IDOK);
        return true;
    };
    dialog.DoModal();
}

TEST_F(ZQDialogTest, RunsOnlyOnTheUserInterfaceThread)
{
    TestDialog dialog;
    bool initialised = false;
    dialog.onInit = [&](TestDialog&) {
        initialised = true;
        return true;
    };
    int result = 0;
    // Off the UI thread, DoModal returns -1 without running OnInitDialog or counting an OnDestroy.
    std::thread worker([&] { result = dialog.DoModal(); });
    worker.join();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(dialog.destroys, 0);
}

}  // namespace
