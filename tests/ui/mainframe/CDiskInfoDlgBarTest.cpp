/*
 * Drives two CDiskInfoDlgBar path bars with real key clicks and focus changes. It checks what they
 * post to the frame, which pane they name through ActivatePane and EditFocus, and what their field
 * shows. The fixture stacks both bars in one holder widget inside a RecordingFrame, points a Qt UI
 * service at that frame, and connects one BarLog to both bars' signals. Requests reach the frame
 * as posted visit events, so a test must Pump before reading frame.posted.
 */
#include "ui/mainframe/CDiskInfoDlgBar.h"

#include "common/sigslot.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "ui/mainframe/ZQChangeDirVisitor.h"
#include "ui/mainframe/ZQVisitMainFrameEvent.h"
#include "ui/framework/ZQQtUiService.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// One change-directory request as the visitor carried it: the pane code, the directory text and
// the cursor name.
struct Posted {
    int pane;
    std::string directory;
    std::string cursor;
};

// Stands in for the frame: keeps what the drive bar posts to it.
class RecordingFrame final : public QMainWindow {
public:
    std::vector<Posted> posted;

protected:
    // Every visit event is accepted here and never reaches QMainWindow, but only change-directory
    // visitors are recorded.
    bool event(QEvent* event) override
    {
        if (event->type() == FrameEventType(WM_VISIT_MAINFRAME)) {
            auto& visitor = static_cast<ZQVisitMainFrameEvent*>(event)->GetVisitor();
            if (auto* change = dynamic_cast<ZQChangeDirVisitor*>(&visitor))
                posted.push_back({change->GetPaneCode(), change->GetDirectory().GetText(), change->GetCursorName()});
            return true;
        }
        return QMainWindow::event(event);
    }
};

// Keeps, in order, each pane a bar asks to activate and each gain (true) or loss (false) of focus
// in a path field.
class BarLog : public sigslot::has_slots {
public:
    std::vector<int> activated;
    std::vector<bool> focus;
    void OnActivate(int pane) { activated.push_back(pane); }
    void OnFocus(bool has) { focus.push_back(has); }
};

class CDiskInfoDlgBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Each bar is made as a child of the frame and then moved under the holder. Bar 1 sits 40
    // pixels below bar 0 so the two fields do not overlap.
    CDiskInfoDlgBarTest()
    {
        // In the destructor, the service lets go of the frame before the frame member is
        // destroyed.
        service.SetMainWindow(&frame);
        for (int pane = 0; pane < 2; ++pane) {
            bars[pane] = new CDiskInfoDlgBar(pane, &frame);
            bars[pane]->ActivatePane.Connect(&log, &BarLog::OnActivate);
            bars[pane]->EditFocus.Connect(&log, &BarLog::OnFocus);
        }
        auto* holder = new QWidget(&frame);
        bars[0]->setParent(holder);
        bars[1]->setParent(holder);
        bars[1]->move(0, 40);
        frame.setCentralWidget(holder);
        frame.resize(500, 200);
        frame.show();
        // Making the frame the active window lets the tests' setFocus calls move real keyboard
        // focus, which the focus and Tab tests rely on.
        QApplication::setActiveWindow(&frame);
        // The program gives its window's keyboard to a pane, never to a
        // path box: no edit is under way until a test starts one.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
    }

    ~CDiskInfoDlgBarTest() override { service.SetMainWindow(nullptr); }

    // Runs several rounds, so events posted while earlier ones are handled are delivered too.
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    ZQQtUiService service;
    RecordingFrame frame;
    CDiskInfoDlgBar* bars[2];
    BarLog log;
};

// The rows alternate panes 0, 1, 0. Each Enter must post nothing at once. After pumping, there
// must be exactly one request carrying the trimmed text and an empty cursor name, and the bar's
// own pane must be activated.
TEST_F(CDiskInfoDlgBarTest, EnterPostsTheTrimmedPathForTheBarsPaneAndActivatesIt)
{
    const char* typed[] = {"  C:\\Windows\\temp  ", "\tD:\\日本語 フォルダ\t ", "E:\\"};
    const char* expected[] = {"C:\\Windows\\temp", "D:\\日本語 フォルダ", "E:\\"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(typed[i]);
        const int pane = i % 2;
        CDiskInfoDlgBar* bar = bars[pane];
        bar->SetPathText(typed[i]);
        bar->GetEdit()->setFocus();
        QTest::keyClick(bar->GetEdit(), Qt::Key_Return);
        EXPECT_TRUE(frame.posted.empty()) << "posted, not sent";
        Pump();
        ASSERT_EQ(frame.posted.size(), 1u);
        EXPECT_EQ(frame.posted[0].pane, pane);
        EXPECT_EQ(frame.posted[0].directory, expected[i]);
        EXPECT_EQ(frame.posted[0].cursor, "");
        ASSERT_FALSE(log.activated.empty());
        EXPECT_EQ(log.activated.back(), pane);
        // The field keeps what the user typed.
        EXPECT_EQ(bar->GetPathText(), typed[i]);
        frame.posted.clear();
    }
}

// Escape and a move to the other bar end the edit: the field takes the text set meanwhile, and
// IsEditing turns false. A focus loss caused by window activation or a popup leaves the edit
// running. Only Escape activates pane 0, and no row posts anything.
TEST_F(CDiskInfoDlgBarTest, AnEditKeepsItsTextWhileThePaneTellsItsFolderUntilTheEditEnds)
{
    struct Row {
        const char* label;
        std::function<void(QLineEdit*)> leave;
        bool ended;
    };
    const auto sendFocusOut = [](Qt::FocusReason reason) {
        return [reason](QLineEdit* edit) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(edit, &out);
        };
    };
    const Row rows[] = {
        {"Escape", [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Escape); }, true},
        {"the focus going to the other bar", [this](QLineEdit*) { bars[1]->GetEdit()->setFocus(); }, true},
        {"another window coming to the front", sendFocusOut(Qt::ActiveWindowFocusReason), false},
        {"the field's context menu", sendFocusOut(Qt::PopupFocusReason), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Starting in bar 1's field makes the following setFocus on bar 0 a real focus change in
        // every row.
        bars[1]->GetEdit()->setFocus();
        bars[0]->SetPathText("C:\\old");
        QLineEdit* edit = bars[0]->GetEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "D:\\typed");
        // Arrives mid-edit, as when the pane rereads its folder; the typed text must survive it.
        bars[0]->SetPathText("C:\\read again");
        EXPECT_EQ(edit->text().toStdString(), "D:\\typed");
        log.activated.clear();
        row.leave(edit);
        EXPECT_EQ(edit->text().toStdString(), row.ended ? "C:\\read again" : "D:\\typed");
        EXPECT_EQ(bars[0]->IsEditing(), !row.ended);
        const bool escaped = std::string(row.label) == "Escape";
        EXPECT_EQ(log.activated, escaped ? std::vector<int>{0} : std::vector<int>{});
    }
    Pump();
    EXPECT_TRUE(frame.posted.empty());
}

// Host paths are mapped through the scoped drives. The tree root becomes T: and the home "~"
// becomes H:, while a path already in drive form is posted unchanged. Blanks around the path are
// trimmed first.
TEST_F(CDiskInfoDlgBarTest, HostPathsAreTakenInTheProgramsForm)
{
    ZQPrivateHome home;
    ZQTempTree tree({"x/"});
    ZQScopedDrives drives({{'T', tree.Root()}, {'H', home.Home()}});
    const std::pair<std::string, std::string> rows[] = {
        {" " + tree.Root() + "/x ", "T:\\x"},
        {"~/docs", "H:\\docs"},
        {"T:\\x", "T:\\x"},
    };
    for (const auto& [typed, posted] : rows) {
        SCOPED_TRACE(typed);
        bars[0]->SetPathText(typed);
        bars[0]->GetEdit()->setFocus();
        QTest::keyClick(bars[0]->GetEdit(), Qt::Key_Return);
        Pump();
        ASSERT_EQ(frame.posted.size(), 1u);
        EXPECT_EQ(frame.posted[0].directory, posted);
        frame.posted.clear();
    }
}

// Only C: is mapped, to tree/x, so /usr/share falls under no drive. Nothing is posted, and one
// status text naming the path is shown.
TEST_F(CDiskInfoDlgBarTest, AHostPathNoDriveHoldsSaysSoAndChangesNothing)
{
    ZQTempTree tree({"x/"});
    ZQScopedDrives drives({{'C', tree.Root() + "/x"}});
    ZQScriptedUiService said;
    bars[1]->SetPathText("/usr/share");
    bars[1]->GetEdit()->setFocus();
    QTest::keyClick(bars[1]->GetEdit(), Qt::Key_Return);
    Pump();
    EXPECT_TRUE(frame.posted.empty());
    EXPECT_EQ(said.StatusTexts(), std::vector<std::string>{"カレントディレクトリ変更失敗:/usr/share"});
}

// The field shows the readable form of a name mapped by plat::NameFromHost, with the stray 0xFF
// byte shown as U+FFFD. When that part is left as it is, the posted path keeps the mapped bytes:
// appending posts them plus "\sub", and replacing everything posts only the new text.
TEST_F(CDiskInfoDlgBarTest, MappedCharactersShowReadablyAndWhatIsLeftAloneKeepsItsBytes)
{
    const std::string colon = "C:\\" + plat::NameFromHost("a:b?");
    const std::string stray = "C:\\" + plat::NameFromHost("x\xFFy");
    const auto leave = [](QLineEdit*) {};
    const auto append = [](QLineEdit* edit) {
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "\\sub");
    };
    const auto replace = [](QLineEdit* edit) {
        edit->selectAll();
        QTest::keyClicks(edit, "D:\\z");
    };
    struct Row {
        std::string given;
        std::string shown;
        std::function<void(QLineEdit*)> edit;
        std::string posted;
    };
    const Row rows[] = {
        {colon, "C:\\a:b?", leave, colon},
        {colon, "C:\\a:b?", append, colon + "\\sub"},
        {colon, "C:\\a:b?", replace, "D:\\z"},
        {stray, "C:\\x\uFFFDy", leave, stray},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.posted);
        bars[0]->SetPathText(row.given);
        QLineEdit* edit = bars[0]->GetEdit();
        EXPECT_EQ(edit->text().toStdString(), row.shown);
        edit->setFocus();
        row.edit(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        Pump();
        ASSERT_EQ(frame.posted.size(), 1u);
        EXPECT_EQ(frame.posted[0].directory, row.posted);
        frame.posted.clear();
    }
}

// Spaces, CR and LF are dropped at both ends, and text of nothing but blanks trims to empty. Inner
// spaces stay, and so does a leading ideographic space.
TEST_F(CDiskInfoDlgBarTest, TrimPathDropsBlanksAtBothEndsOnly)
{
    const std::pair<const char*, const char*> rows[] = {
        {"", ""}, {"   ", ""}, {" a b ", "a b"}, {"\r\nC:\\x\r\n", "C:\\x"}, {"　C:\\x", "　C:\\x"},
    };
    for (const auto& [text, trimmed] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CDiskInfoDlgBar::TrimPath(text), trimmed);
    }
}

// Shift+Tab on pane 0 activates pane 1, and Tab on pane 1 activates pane 0. Tab on pane 0 and
// Shift+Tab on pane 1 activate nothing, and the key never posts a request.
TEST_F(CDiskInfoDlgBarTest, TabMovesBetweenThePanesInTheirOrder)
{
    struct Row {
        int pane;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> activated;
    };
    const Row rows[] = {
        {0, Qt::Key_Backtab, Qt::ShiftModifier, {1}},
        {1, Qt::Key_Tab, Qt::NoModifier, {0}},
        {0, Qt::Key_Tab, Qt::NoModifier, {}},
        {1, Qt::Key_Backtab, Qt::ShiftModifier, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "pane " << row.pane << " key " << row.key);
        log.activated.clear();
        QLineEdit* edit = bars[row.pane]->GetEdit();
        edit->setFocus();
        QTest::keyClick(edit, row.key, row.modifiers);
        EXPECT_EQ(log.activated, row.activated);
        // Tab never walks on to another control.
        EXPECT_TRUE(edit->hasFocus());
    }
    Pump();
    EXPECT_TRUE(frame.posted.empty());
}

TEST_F(CDiskInfoDlgBarTest, FieldFocusIsReportedAndTheFieldSitsRightOfTheCaption)
{
    // The caption reads back exactly as set, including the ampersand.
    bars[0]->SetCaption("←&1");
    EXPECT_EQ(bars[0]->GetCaption(), "←&1");
    bars[1]->GetEdit()->setFocus();
    log.focus.clear();
    bars[0]->GetEdit()->setFocus();
    bars[1]->GetEdit()->setFocus();
    // Bar 1 loses it, bar 0 gets it and loses it, bar 1 gets it.
    EXPECT_EQ(log.focus, (std::vector<bool>{false, true, false, true}));

    // At 300×30 the field starts at kEditLeft, keeps one pixel above and below (height 28) and
    // fills the remaining width.
    bars[0]->resize(300, 30);
    const QRect field = bars[0]->GetEdit()->geometry();
    EXPECT_EQ(field, QRect(CDiskInfoDlgBar::kEditLeft, 1, 300 - CDiskInfoDlgBar::kEditLeft, 28));
}

}  // namespace
