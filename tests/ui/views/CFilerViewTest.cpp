/*
 * Exercises a file pane's view through Qt events and the fixture's helpers: the layout grid,
 * paging and the scroll bar, marking with the mouse, the wheel, context menus, drag start and
 * hold, edge scrolling, drops, focus, saved settings, factory signals and icon readers. Each test
 * drives the view, then reads back what it did from three places. These are the pane's list, the
 * fixture's log of activations, commands and status texts, and the `menus` and `starters`
 * recorders. `CFilerViewDropTest` adds helpers that build another program's file drag as
 * `text/uri-list` data and hover it over an item.
 */
#include "tests/ui/views/CFilerViewFixture.h"

#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/shell/ZQDragData.h"
#include "ui/shell/ZQDropEffect.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QScrollBar>

#include <chrono>

namespace {

using Keys = Qt::KeyboardModifiers;

// Every test starts with pane 0 listing 30 files and a view built on it. Tests read `menus.menus`
// for the menus the view asked for. They read `starters.drags`, `starters.drops` and
// `starters.dropPanes` for the drags and drops it handed on, and set `starters.dropResult` to make
// a drop fail.
class CFilerViewTest : public CFilerViewFixture {
protected:
    void SetUp() override
    {
        CFilerViewFixture::SetUp();
        // The list is installed before `MakeView`, so the view is laid out for 30 items when it is
        // made.
        InstallFiles(30);
        MakeView();
    }

    ZQMenuRecorder menus;
    ZQRecordingStarters starters;
};

// The layout comes from the renderer's line width and the font. Rows is integer division, so with
// a client height of 180 and a row height of 16 there are 11 rows, with 4 pixels left over. The
// client area is full width but shorter than the view, because the default bar is horizontal and
// sits below it.
TEST_F(CFilerViewTest, GridFollowsTheListAndTheClientArea)
{
    const ZQViewGrid& grid = view->GetGrid();
    EXPECT_EQ(grid.Listed(), 30);
    EXPECT_EQ(grid.LineLength(), view->GetRenderer()->GetLineWidth());
    EXPECT_EQ(grid.ColumnWidth(), grid.LineLength() * grid.CharWidth());
    EXPECT_EQ(grid.Rows(), view->ClientRect().height() / grid.RowHeight());
    EXPECT_EQ(view->ClientRect().width(), view->width());
    EXPECT_LT(view->ClientRect().height(), view->height());
    // IPAGothic by name: half-width cells, full-width glyphs two of them.
    EXPECT_EQ(view->GetFirstFont().family(), "IPAGothic");
    // Both checks are needed for full-width text to stay on the grid: the cell is half a
    // full-width glyph, so "あ" covers exactly two cells.
    EXPECT_EQ(QFontMetrics(view->GetFirstFont()).horizontalAdvance(QString::fromUtf8("あ")), 2 * grid.CharWidth());
}

TEST_F(CFilerViewTest, CursorMovesTurnPagesAndTheScrollBarShowsThePage)
{
    // A small window gives several pages for 30 items; `processEvents` lets the resize lay the
    // grid out before it is read.
    view->resize(200, 120);
    QApplication::processEvents();
    const ZQViewGrid& grid = view->GetGrid();
    ASSERT_GT(grid.Pages(), 2);
    auto* bar = view->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    // The bar's value is a page index, so its range is 0 to Pages − 1.
    EXPECT_EQ(bar->maximum(), grid.Pages() - 1);

    // The cursor on the first item of page 1 turns the page, and the page's first item is
    // ItemsPerPage.
    view->MoveCursor(0, grid.ItemsPerPage());
    EXPECT_EQ(grid.Page(), 1);
    EXPECT_EQ(grid.First(), grid.ItemsPerPage());
    EXPECT_EQ(bar->value(), 1);

    // The bar moves the cursor; the page follows the cursor.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves the cursor a whole page, from ItemsPerPage to 2 × ItemsPerPage.
    EXPECT_EQ(List().GetCursor(), 2 * grid.ItemsPerPage());
    EXPECT_EQ(bar->value(), 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // One item back, 2 × ItemsPerPage − 1, is the last item of page 1, so the bar goes back to 1
    // with it.
    EXPECT_EQ(List().GetCursor(), 2 * grid.ItemsPerPage() - 1);
    EXPECT_EQ(bar->value(), 1);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // To-minimum expects ItemsPerPage − 1 here, one page back from 2 × ItemsPerPage − 1, not item
    // 0.
    EXPECT_EQ(List().GetCursor(), grid.ItemsPerPage() - 1);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // To-maximum expects the cursor to stop at the last of the 30 items.
    EXPECT_EQ(List().GetCursor(), 29);
    EXPECT_EQ(bar->value(), grid.Pages() - 1);
}

TEST_F(CFilerViewTest, MarksAndRangesWithTheMouse)
{
    // A click is a press and release at one point; the other kinds let a row build a drag step by
    // step.
    enum Kind { kClick, kPress, kMove, kRelease };
    struct Step {
        Kind kind;
        Qt::MouseButton button;
        int item;
        // True aims at the item's mark cells at the start of the line, false at its name.
        bool markArea;
        Keys keys = Qt::NoModifier;
    };
    struct Row {
        const char* name;
        std::set<int> marks;
        int cursor;
        std::vector<Step> steps;
        std::set<int> expectedMarks;
        int expectedCursor;
    };
    const Qt::MouseButton L = Qt::LeftButton;
    const Qt::MouseButton R = Qt::RightButton;
    // Example: Shift and a click from cursor 2 on item 6 marks 2 to 6 and leaves the cursor on 2.
    // A right drag over 3 to 5 removes those from marks 1 to 8, leaving {1, 2, 6, 7, 8} with the
    // cursor where the drag ended.
    const Row rows[] = {
        {"a click in the mark cells marks and keeps other marks", {1}, 0, {{kClick, L, 3, true}}, {1, 3}, 3},
        {"a plain click clears the marks", {1, 3}, 0, {{kClick, L, 5, false}}, {}, 5},
        {"a plain click on a marked item clears at the release", {1, 3}, 0, {{kClick, L, 3, false}}, {}, 3},
        {"Ctrl and a click unmarks one item", {1, 3, 4}, 0, {{kClick, L, 3, false, Qt::ControlModifier}}, {1, 4}, 3},
        {"Shift and a click marks a range, the cursor stays",
         {},
         2,
         {{kClick, L, 6, false, Qt::ShiftModifier}},
         {2, 3, 4, 5, 6},
         2},
        {"Shift and a click backwards", {}, 7, {{kClick, L, 4, false, Qt::ShiftModifier}}, {4, 5, 6, 7}, 7},
        {"a drag along the mark cells marks the items passed",
         {},
         0,
         {{kPress, L, 2, true}, {kMove, L, 3, true}, {kMove, L, 6, true}, {kRelease, L, 6, true}},
         {2, 3, 4, 5, 6},
         2},
        {"a right drag along the mark cells unmarks",
         {1, 2, 3, 4, 5, 6, 7, 8},
         0,
         {{kPress, R, 3, true}, {kMove, R, 5, true}, {kRelease, R, 5, true}},
         {1, 2, 6, 7, 8},
         5},
        {"a right click on an unmarked item clears the marks", {1, 3}, 0, {{kClick, R, 5, false}}, {}, 5},
        {"a right click on a marked item keeps them", {1, 3}, 0, {{kClick, R, 3, false}}, {1, 3}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Marks and cursor are reset for each row, so no row depends on what the one before left
        // behind.
        SetMarks(row.marks);
        view->MoveCursor(List().GetCursor(), row.cursor);
        for (const Step& step : row.steps) {
            const QPoint point = At(step.item, step.markArea);
            switch (step.kind) {
            case kClick:
                Click(step.button, point, step.keys);
                break;
            case kPress:
                Press(step.button, point, step.keys);
                break;
            case kMove:
                Move(step.button, point);
                break;
            case kRelease:
                Release(step.button, point, step.keys);
                break;
            }
        }
        EXPECT_EQ(Marks(), row.expectedMarks);
        EXPECT_EQ(List().GetCursor(), row.expectedCursor);
        // The list's own count must agree with the marked items, so marking and unmarking keep it
        // in step.
        EXPECT_EQ(List().GetMarkCount(), static_cast<int>(row.expectedMarks.size()));
    }
    // No row starts a file drag, not even those that drag along the mark cells.
    EXPECT_TRUE(starters.drags.empty());
}

TEST_F(CFilerViewTest, AClickOnNoItemClearsTheMarksAndActivatesThePane)
{
    SetMarks({1, 3});
    // The cursor stays on item 0 and pane 0 is activated once.
    Click(Qt::LeftButton, Nowhere());
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(List().GetCursor(), 0);
    EXPECT_EQ(log.activations, std::vector<int>{0});
}

TEST_F(CFilerViewTest, AnEmptyListIgnoresTheButtons)
{
    // The 30 files are replaced by an empty list after the view exists.
    InstallFiles(0);
    Click(Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(log.activations.empty());
    // The menu of the folder's background still comes with the right button.
    Click(Qt::RightButton, QPoint(5, 5));
    // Menu records are a leading digit and a path; in these tests 1 is an item's menu and 0 the
    // folder background's.
    EXPECT_EQ(menus.menus, std::vector<std::string>{"0 T:\\"});
}

TEST_F(CFilerViewTest, WheelSteps)
{
    struct Row {
        const char* name;
        int delta;
        Qt::MouseButtons held;
        std::vector<int> commands;
    };
    // One notch is 120. Half a notch gives nothing, and −240 gives a single step, so each wheel
    // event gives at most one command. The right button turns the wheel into tab switching; the
    // left button does not.
    const Row rows[] = {
        {"half a notch does nothing", 60, Qt::NoButton, {}},
        {"half a notch back does nothing", -60, Qt::NoButton, {}},
        {"a notch up", 120, Qt::NoButton, {kCmdCursorUp}},
        {"a notch down", -120, Qt::NoButton, {kCmdCursorDown}},
        {"two notches move once", -240, Qt::NoButton, {kCmdCursorDown}},
        {"right button, down: next tab", -120, Qt::RightButton, {kCmdNextTab}},
        {"right button, up: previous tab", 120, Qt::RightButton, {kCmdPreviousTab}},
        {"right button, half a notch", 60, Qt::RightButton, {}},
        {"left button held: cursor", -120, Qt::LeftButton, {kCmdCursorDown}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so each row sees only the commands of its own wheel event.
        log.commands.clear();
        Wheel(row.delta, row.held);
        EXPECT_EQ(log.commands, row.commands);
    }
}

TEST_F(CFilerViewTest, RightButtonWheelSwallowsOneContextMenu)
{
    const QPoint point = At(4, false);
    Press(Qt::RightButton, point);
    // Each wheel event with the right button held switches a tab.
    Wheel(-120, Qt::RightButton);
    Wheel(-120, Qt::RightButton);
    EXPECT_EQ(log.commands, (std::vector<int>{kCmdNextTab, kCmdNextTab}));
    EXPECT_TRUE(view->IsActive());
    Release(Qt::RightButton, point);
    // The right release after a tab switch would otherwise open a menu on item 4.
    EXPECT_TRUE(menus.menus.empty());
    // Only the release that ended the tab switch loses its menu.
    Click(Qt::RightButton, point);
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(menus.menus[0], "1 T:\\file04.txt");
}

TEST_F(CFilerViewTest, ContextMenus)
{
    // One menu on item 2, then one on the folder background.
    Click(Qt::RightButton, At(2, false));
    Click(Qt::RightButton, Nowhere());
    EXPECT_EQ(menus.menus, (std::vector<std::string>{"1 T:\\file02.txt", "0 T:\\"}));
    // The mouse's own context event shows nothing more; the menu key asks
    // for the menu at the cursor.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, At(2, false), view->mapToGlobal(At(2, false)));
    QApplication::sendEvent(view.get(), &mouse);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, At(2, false), view->mapToGlobal(At(2, false)));
    QApplication::sendEvent(view.get(), &keyboard);
    // The Qt context events add no menu. The keyboard one becomes the command below, so the menu
    // at the cursor goes through the command path.
    EXPECT_EQ(menus.menus.size(), 2u);
    EXPECT_EQ(log.commands, std::vector<int>{kCmdContextMenu});
}

TEST_F(CFilerViewTest, ADragStartsBeyondFourPixelsAcrossOrFiveDown)
{
    struct Row {
        QPoint moved;
        bool drag;
    };
    // Each axis is checked on its own: 5 pixels on either axis starts a drag. The distance is not
    // used, so (4, 4), about 5.7 pixels away, starts none, and (3, 6) starts one.
    const Row rows[] = {{{4, 0}, false}, {{-4, 0}, false}, {{5, 0}, true},  {{-5, 0}, true},
                        {{0, 4}, false}, {{0, -4}, false}, {{0, 5}, true},   {{0, -5}, true},
                        {{4, 4}, false}, {{3, 6}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.moved.x()) + "," + std::to_string(row.moved.y()));
        starters.drags.clear();
        const QPoint point = At(12, false);
        Press(Qt::LeftButton, point);
        Move(Qt::LeftButton, point + row.moved);
        // A second move to the same point must not start a second drag, which is why exactly one
        // is expected.
        Move(Qt::LeftButton, point + row.moved);
        EXPECT_EQ(starters.drags.size(), row.drag ? 1u : 0u);
        // Each release ends the press, so the next row starts from no button held.
        Release(Qt::LeftButton, point + row.moved);
    }
    // Once started, the press is over: the release changes nothing.
    SetMarks({3, 12});
    // A plain press on marked item 12 would clear the marks at release if no drag had started; the
    // 9-pixel move starts one, so both marks survive.
    Press(Qt::LeftButton, At(12, false));
    Move(Qt::LeftButton, At(12, false) + QPoint(0, 9));
    Release(Qt::LeftButton, At(12, false) + QPoint(0, 9));
    EXPECT_EQ(Marks(), (std::set<int>{3, 12}));
}

TEST_F(CFilerViewTest, EdgeOfTheClientAreaScrollsWhileAButtonIsHeld)
{
    // Moves of under five pixels, so that no drag starts.
    const QRect client = view->ClientRect();
    const int y = At(0, false).y();
    // Near the right edge: 5 pixels in starts nothing, and a move to 7 pixels in stays outside the
    // edge zone.
    Press(Qt::LeftButton, QPoint(client.right() - 5, y));
    Move(Qt::LeftButton, QPoint(client.right() - 7, y));
    EXPECT_TRUE(log.commands.empty());
    // A 3-pixel move to 2 pixels from the right edge gives one step right; at the left edge, a
    // 4-pixel move to x = 2 gives one step left.
    Move(Qt::LeftButton, QPoint(client.right() - 2, y));
    Release(Qt::LeftButton, QPoint(client.right() - 2, y));
    Press(Qt::LeftButton, QPoint(6, y));
    Move(Qt::LeftButton, QPoint(2, y));
    Release(Qt::LeftButton, QPoint(2, y));
    EXPECT_EQ(log.commands, (std::vector<int>{kCmdCursorRight, kCmdCursorLeft}));
    EXPECT_TRUE(starters.drags.empty());
}

TEST_F(CFilerViewTest, HeldPressExpiresAfterOneAndAHalfSeconds)
{
    using namespace std::chrono_literals;
    const auto now = std::chrono::steady_clock::now();
    // With no press held nothing expires, however late.
    EXPECT_FALSE(view->DragHoldExpired(now + 10s));
    Press(Qt::LeftButton, At(5, false));
    EXPECT_FALSE(view->DragHoldExpired(now + 1s));
    // The button is reported held at the time of asking; 1 s is inside the 1.5 s limit, 2 s and 3
    // s are past it.
    ui.SetAsyncKeys(MK_LBUTTON);
    EXPECT_TRUE(view->DragHoldExpired(now + 2s));
    EXPECT_TRUE(view->DragHoldExpired(now + 3s));
    ui.SetAsyncKeys(0);
    EXPECT_TRUE(view->DragHoldExpired(now + 3s));
    // The results change with the time given, not only with the button state.
    EXPECT_FALSE(view->DragHoldExpired(now + 4s));
    // The press is over: moving does not start a drag.
    Move(Qt::LeftButton, At(5, false) + QPoint(0, 20));
    EXPECT_TRUE(starters.drags.empty());
}

class CFilerViewDropTest : public CFilerViewTest {
protected:
    /// Data offering `paths` as another program's drag does.
    static std::unique_ptr<QMimeData> FilesOn(const std::vector<std::string>& paths)
    {
        QByteArray uris;
        for (const std::string& path : paths)
            uris += "file://" + QByteArray::fromStdString(plat::ToHost(path)).toPercentEncoding("/") + "\r\n";
        auto data = std::make_unique<QMimeData>();
        data->setData("text/uri-list", uris);
        return data;
    }
    static std::unique_ptr<QMimeData> FileOn(const std::string& path) { return FilesOn({path}); }

    // Enter then move at the item's name. Returns the action the move settled on, or IgnoreAction
    // when the move was refused. By default the source allows copy, move and link.
    Qt::DropAction DragOver(const QMimeData& data, int item, Qt::MouseButtons buttons, Keys keys,
                            Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
    {
        const QPoint point = At(item, false);
        QDragEnterEvent enter(point, possible, &data, buttons, keys);
        QApplication::sendEvent(view.get(), &enter);
        QDragMoveEvent move(point, possible, &data, buttons, keys);
        QApplication::sendEvent(view.get(), &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
};

TEST_F(CFilerViewDropTest, DropEffectTable)
{
    // One file on the pane's drive T: and one on a second drive U:, so the drive-dependent default
    // can be seen.
    m_tree.Add("a.txt");
    m_other.Add("b.txt");
    const auto sameDrive = FileOn("T:\\a.txt");
    const auto otherDrive = FileOn("U:\\b.txt");
    struct Row {
        const char* name;
        const QMimeData* data;
        Qt::MouseButtons buttons;
        Keys keys;
        Qt::DropAction expected;
    };
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // Without keys, the same drive moves and another drive copies. Ctrl forces copy, Shift forces
    // move, and both together link. The right button keeps the default unless both keys are held.
    const Row rows[] = {
        {"same drive: move", sameDrive.get(), Qt::LeftButton, Qt::NoModifier, Qt::MoveAction},
        {"other drive: copy", otherDrive.get(), Qt::LeftButton, Qt::NoModifier, Qt::CopyAction},
        {"Ctrl copies on the same drive", sameDrive.get(), Qt::LeftButton, Qt::ControlModifier, Qt::CopyAction},
        {"Shift moves across drives", otherDrive.get(), Qt::LeftButton, Qt::ShiftModifier, Qt::MoveAction},
        {"Ctrl and Shift link", sameDrive.get(), Qt::LeftButton, both, Qt::LinkAction},
        {"right button keeps the default", otherDrive.get(), Qt::RightButton, Qt::NoModifier, Qt::CopyAction},
        {"right button, Ctrl and Shift link", otherDrive.get(), Qt::RightButton, both, Qt::LinkAction},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DragOver(*row.data, 7, row.buttons, row.keys), row.expected);
        // Hovering puts the cursor on the item under the point.
        EXPECT_EQ(List().GetCursor(), 7);
        ASSERT_FALSE(log.status.empty());
        // The status line names the folder a drop would land in.
        EXPECT_EQ(log.status.back(), "ドロップ先：T:\\");
        // Leaving after each row, so the next row's enter starts a new hover.
        QDragLeaveEvent leave;
        QApplication::sendEvent(view.get(), &leave);
    }
}

TEST_F(CFilerViewDropTest, ADragWithNoButtonStateTakesTheProposedAction)
{
    m_other.Add("b.txt");
    const auto data = FileOn("U:\\b.txt");
    for (const Qt::KeyboardModifiers keys : {Keys(Qt::NoModifier), Keys(Qt::ShiftModifier)}) {
        const QPoint point = At(3, false);
        // No buttons and Shift only: the view takes the action the source proposed, whatever the
        // keys.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::NoButton, keys);
        QApplication::sendEvent(view.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), enter.proposedAction());
        EXPECT_NE(enter.dropAction(), Qt::IgnoreAction);
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::NoButton, keys);
        QApplication::sendEvent(view.get(), &drop);
        ASSERT_FALSE(starters.drops.empty());
        // The drop hands on the effect that matches the proposed action.
        EXPECT_EQ(starters.drops.back().effect, EffectFromDropAction(drop.proposedAction()));
    }
}

TEST_F(CFilerViewDropTest, ASourceThatForbidsTheEffectGetsItsOwnChoice)
{
    m_tree.Add("a.txt");
    const auto data = FileOn("T:\\a.txt");
    // On the same drive the default is move, but the source allows only copy, so copy is chosen.
    EXPECT_EQ(DragOver(*data, 2, Qt::LeftButton, Qt::NoModifier, Qt::CopyAction), Qt::CopyAction);
}

TEST_F(CFilerViewDropTest, DropHandsPlainValuesOverAndPutsTheCursorBack)
{
    m_other.Add("x/b.txt");
    m_other.Add("c.txt");
    const auto data = FilesOn({"U:\\x\\b.txt", "U:\\c.txt"});
    // The cursor starts on 4, so the drop can be seen putting it back.
    view->MoveCursor(0, 4);
    const QPoint point = At(9, false);
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    // Shift comes only with the move event; the drop itself carries no buttons or keys.
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(view.get(), &move);
    EXPECT_EQ(List().GetCursor(), 9);
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drop);

    ASSERT_EQ(starters.drops.size(), 1u);
    const ZQDropRequest& request = starters.drops[0];
    EXPECT_EQ(starters.dropPanes, std::vector<int>{0});
    EXPECT_EQ(request.paths, (std::vector<std::string>{"U:\\x\\b.txt", "U:\\c.txt"}));
    EXPECT_EQ(request.effect, ZQFileOperator::kDropEffectMove);
    // The request has a move effect and Left+Shift, so the effect and key state come from the last
    // hover, not from the drop event.
    EXPECT_EQ(request.keyState, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(request.index, 9);
    EXPECT_EQ(request.itemName, "file09.txt");
    const QPoint screen = view->mapToGlobal(point);
    // The drop point is given in screen coordinates.
    EXPECT_EQ(QPoint(request.x, request.y), screen);
    EXPECT_EQ(List().GetCursor(), 4);

    // A drop the starters refuse says so.
    starters.dropResult = false;
    // Enter and drop only, with no move in between; the refusal must still leave the cursor on 4.
    QApplication::sendEvent(view.get(), &enter);
    QApplication::sendEvent(view.get(), &drop);
    // The status reports that the dropped files could not be fetched.
    EXPECT_EQ(log.status.back(), "ドロップされたファイルを取得できませんでした");
    EXPECT_EQ(List().GetCursor(), 4);
}

TEST_F(CFilerViewDropTest, LeavingPutsTheCursorBackAndClearsTheStatus)
{
    m_tree.Add("a.txt");
    const auto data = FileOn("T:\\a.txt");
    view->MoveCursor(0, 2);
    DragOver(*data, 11, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(List().GetCursor(), 11);
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.get(), &leave);
    // Leaving restores the cursor the drag found, 2, and empties the status text.
    EXPECT_EQ(List().GetCursor(), 2);
    EXPECT_EQ(log.status.back(), "");
}

TEST_F(CFilerViewDropTest, DataWithoutFilesIsRefused)
{
    QMimeData text;
    // Plain text that only looks like a path is not a file drag.
    text.setText("T:\\a.txt");
    QDragEnterEvent enter(At(1, false), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(CFilerViewTest, FocusMakesTheViewAndItsPaneActive)
{
    // Pane 1 is active before the focus event, so a switch to pane 0 can be seen.
    factory->SetActivePaneIndex(1);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(view.get(), &in);
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(factory->GetActivePaneIndex(), 0);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(view.get(), &out);
    EXPECT_FALSE(view->IsActive());
}

TEST_F(CFilerViewTest, SettingsAreReadAtSetUpAndWrittenAtTheEnd)
{
    const std::string section = "Options\\Screen\\View0";
    // The view is destroyed first, so the values written below are the ones the next view reads at
    // setup.
    view.reset();
    plat::WriteProfileInt(section, "VHSCROLL", 0);
    plat::WriteProfileInt(section + "\\FF", "FontSize", 20);
    plat::WriteProfileString(section, "WallPaper", "T:\\none.bmp");
    plat::WriteProfileInt(section, "WPFlags", 0x12);
    // Field 0x4 with FileSize 2, read back as `GetDisplayRecord().FileSize`.
    FileInfoColumns{0x4, 2, 20, 3}.Save(section);
    MakeView();
    // VHSCROLL 0 gives a vertical bar, which narrows the client area instead of shortening it.
    EXPECT_FALSE(view->IsHorizontalScroll());
    EXPECT_EQ(view->findChild<QScrollBar*>()->orientation(), Qt::Vertical);
    EXPECT_LT(view->ClientRect().width(), view->width());
    EXPECT_EQ(view->GetFirstFont().pixelSize(), 20);
    EXPECT_EQ(view->GetDisplayRecord().FileSize, 2);
    EXPECT_EQ(view->GetWallpaperFlags(), 0x12);

    // Values changed while the view lives are overwritten when it is destroyed. VHSCROLL 7,
    // WPFlags 0 and an empty wallpaper go back to 0, 0x12 and the path the view read, even though
    // that file was never made.
    plat::WriteProfileInt(section, "VHSCROLL", 7);
    plat::WriteProfileInt(section, "WPFlags", 0);
    plat::WriteProfileString(section, "WallPaper", "");
    view.reset();
    EXPECT_EQ(plat::GetProfileInt(section, "VHSCROLL", 9), 0u);
    EXPECT_EQ(plat::GetProfileInt(section, "WPFlags", 9), 0x12u);
    EXPECT_EQ(plat::GetProfileString(section, "WallPaper", ""), "T:\\none.bmp");
    EXPECT_EQ(plat::GetProfileInt(section, "FileSize", 9), 2u);
    EXPECT_EQ(plat::GetProfileInt(section + "\\FF", "FontSize", 9), 20u);
}

TEST_F(CFilerViewTest, MissingFontSettingGivesSixteenPixels)
{
    EXPECT_EQ(view->GetFirstFont().pixelSize(), 16);
}

TEST_F(CFilerViewTest, FactorySignalsReachTheView)
{
    // Status text from the factory goes straight to the log.
    factory->StatusText.Emit("読み込みました");
    EXPECT_EQ(log.status.back(), "読み込みました");
    // A new list in the pane gets a renderer of its own, and the grid is
    // laid out for it at once.
    InstallFiles(3);
    ASSERT_NE(view->GetRenderer(), nullptr);
    std::string line;
    view->GetRenderer()->RenderLine(2, line, false);
    EXPECT_NE(line.find("file02.txt"), std::string::npos) << line;
    EXPECT_EQ(view->GetGrid().Listed(), 3);
    // The title follows the active view's tab.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(view.get(), &in);
    // The title is the folder path with a fixed suffix.
    factory->TabChanged.Emit(0, 0);
    EXPECT_EQ(view->windowTitle().toStdString(), "T:\\ - zq/y");
}

// The idle step starts a reader for the icons a listing lacks, but not
// again and again for a listing whose last reader brought none.
TEST_F(CFilerViewTest, IconReadersStartForWhatIsMissingOnly)
{
    // Display fields without the icon bit give no reader.
    EXPECT_FALSE(view->StartIconReaderIfNeeded()) << "icons are not shown";
    FileInfoColumns record = view->GetDisplayRecord();
    const std::string section = view->PaneSection(CFilerView::kSection);
    // The view writes its record when destroyed, so it is destroyed before the new record is
    // saved; otherwise its old record would replace the one saved.
    view.reset();
    record.FileInfo |= ZQRender::kIconSpace;
    record.Save(section);
    MakeView();

    ASSERT_TRUE(view->StartIconReaderIfNeeded());
    // Up to 20 s for the reader to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List().IsIconReaderRunning(); }, 20000));
    // Its batches wait, unapplied: nothing changed since it started.
    EXPECT_FALSE(view->StartIconReaderIfNeeded());
    // Running posted work applies the batches, after which every item has an icon and nothing is
    // left to read.
    ui.RunPosted();
    EXPECT_EQ(List().GetIconCount(), List().GetCount());
    EXPECT_FALSE(view->StartIconReaderIfNeeded());

    // An entry that arrives later wants its icon.
    auto item = List().NewItem();
    item->SetName("late.txt");
    // The added item has no icon, so a reader is wanted again.
    List().AddItem(std::move(item));
    EXPECT_TRUE(view->StartIconReaderIfNeeded());
    // The test waits for this reader too, so it does not outlive the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List().IsIconReaderRunning(); }, 20000));
}

}  // namespace
