/*
 * Drives the built-in text viewer window from end to end. Files are added to a temporary tree
 * mapped to T:, ViewFile opens them, and the steps given to View run while the window is shown,
 * using keys, mouse, wheel and commands. The model reads a file in steps, so checks of line
 * counts, decoded text or captions after a change first wait until it reports done. Viewer events
 * go to a RecordedEvents sink installed in SetUp and swapped back in TearDown. Message boxes go to
 * the scripted UI service, which records them and answers from queued replies.
 */
#include "ui/viewer/CTextViewer3.h"

#include "options/ZQOptions.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCodec.h"
#include "filelist/ZQHistoryList.h"
#include "platform/LastError.h"
#include "platform/Profile.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "tests/ui/viewer/ZQViewerDriver.h"
#include "ui/viewer/ZQBuiltInViewer.h"
#include "viewermodel/ZQTextViewerEvents.h"
#include "viewermodel/ZQTextViewerState.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <string>
#include <vector>

namespace {

using Model = ZQTextViewerModel;
using Events = std::vector<std::string>;

// Records each viewer event as text. Take hands back the events so far and empties the record, so
// each check sees only what its own keys caused.
class RecordedEvents : public ZQTextViewerEvents {
public:
    void OnViewerOpen(long open) override { events.push_back("open " + std::to_string(open)); }
    void OnCharNotify(const std::string& text) override { events.push_back("char " + text); }
    void OnCursorReachedEdge(long edge) override { events.push_back("edge " + std::to_string(edge)); }

    Events Take()
    {
        Events taken;
        taken.swap(events);
        return taken;
    }

    Events events;
};

// The same values are set before and after each test, so a test that changes options through the
// viewer leaves nothing behind for the next one.
void ResetViewerOptions()
{
    ZQOptions::FontName.Set("ＭＳ ゴシック");
    ZQOptions::FontSize = 18;
    ZQOptions::FontWeight = 200;
    ZQOptions::FontItalic = 0;
    ZQOptions::ForeColor = 0xFFFFFF;
    ZQOptions::BackColor = 0x800000;
    ZQOptions::CtrlColor = 0xFFFF;
    ZQOptions::WindowLeft = 0;
    ZQOptions::WindowTop = 0;
    ZQOptions::WindowRight = 512;
    ZQOptions::WindowBottom = 400;
    ZQOptions::ColPerLine = 80;
    ZQOptions::TabSize = 4;
}

// Line i reads "line i" and every line ends with LF, so NumberedLines(3) shows in the viewer as
// three lines plus the end-of-file line.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Lines enough that reading and searching them takes far more than a moment.
constexpr int kLargeLines = 1000000;

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* widget, int* paints) : m_paints(paints) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_paints;
        // Returning false lets every event, paint included, still reach the widget.
        return false;
    }

private:
    int* m_paints;
};

class CTextViewer3Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override
    {
        ResetViewerOptions();
        // Install returns the sink it replaced, which is kept so TearDown can put it back.
        m_previousSink = TextViewerEventsHook().Install(&m_events);
    }

    void TearDown() override
    {
        TextViewerEventsHook().Install(m_previousSink);
        // Faults injected into file calls are process-wide and would otherwise hit later tests.
        plat::ClearFaults();
        ResetViewerOptions();
    }

    std::string Add(const std::string& name, const std::string& bytes)
    {
        m_tree.Add(name, bytes);
        // T: is the tree root, so a file added at the root opens as T:\name.
        return "T:\\" + name;
    }

    int View(const std::string& path, std::function<void()> act)
    {
        // The steps are registered first, since ViewFile shows the window and they must run while
        // it is shown.
        WhenViewerShown(m_viewer, std::move(act));
        return m_viewer.ViewFile(path);
    }

    std::string Caption() const { return m_viewer.windowTitle().toStdString(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_viewer.GetTextArea(), key, modifiers);
    }

    /// Generous: a large file under ThreadSanitizer on a busy machine.
    bool WaitUntilPrepared()
    {
        // Polls the model's IsDone while the event loop runs, and gives false if it is still not
        // done after 60 seconds.
        return QTest::qWaitFor([this] { return m_viewer.GetModel().IsDone(); }, 60000);
    }

    ZQTextPoint Cursor() const { return m_viewer.GetCursor().GetPosition(); }

    ZQPrivateHome m_home;
    ZQScriptedUiService m_ui;
    ZQTempTree m_tree;
    // Declared after m_tree, so the tree's root exists when T: is mapped onto it.
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    QWidget m_main;
    // m_main is declared before the viewer, so the parent is built first and destroyed last.
    CTextViewer3 m_viewer{&m_main};
    RecordedEvents m_events;
    ZQTextViewerEvents* m_previousSink = nullptr;
};

TEST_F(CTextViewer3Test, MissingAndEmptyFilesShowEmptyWithoutEndOfFileMark)
{
    const std::string empty = Add("empty.txt", "");
    // A missing file is shown like an empty one, with no message box.
    for (const std::string& path : {std::string("T:\\missing.txt"), empty}) {
        SCOPED_TRACE(path);
        const std::string name = path.substr(3);
        EXPECT_EQ(View(path,
                       [&] {
                           // The caption gives the 1-based cursor line and the line count, which
                           // is 0 here because an empty file gets no end-of-file line.
                           EXPECT_EQ(Caption(), name + " -     1/    0  decode as Unknown/AutoDetect");
                           EXPECT_EQ(m_viewer.GetModel().GetLineCount(), 0);
                           EXPECT_TRUE(ZQTextViewerState::IsOpen());
                           Key(Qt::Key_Down);
                           Key(Qt::Key_End, Qt::ControlModifier);
                           EXPECT_EQ(Cursor(), (ZQTextPoint{0, 0}));
                       }),
                  1);
        EXPECT_FALSE(ZQTextViewerState::IsOpen());
        // "open 1" comes on show and "open 0" on close. Down and Ctrl+End each report edge 3,
        // since there is no line to move to.
        EXPECT_EQ(m_events.Take(), (Events{"open 1", "edge 3", "edge 3", "open 0"}));
    }
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(CTextViewer3Test, AFileThatCannotBeReadIsReported)
{
    const std::string path = Add("locked.txt", "secret");
    // Access is refused when locked.txt is opened, so ViewFile returns 0 after an error box, and
    // no open event is ever sent.
    plat::InjectFault("CreateFile", plat::ERROR_ACCESS_DENIED, "locked.txt");
    EXPECT_EQ(m_viewer.ViewFile(path), 0);
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, "ファイルを開けませんでした");
    EXPECT_EQ(m_ui.Boxes()[0].caption, "内蔵TextViewer");
    EXPECT_EQ(m_ui.Boxes()[0].type, MB_ICONERROR);
    EXPECT_FALSE(ZQTextViewerState::IsOpen());
    EXPECT_TRUE(m_events.Take().empty());
}

TEST_F(CTextViewer3Test, CursorEdgesCharactersAndTheCurrentLine)
{
    // Ten lines with a final line end: eleven with the end of file.
    const std::string path = Add("ten.txt", "aあ\n" + NumberedLines(9));
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        EXPECT_EQ(Caption(), "ten.txt -     1/   11  decode as UTF-8/AutoDetect");
        EXPECT_EQ(ZQTextViewerState::GetCurrentLine(), "aあ");
        m_events.Take();
        Key(Qt::Key_End);
        Key(Qt::Key_Left);  // over the wide character: all of it
        // Moving over a character reports that character through the char event.
        EXPECT_EQ(m_events.Take(), (Events{"char あ"}));
        EXPECT_EQ(Cursor(), (ZQTextPoint{0, 1}));

        Key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(m_events.Take(), (Events{"edge 3"}));
        // Ctrl+End goes to column 0 of the end-of-file line, index 10, and reports edge 3.
        EXPECT_EQ(Cursor(), (ZQTextPoint{10, 0}));
        EXPECT_EQ(Caption(), "ten.txt -    11/   11  decode as UTF-8/AutoDetect");
        Key(Qt::Key_Up);
        Key(Qt::Key_End);
        Key(Qt::Key_Right);  // from the last text line onto the end-of-file line
        EXPECT_EQ(m_events.Take(), (Events{"edge 2"}));
        EXPECT_EQ(Cursor(), (ZQTextPoint{10, 0}));
        EXPECT_EQ(ZQTextViewerState::GetCurrentLine(), "");

        Key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(m_events.Take(), (Events{"edge 0"}));
        // The page is taller than the file, so PageDown stops on the last line, 10.
        Key(Qt::Key_PageDown);
        EXPECT_EQ(Cursor().line, 10);
        Key(Qt::Key_E, Qt::ControlModifier);  // one line up
        EXPECT_EQ(Cursor().line, 9);
        EXPECT_EQ(ZQTextViewerState::GetCurrentLine(), "line 8");
    });
}

TEST_F(CTextViewer3Test, TheDecodingKeyCyclesAndIsRemembered)
{
    // The file holds EUC-JP bytes, so automatic detection reads it correctly.
    const std::string path = Add("euc.txt", ZQCodec::Encode(ZQCodec::Encoding::EucJp, "日本語のテキスト\n"));
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        EXPECT_EQ(m_viewer.GetModel().GetLine(0), "日本語のテキスト");
        EXPECT_EQ(Caption(), "euc.txt -     1/    2  decode as EUC/AutoDetect");
        // From automatic detection, C moves to Shift_JIS, and reading the EUC-JP bytes that way
        // garbles the line.
        Key(Qt::Key_C);  // Shift_JIS
        ASSERT_TRUE(WaitUntilPrepared());
        // A forced decoding drops the "/AutoDetect" part of the caption.
        EXPECT_EQ(Caption(), "euc.txt -     1/    2  decode as SJIS");
        EXPECT_NE(m_viewer.GetModel().GetLine(0), "日本語のテキスト");
        Key(Qt::Key_C);  // EUC-JP
        ASSERT_TRUE(WaitUntilPrepared());
        EXPECT_EQ(Caption(), "euc.txt -     1/    2  decode as EUC");
        EXPECT_EQ(m_viewer.GetModel().GetLine(0), "日本語のテキスト");
    });
    // The last decoding is kept in the profile, with EUC-JP stored as 2.
    EXPECT_EQ(plat::GetProfileInt("TextViewer", "DecodeMode", 0), 2u);

    // The next viewing starts with it; the menu moves on from there.
    View(path, [&] {
        EXPECT_EQ(m_viewer.GetModel().GetDecodeSetting(), Model::kDecodeEucJp);
        m_viewer.OnCommand(CTextViewer3::ID_TV_DECODE_UTF8);
        m_viewer.OnCommand(CTextViewer3::ID_TV_DECODE_AUTO);
        // After UTF-8 and then automatic, C goes to Shift_JIS whatever was forced before, and
        // Shift_JIS is then stored as 1.
        Key(Qt::Key_C);
        EXPECT_EQ(m_viewer.GetModel().GetDecodeSetting(), Model::kDecodeShiftJis);
    });
    EXPECT_EQ(plat::GetProfileInt("TextViewer", "DecodeMode", 0), 1u);
}

TEST_F(CTextViewer3Test, EnterClosesAndShiftEnterAsksForTheEditorAtTheCursorLine)
{
    const std::string path = Add("text.txt", NumberedLines(20));
    View(path, [&] {
        Key(Qt::Key_Down);
        // Plain Return closes the viewer without an edit request.
        Key(Qt::Key_Return);
    });
    EXPECT_FALSE(m_viewer.IsEditRequested());
    View(path, [&] {
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Key(Qt::Key_Return, Qt::ShiftModifier);
    });
    EXPECT_TRUE(m_viewer.IsEditRequested());
    EXPECT_EQ(m_viewer.GetEditLine(), 2);
    View(path, [&] { Key(Qt::Key_Escape); });
    // A viewing closed with Escape clears the request left by the one before.
    EXPECT_FALSE(m_viewer.IsEditRequested());
}

TEST_F(CTextViewer3Test, SearchWrapsAroundKeepsItsHistoryAndReportsWhatIsMissing)
{
    const std::string path = Add("search.txt", NumberedLines(60) + "Needle here\n" + NumberedLines(60));
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        m_viewer.OnCommand(CTextViewer3::ID_TV_REPEAT_FORWARD);  // nothing to search for yet
        EXPECT_TRUE(m_ui.Boxes().empty());

        Key(Qt::Key_End, Qt::ControlModifier);
        // The text lies above the cursor: the search asks to go on from the top.
        m_ui.QueueAnswer(IDYES);
        WhenModal<QDialog>(
            [](QDialog* dialog) {
                EXPECT_EQ(dialog->windowTitle().toStdString(), "文字列検索（下へ）");
                auto* combo = ControlOf<QComboBox>(dialog, 1479);
                ASSERT_NE(combo, nullptr);
                // The text is typed in capitals and still matches "Needle", so the search ignores
                // case.
                combo->lineEdit()->setText(QStringLiteral("NEEDLE"));
                ControlOf<QPushButton>(dialog, IDOK)->click();
            },
            "dialog170");
        Key(Qt::Key_F);
        ASSERT_EQ(m_ui.Boxes().size(), 1u);
        EXPECT_EQ(m_ui.Boxes()[0].text, "ファイルの最後まで検索しました。先頭から検索します");
        EXPECT_EQ(m_ui.Boxes()[0].caption, "文字列の検索(前方/下へ)");
        EXPECT_EQ(m_ui.Boxes()[0].type, MB_ICONINFORMATION | MB_YESNOCANCEL);
        EXPECT_EQ(Cursor(), (ZQTextPoint{60, 0}));
        const int top = m_viewer.GetCursor().GetTop();
        EXPECT_LE(top, 60);
        EXPECT_GT(top + m_viewer.GetPageSize(), 60);

        // Searching on comes round to the same line.
        m_ui.QueueAnswer(IDYES);
        // Space repeats the search. Starting from the match, it wraps round again and finds the
        // same line.
        Key(Qt::Key_Space);
        ASSERT_EQ(m_ui.Boxes().size(), 2u);
        EXPECT_EQ(Cursor().line, 60);

        // Text that is nowhere: the second time round it is reported.
        m_ui.QueueAnswer(IDYES);
        WhenModal<QDialog>(
            [](QDialog* dialog) {
                // The combo lists the earlier search text first.
                EXPECT_EQ(ControlOf<QComboBox>(dialog, 1479)->itemText(0).toStdString(), "NEEDLE");
                ControlOf<QComboBox>(dialog, 1479)->lineEdit()->setText(QStringLiteral("absent"));
                ControlOf<QPushButton>(dialog, IDOK)->click();
            },
            "dialog170");
        m_viewer.OnCommand(CTextViewer3::ID_TV_SEARCH_FORWARD);
        // Two new boxes appear: the wrap question, then the not-found warning. The cursor stays on
        // the last match.
        ASSERT_EQ(m_ui.Boxes().size(), 4u);
        EXPECT_EQ(m_ui.Boxes()[3].text, "\"absent\"は、発見できませんでした");
        EXPECT_EQ(m_ui.Boxes()[3].type, MB_ICONWARNING);
        EXPECT_EQ(Cursor().line, 60);

        // Backwards from the top: "No" stops there.
        Key(Qt::Key_Home, Qt::ControlModifier);
        // Answering No to the wrap question ends the backward search and leaves the cursor at the
        // top.
        m_ui.QueueAnswer(IDNO);
        m_viewer.OnCommand(CTextViewer3::ID_TV_REPEAT_BACKWARD);
        ASSERT_EQ(m_ui.Boxes().size(), 5u);
        EXPECT_EQ(m_ui.Boxes()[4].text, "ファイルの先頭まで検索しました。末尾から検索します");
        EXPECT_EQ(m_ui.Boxes()[4].caption, "文字列の検索(後方/上へ)");
        EXPECT_EQ(Cursor().line, 0);
        m_ui.QueueAnswer(IDYES);
        m_ui.QueueAnswer(IDYES);
        // Search next follows the last direction, which is now backward. Its not-found box is a
        // plain OK box, unlike the forward search's warning.
        m_viewer.OnCommand(CTextViewer3::ID_TV_SEARCH_NEXT);  // backwards now
        ASSERT_EQ(m_ui.Boxes().size(), 7u);
        EXPECT_EQ(m_ui.Boxes()[6].text, "\"absent\"は、みつかりませんでした");
        EXPECT_EQ(m_ui.Boxes()[6].type, MB_OK);
    });
    // The last search text and direction go to the profile. The backward search is stored as 0,
    // while the read passes 1 as its default.
    EXPECT_EQ(plat::GetProfileString("TextViewer", "Search"), "absent");
    EXPECT_EQ(plat::GetProfileInt("TextViewer", "SearchFor", 1), 0u);
    // The search history is stored with the most recent entry first.
    ZQHistoryList history;
    history.Resize(CTextViewer3::kHistorySize);
    history.Load(CTextViewer3::kHistorySection);
    EXPECT_EQ(history.GetAt(0), "absent");
    EXPECT_EQ(history.GetAt(1), "NEEDLE");
}

// A search through a large file, begun while the file is still read: it
// goes on while the window paints, its caption says so, other keys wait,
// Escape stops it without closing the viewer, and a search left to run
// finds its text at the end of the file.
TEST_F(CTextViewer3Test, ALongSearchShowsItRunsAndEscapeStopsIt)
{
    // The suffix the caption carries while a search is running.
    constexpr const char* kRunning = "  検索中… (Escで中止)";
    const std::string path = Add("large.txt", NumberedLines(kLargeLines) + "the needle\n");
    const auto searchFor = [&](const char* text) {
        WhenModal<QDialog>(
            [text](QDialog* dialog) {
                ControlOf<QComboBox>(dialog, 1479)->lineEdit()->setText(QString::fromUtf8(text));
                ControlOf<QPushButton>(dialog, IDOK)->click();
            },
            "dialog170");
        // The search starts while the model may still be reading, since nothing here waits for it.
        Key(Qt::Key_F);
    };
    View(path, [&] {
        searchFor("absent");
        ASSERT_TRUE(Caption().ends_with(kRunning)) << Caption();
        int paints = 0;
        PaintCounter counter(m_viewer.GetTextArea(), &paints);
        m_viewer.GetTextArea()->update();
        // The area receives paint events while the search runs, so the event loop is not blocked.
        QTest::qWait(50);
        EXPECT_GT(paints, 0);
        Key(Qt::Key_Down);
        // A Down key pressed during the search is not acted on.
        EXPECT_EQ(Cursor().line, 0);
        Key(Qt::Key_Escape);
        EXPECT_FALSE(Caption().ends_with(kRunning)) << Caption();
        EXPECT_TRUE(m_viewer.isVisible());
        // Escape stops only the search: the viewer stays open and no box reports a failure.
        EXPECT_TRUE(m_ui.Boxes().empty());

        Key(Qt::Key_Home, Qt::ControlModifier);
        searchFor("NEEDLE");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Cursor().line == kLargeLines; }, 60000));
        EXPECT_FALSE(Caption().ends_with(kRunning)) << Caption();
        EXPECT_TRUE(m_ui.Boxes().empty());
    });
}

TEST_F(CTextViewer3Test, SelectionIsCopiedWithLineEndsOnlyWhereSourceLinesEnd)
{
    // The first line is 100 x's, wider than the 80 columns, so it wraps onto two screen rows, and
    // Down moves by rows.
    const std::string path = Add("copy.txt", std::string(100, 'x') + "\nsecond\nthird\n");
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        EXPECT_FALSE(m_viewer.GetCursor().HasSelection());
        Key(Qt::Key_Right);
        QTest::keyPress(m_viewer.GetTextArea(), Qt::Key_Shift);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyRelease(m_viewer.GetTextArea(), Qt::Key_Shift);
        EXPECT_EQ(m_viewer.GetCursor().GetAnchor(), (ZQTextPoint{0, 1}));
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), std::string(99, 'x') + "\nse");
        EXPECT_EQ(m_viewer.GetModel().GetDecodeSetting(), Model::kDecodeAuto);  // Ctrl+C is no decode switch

        // A selects everything, and Ctrl+Insert copies as Ctrl+C does, keeping the file's final
        // LF.
        Key(Qt::Key_A);
        Key(Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                  std::string(100, 'x') + "\nsecond\nthird\n");
        Key(Qt::Key_Left);  // a move without Shift ends the selection
        EXPECT_FALSE(m_viewer.GetCursor().HasSelection());
        QGuiApplication::clipboard()->clear();
        m_viewer.OnCommand(CTextViewer3::ID_TV_COPY);
        // With no selection, the copy command puts nothing on the clipboard.
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "");
    });
}

TEST_F(CTextViewer3Test, MouseAndWheelMoveTheCursorAndSelect)
{
    const std::string path = Add("mouse.txt", "abあcd\n" + NumberedLines(200));
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        QWidget* area = m_viewer.GetTextArea();
        const int width = m_viewer.GetCharWidth();
        const int height = m_viewer.GetLineHeight();
        // The first cell is the margin; cell 3 is the second half of あ.
        const auto at = [&](int cell, int row) { return QPoint(width * (1 + cell) + 1, height * row + height / 2); };
        // A click on the second half of あ puts the cursor at column 5.
        QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, at(3, 0));
        EXPECT_EQ(Cursor(), (ZQTextPoint{0, 5}));

        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at(0, 0));
        QTest::mouseMove(area, at(2, 2));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, at(2, 2));
        EXPECT_EQ(m_viewer.GetCursor().GetAnchor(), (ZQTextPoint{0, 0}));
        EXPECT_EQ(m_viewer.GetCursor().GetSelectionEnd(), (ZQTextPoint{2, 2}));
        // Shift+click moves the selection end and keeps the anchor set by the drag.
        QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, at(4, 3));
        EXPECT_EQ(m_viewer.GetCursor().GetAnchor(), (ZQTextPoint{0, 0}));
        EXPECT_EQ(m_viewer.GetCursor().GetSelectionEnd(), (ZQTextPoint{3, 4}));

        QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, at(1, 1));
        EXPECT_EQ(m_viewer.GetCursor().SelectedText(), "line 0");

        m_viewer.OnCommand(CTextViewer3::ID_TV_SELECT_ALL);
        const int before = Cursor().line;
        // -240 is two wheel notches of 120 downward, which move the cursor two lines.
        QWheelEvent down(at(1, 1), area->mapToGlobal(at(1, 1)), QPoint(), QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &down);
        EXPECT_EQ(Cursor().line, before + 2);
        // Ctrl with one notch upward pages up, and the line is clamped at 0.
        QWheelEvent pageUp(at(1, 1), area->mapToGlobal(at(1, 1)), QPoint(), QPoint(0, 120), Qt::NoButton,
                           Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &pageUp);
        EXPECT_EQ(Cursor().line, std::max(before + 2 - m_viewer.GetPageSize(), 0));
        EXPECT_TRUE(m_viewer.GetCursor().HasSelection());  // the wheel keeps it
    });
}

TEST_F(CTextViewer3Test, PaintsTheSelectionTheMarksAndTheCursorLine)
{
    ZQOptions::ForeColor = 0xFFFFFF;
    ZQOptions::BackColor = 0x800000;  // dark blue
    ZQOptions::CtrlColor = 0x00FFFF;  // yellow
    const std::string path = Add("paint.txt", "abc\nlonger line\n");
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        const int width = m_viewer.GetCharWidth();
        const int height = m_viewer.GetLineHeight();
        Key(Qt::Key_Down);
        QTest::keyPress(m_viewer.GetTextArea(), Qt::Key_Shift);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyRelease(m_viewer.GetTextArea(), Qt::Key_Shift);
        const QImage image = m_viewer.GetTextArea()->grab().toImage();
        // Only the RGB bits are compared, so alpha plays no part.
        const auto colorAt = [&](int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; };
        const auto countIn = [&](const QRect& rect, QRgb rgb) {
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += colorAt(x, y) == rgb ? 1 : 0;
            return count;
        };
        // Options keep red in the low byte, so BackColor 0x800000 paints as 0x000080 and CtrlColor
        // 0x00FFFF paints as 0xFFFF00.
        const QRgb blue = 0x000080;
        const QRgb white = 0xFFFFFF;
        const QRgb yellow = 0xFFFF00;
        // Row 0: "abc" then the line-end mark in the control colour.
        EXPECT_GT(countIn(QRect(width * 4, 0, width * 2, height - 1), yellow), 0);
        // Row 1 is the cursor line: its first cell is selected (white
        // behind dark letters) and its bottom pixel row is underlined.
        EXPECT_GT(countIn(QRect(width, height, width, height - 1), white), width * height / 2);
        // At cell 20, past "longer line", the bottom pixel row is the white underline while the
        // middle stays background blue.
        EXPECT_EQ(colorAt(width * 20, height * 2 - 1), white);
        EXPECT_EQ(colorAt(width * 20, height + height / 2), blue);
        // Row 2: "[EOF]" in the control colour.
        EXPECT_GT(countIn(QRect(width, height * 2, width * 5, height - 1), yellow), 0);
        // The area to the right of "[EOF]" holds no control colour.
        EXPECT_EQ(countIn(QRect(width * 7, height * 2, width * 4, height - 1), yellow), 0);
    });
}

TEST_F(CTextViewer3Test, TheFirstPageShowsBeforeALargeFileIsPrepared)
{
    // What the viewer holds when it opens: one step's worth.
    class OpenProbe : public RecordedEvents {
    public:
        // Holds the model by reference and reads it when the open event arrives.
        explicit OpenProbe(const ZQTextViewerModel& model) : m_model(model) {}
        void OnViewerOpen(long open) override
        {
            // Only the opening event is measured; the closing one is ignored.
            if (open == 1) {
                linesAtOpen = m_model.GetLineCount();
                doneAtOpen = m_model.IsDone();
            }
        }
        int linesAtOpen = -1;
        bool doneAtOpen = true;

    private:
        const ZQTextViewerModel& m_model;
    };
    OpenProbe probe(m_viewer.GetModel());
    // The probe replaces the fixture's sink for this viewing and is swapped back afterwards.
    TextViewerEventsHook().Install(&probe);
    const std::string path = Add("large.txt", NumberedLines(300000));
    View(path, [&] {
        ASSERT_TRUE(WaitUntilPrepared());
        // 300000 lines plus the end-of-file line.
        EXPECT_EQ(m_viewer.GetModel().GetLineCount(), 300001);
        EXPECT_EQ(Caption(), "large.txt -     1/300001  decode as Unknown/AutoDetect");
    });
    TextViewerEventsHook().Install(&m_events);
    // At open, the model has read exactly one step of lines and is not done, so the first page
    // shows before the whole file is read.
    EXPECT_EQ(probe.linesAtOpen, ZQTextViewerModel::kLinesPerStep);
    EXPECT_FALSE(probe.doneAtOpen);
}

TEST_F(CTextViewer3Test, TabWidthKeysAndTheWindowRectangleAreKept)
{
    ZQOptions::WindowLeft = 40;
    ZQOptions::WindowTop = 30;
    ZQOptions::WindowRight = 640;
    ZQOptions::WindowBottom = 480;
    const std::string path = Add("tabs.txt", "a\tb\n");
    View(path, [&] {
        // The saved corner is the frame's, so the title bar shows.
        EXPECT_EQ(m_viewer.pos(), QPoint(40, 30));
        // The size is right minus left by bottom minus top: 640-40 by 480-30 gives 600 by 450.
        EXPECT_EQ(m_viewer.size(), QSize(600, 450));
        ASSERT_TRUE(WaitUntilPrepared());
        // A tab width of 4 puts "b" at column 4.
        EXPECT_EQ(m_viewer.GetModel().GetLine(0), "a   b");
        // A digit key sets the tab width, from the main row or the keypad, prepares the text again
        // and stores the option.
        Key(Qt::Key_8);
        ASSERT_TRUE(WaitUntilPrepared());
        EXPECT_EQ(m_viewer.GetModel().GetLine(0), "a       b");
        EXPECT_EQ(ZQOptions::TabSize, 8);
        Key(Qt::Key_4, Qt::KeypadModifier);
        ASSERT_TRUE(WaitUntilPrepared());
        EXPECT_EQ(m_viewer.GetModel().GetLine(0), "a   b");
        m_viewer.move(50, 60);
        m_viewer.resize(300, 200);
    });
    EXPECT_EQ(ZQOptions::TabSize, 4);
    // The move and resize are saved on close: 50+300 and 60+200 give right 350 and bottom 260.
    EXPECT_EQ(ZQOptions::WindowLeft, 50);
    EXPECT_EQ(ZQOptions::WindowTop, 60);
    EXPECT_EQ(ZQOptions::WindowRight, 350);
    EXPECT_EQ(ZQOptions::WindowBottom, 260);

    // A rectangle saved on a screen that is gone opens on this one.
    ZQOptions::WindowLeft = 5000;
    ZQOptions::WindowTop = -3000;
    ZQOptions::WindowRight = 5300;
    ZQOptions::WindowBottom = -2800;
    View(path, [&] {
        const QRect screen = m_viewer.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(m_viewer.frameGeometry()));
        // The rectangle is moved onto the current screen but keeps its saved size of 300 by 200.
        EXPECT_EQ(m_viewer.size(), QSize(300, 200));
    });
}

TEST_F(CTextViewer3Test, TheMenusRunTheCommandsAndShowTheDecoding)
{
    const std::string path = Add("menu.txt", "text\n");
    View(path, [&] {
        const QList<QAction*> bar = m_viewer.GetMenuBar()->actions();
        ASSERT_EQ(bar.size(), 5);
        EXPECT_EQ(bar[0]->text().toStdString(), "閉じる(&X)!");
        QMenu* view = bar[3]->menu();
        ASSERT_NE(view, nullptr);
        m_viewer.OnCommand(CTextViewer3::ID_TV_DECODE_EUC);
        view->popup(QPoint(0, 0));
        std::vector<bool> checked;
        for (QAction* action : view->actions())
            checked.push_back(action->isChecked());
        view->hide();
        // After the EUC command, the third of the view menu's four entries is the only one
        // checked.
        EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false}));
        QMenu* edit = bar[1]->menu();
        edit->popup(QPoint(0, 0));
        bool copyEnabled = true;
        for (QAction* action : edit->actions())
            if (action->data().toInt() == CTextViewer3::ID_TV_COPY)
                copyEnabled = action->isEnabled();
        edit->hide();
        // With no selection, the copy entry is disabled.
        EXPECT_FALSE(copyEnabled);
        bar[0]->trigger();
    });
}

TEST_F(CTextViewer3Test, TheBuiltInViewerEntryAnswersWithTheEditRequest)
{
    const std::string path = Add("entry.txt", NumberedLines(5));
    // The handler catches the viewer window that ViewWithBuiltInViewer shows and sends keys to its
    // child named textArea.
    WhenModal<QWidget>([](QWidget* window) {
        QWidget* area = window->findChild<QWidget*>(QStringLiteral("textArea"));
        ASSERT_NE(area, nullptr);
        QTest::keyClick(area, Qt::Key_Down);
        QTest::keyClick(area, Qt::Key_Return, Qt::ShiftModifier);
    });
    const ZQViewerAnswer answer = ViewWithBuiltInViewer(&m_main, path);
    EXPECT_EQ(answer.result, 1);
    EXPECT_TRUE(answer.editRequested);
    EXPECT_EQ(answer.editLine, 1);
}

}  // namespace
