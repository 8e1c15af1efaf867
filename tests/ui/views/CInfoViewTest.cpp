/*
 * Tests the pane-0 information view beside the fixture's file view. It checks the text rows the
 * view lays out (mask, mark count, marked size, the cursor item's name, size, stamps and
 * attributes) in the stacked and compact layouts under several draw options, and how those rows
 * follow marks and mounts. It also checks how drags, button chords, double clicks, the context
 * menu, posted commands and drops act on pane 0. InfoLog collects the view's signals, and
 * DriveMenuRecorder takes the place of the file operator services while it lives. Each test
 * prepares the tree and listing first, then builds the view with MakeInfo and waits on the pane
 * with ShowsFolder.
 */
#include "ui/views/CInfoView.h"

#include "common/ZQFileTime.h"
#include "common/commands/ZQCommandIds.h"
#include "common/ZQSizeText.h"
#include "common/text/ZQTextWidth.h"
#include "ui/views/CInfoViewHorizontal.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/ui/views/CFilerViewFixture.h"
#include "ui/framework/ZQCommandEvent.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

using namespace std::chrono_literals;

/// What the information view sends upward.
class InfoLog : public sigslot::has_slots {
public:
    // Each slot appends in arrival order, so a test can check the whole list of commands or only
    // the latest status text.
    void OnActivate(int pane) { activations.push_back(pane); }
    void OnStatus(const char* text) { status.emplace_back(text); }
    void OnCommand(int pane, int id) { commands.emplace_back(pane, id); }
    std::vector<int> activations;
    std::vector<std::string> status;
    std::vector<std::pair<int, int>> commands;
};

/// The drive menus and properties asked for; a menu answers as the real
/// one does once it was shown (1), which is no command.
class DriveMenuRecorder final : public ZQFileOperatorServicesStandIn {
public:
    // Install hands back the services it replaces, and the destructor installs them again, so the
    // hook is redirected only while the recorder lives; copying is deleted so that one object
    // alone restores m_previous.
    DriveMenuRecorder() : m_previous(FileOperatorServicesHook().Install(this)) {}
    ~DriveMenuRecorder() override { FileOperatorServicesHook().Install(m_previous); }
    DriveMenuRecorder(const DriveMenuRecorder&) = delete;
    DriveMenuRecorder& operator=(const DriveMenuRecorder&) = delete;

    // Logs the kind and path as one "kind path" string, such as "3 T:\\", which the tests compare
    // whole.
    int ShowContextMenu(void*, const std::string& path, int kind, int, int) override
    {
        menus.push_back(std::to_string(kind) + " " + path);
        return 1;
    }
    // Logs the path and reports success; the menu test expects the drive root here, not the cursor
    // item.
    bool ShowProperties(const std::string& path) override
    {
        properties.push_back(path);
        return true;
    }
    std::vector<std::string> menus;
    std::vector<std::string> properties;

private:
    ZQFileOperatorServices* m_previous;
};

// The information view of pane 0 beside the fixture's file view of pane 0.
class CInfoViewTest : public CFilerViewFixture {
protected:
    // The view is dropped before the fixture tears down the factory and lists that it reads from
    // pane 0.
    void TearDown() override
    {
        info.reset();
        CFilerViewFixture::TearDown();
    }

    // Replaces any earlier view, so a table test can call it once per row. Stacked gets a tall,
    // narrow client (220x520) and compact gets a wide, short one (900x120). The log is connected
    // after OnInitialUpdate, so anything emitted during that call is not recorded.
    void MakeInfo(bool stacked)
    {
        info.reset(CInfoView::Create(0, stacked));
        info->resize(stacked ? QSize(220, 520) : QSize(900, 120));
        info->OnInitialUpdate();
        info->ActivatePaneRequested.Connect(&infoLog, &InfoLog::OnActivate);
        info->StatusText.Connect(&infoLog, &InfoLog::OnStatus);
        info->PaneCommandIssued.Connect(&infoLog, &InfoLog::OnCommand);
        info->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(info.get()));
    }

    /// apple.txt (1234 bytes, fixed times) and b.txt beside "settings",
    /// apple.txt marked and under the cursor.
    void ShowApple()
    {
        // 1234 bytes give the "1,234" and "1.2K" size texts. Each stamp has different fields, so
        // every date and time row in the tables can be traced to its stamp: written is 2003/04/05
        // 06:07:10.
        m_tree.Add("apple.txt", std::string(1234, 'a'));
        ZQFileTime created, accessed, written;
        created.SetLocal(2001, 2, 3, 4, 5, 6);
        accessed.SetLocal(2002, 3, 4, 5, 6, 8);
        written.SetLocal(2003, 4, 5, 6, 7, 10);
        // The times are set before ShowFiles lists the folder, so the listing reads them. With
        // b.txt and "settings" beside it, marking apple.txt gives the "1/3" count.
        ASSERT_TRUE(SetFileTimes("T:\\apple.txt", &created, &accessed, &written));
        ShowFiles({{"b.txt", 10}});
        // FindItem gives null for a missing name, so the test stops here instead of dereferencing
        // it.
        ZQFileItem* apple = List().FindItem("apple.txt");
        ASSERT_NE(apple, nullptr);
        List().MarkItem(*apple);
        List().SetCursor(List().IndexOfName("apple.txt"));
    }

    /// A mouse event with the buttons held after it stated, as a real
    /// chord brings them.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPoint& at)
    {
        // The event goes through sendEvent, so the view has handled it by the time Mouse returns,
        // and the next step sees its effect.
        QMouseEvent event(type, QPointF(at), info->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(info.get(), &event);
    }

    /// Waits until pane 0 shows `path` read.
    bool ShowsFolder(const std::string& path)
    {
        // A missing list, one not yet read, or one still busy all count as not there yet; Serve
        // keeps asking until the path matches as a directory.
        return Serve([&] {
            const ZQFileOperator* list = factory->GetCurrentList(0);
            return list && list->IsRead() && !list->IsBusy() && list->GetPath().IsSameDirText(path);
        });
    }

    InfoLog infoLog;
    std::unique_ptr<CInfoView> info;
};

TEST_F(CInfoViewTest, RowTextsFollowTheLayoutAndTheOptions)
{
    ShowApple();
    MakeInfo(true);
    // The expected marked-size texts are built with the same formatting helpers, with a leading
    // space and the unit, so the table does not spell out digit grouping. The attribute text is
    // read back from the view for the same reason.
    const std::string grouped = " " + FormatSizeGrouped(1234) + "Byte(s)";
    const std::string shortUnits = " " + FormatSizeShort(1234) + "Byte(s)";
    const std::string attributes = info->GetTexts().attributes;
    struct Row {
        const char* label;
        bool stacked;
        int options;
        std::vector<std::string> items;
    };
    // With 0x0A (the defaults), the stacked layout adds a long-name row and splits each stamp into
    // a date row and a space-led time row; with 0x00, each stamp fits on one row. The compact
    // layout joins mask, count and size into one row and puts attributes before the size. With the
    // defaults, its three dates share a row and the times line up under them.
    const Row rows[] = {
        {"stacked, the defaults: long name, two-line stamps", true, 0x0A,
         {"*.*", "   1/   3 Mark(s)", grouped, "apple.txt", "1,234", "2001/02/03", " 04:05:06", "2002/03/04",
          " 05:06:08", "M2003/04/05", " 06:07:10", attributes}},
        {"stacked, no options", true, 0x00,
         {"*.*", "   1/   3 Mark(s)", grouped, "1,234", "2001/02/03 04:05:06", "2002/03/04 05:06:08",
          "M2003/04/05 06:07:10", attributes}},
        {"stacked, units everywhere", true, 0x25,
         {"*.*", "   1/   3 Mark(s)", shortUnits, "1.2K", "2001/02/03 04:05:06", "2002/03/04 05:06:08",
          "M2003/04/05 06:07:10", attributes}},
        {"compact, the defaults", false, 0x0A,
         {"*.*     1/   3 Mark(s)" + grouped, attributes + " 1,234 ", "apple.txt",
          "2001/02/03 2002/03/04 M2003/04/05", " 04:05:06   05:06:08   06:07:10"}},
        {"compact, one-line stamps", false, 0x00,
         {"*.*     1/   3 Mark(s)" + grouped, attributes + " 1,234 ",
          "2001/02/03 04:05:06  2002/03/04 05:06:08  M2003/04/05 06:07:10"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        MakeInfo(row.stacked);
        info->SetDrawOptions(row.options);
        std::vector<std::string> texts = info->RowTexts();
        // The drive block leads the rows, four rows stacked and one compact, and it is cut off
        // before the comparison. The next test checks it.
        const std::size_t driveRows = row.stacked ? 4 : 1;
        ASSERT_GE(texts.size(), driveRows);
        // The iterator offset needs a signed type, hence the cast from size_t.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(driveRows), texts.end()), row.items);
        EXPECT_EQ(info->GetTexts().root, "T:");
    }
    // Clearing marks does not reach the view by itself; InvalidateItemBlock makes it read the list
    // again, giving "0/3" and a zero size.
    List().ClearMarks();
    info->InvalidateItemBlock();
    EXPECT_EQ(info->GetTexts().marks, "   0/   3 Mark(s)");
    EXPECT_EQ(info->GetTexts().markedSize, FormatSizeGrouped(0));
}

TEST_F(CInfoViewTest, TheDriveBlockShowsTheFreeSpaceAsTheOptionSays)
{
    ShowApple();
    MakeInfo(true);
    // Stacked row 0 is the root and row 3 the free space. Without options, the free space is a
    // grouped byte count, so it contains a comma; option 0x01 gives a unit letter instead.
    info->SetDrawOptions(0);
    EXPECT_EQ(info->RowTexts()[0], "T:");
    EXPECT_NE(info->RowTexts()[3].find(','), std::string::npos) << info->RowTexts()[3];
    info->SetDrawOptions(0x01);
    const std::string units = info->RowTexts()[3];
    EXPECT_TRUE(units.find_first_of("KMGT") != std::string::npos) << units;
    // A missing DrawOpt: long name and two-line stamps.
    EXPECT_EQ(ZQInfoTexts::kDefaultOptions, 0x0A);
}

// Mounts a volume: run by the part of the suite that runs as root.
class CInfoViewMountTest : public CInfoViewTest {};

// A volume mounted on the pane's folder while the program runs: after F5
// the view shows that volume's free space, not the one it was mounted on.
TEST_F(CInfoViewMountTest, AVolumeMountedWhileRunningShowsItsFreeSpaceAfterARefresh)
{
    // The pane moves into "stick" before the mount, so the view first shows the free space of the
    // disk underneath.
    m_tree.Add("stick/");
    ShowFiles({});
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\stick"), "", true));
    ASSERT_TRUE(ShowsFolder("T:\\stick"));
    MakeInfo(true);
    info->SetDrawOptions(0);
    // The formatter pads with leading spaces, so both sides are trimmed before comparing. A fresh
    // 3m tmpfs has 3 * 1024 * 1024 = 3,145,728 bytes free.
    const auto trimmed = [](const std::string& text) { return text.substr(text.find_first_not_of(' ')); };
    const std::string stickSpace = trimmed(FormatSizeGrouped(3 * 1024 * 1024));
    ASSERT_EQ(info->GetTexts().freeSpace.find(stickSpace), std::string::npos) << "the disk's, before the mount";

    // Mounting needs root; elsewhere the test is skipped with the mount's error, not failed.
    const ZQScopedMount stick(ZQScopedMount::Kind::kTmpfs, m_tree.Host("stick"), "size=3m");
    if (!stick.Mounted())
        GTEST_SKIP() << stick.Error();
    // The refresh re-reads the folder, and InvalidateDriveBlock makes the view query the free
    // space again, which now belongs to the tmpfs.
    ASSERT_TRUE(factory->RefreshCurrentTab(0));
    ASSERT_TRUE(ShowsFolder("T:\\stick"));
    info->InvalidateDriveBlock();
    EXPECT_EQ(trimmed(info->GetTexts().freeSpace), stickSpace);
}

// A listing of five-digit size: the count stays apart from the mask, and
// the stacked column asks for room for every fixed row it lays out.
TEST_F(CInfoViewTest, FiveDigitCountsStandApartAndTheStackedColumnHoldsTheRows)
{
    // The 20000 items are built in memory and installed straight into pane 0, so no files have to
    // be made on disk.
    auto list = std::make_unique<ZQNTFS_Files>();
    list->SetPath(ZQPath("T:\\"));
    list->SetRealPath(ZQPath("T:\\"));
    for (int i = 0; i < 20000; ++i) {
        auto item = list->NewItem();
        item->SetName("f" + std::to_string(i) + ".txt");
        list->AddItem(std::move(item));
    }
    list->SetRead(true);
    list->MarkAll(true);
    ASSERT_TRUE(factory->InstallList(0, 0, std::move(list)));

    MakeInfo(false);
    info->InvalidateItemBlock();
    // rfind(prefix, 0) == 0 tests whether the row starts with the prefix. Counts are right-aligned
    // in four columns: "*.*" plus spaces and "   1" makes "*.*     1". Five digits overflow that
    // width, and two spaces still keep the count apart from the mask.
    EXPECT_EQ(info->RowTexts()[1].rfind("*.*  20000/20000 Mark(s)", 0), 0u) << info->RowTexts()[1];

    // Each option set is tried, because each one changes which rows the stacked layout contains.
    for (const int options : {0x00, 0x0A, 0x25}) {
        SCOPED_TRACE(options);
        MakeInfo(true);
        info->SetDrawOptions(options);
        const std::vector<std::string> rows = info->RowTexts();
        ASSERT_GT(rows.size(), 6u);
        // The drive's type and free space, then the listing after the mask;
        // the cursor item's fixed rows follow its two-line long name.
        int widest = 0;
        // Row 4 and the cursor item's name rows are skipped; the width check is over the remaining
        // fixed rows.
        for (std::size_t row = 2; row < rows.size(); ++row)
            if (row != 4 && rows[row] != List().ItemAt(List().GetCursor())->GetNameText())
                widest = std::max(widest, ZQTextWidth::Columns(rows[row]));
        EXPECT_GE(widest, ZQTextWidth::Columns("20000/20000 Mark(s)"));
        // The view's minimum width must fit the widest fixed row in fixed-width character cells,
        // so no row gets clipped.
        EXPECT_GE(info->minimumSizeHint().width(), widest * info->FixedCharWidth());
    }
    // The compact column count equals the width of the zero marked-size text, space and unit
    // included.
    EXPECT_EQ(CInfoViewHorizontal::kColumns, ZQTextWidth::Columns(" " + FormatSizeGrouped(0) + "Byte(s)"));
}

TEST_F(CInfoViewTest, MarkingInTheFileViewUpdatesTheCountAndSize)
{
    ShowApple();
    MakeView();
    MakeInfo(false);
    // The view hears about mark changes through the attached file view, so every change below is
    // followed by Redraw and a wait instead of an explicit invalidate.
    info->AttachFilerView(view.get());
    List().ClearMarks();
    view->Redraw();
    ASSERT_TRUE(Serve([&] { return info->GetTexts().marks == "   0/   3 Mark(s)"; }));

    List().MarkItem(*List().FindItem("b.txt"));
    view->Redraw();

    ASSERT_TRUE(Serve([&] { return info->GetTexts().marks == "   1/   3 Mark(s)"; }));
    // b.txt was listed with 10 bytes, so the marked size becomes that of 10.
    EXPECT_EQ(info->GetTexts().markedSize, FormatSizeGrouped(10));
}

TEST_F(CInfoViewTest, DraggingAcrossStepsToTheNeighbouringDrive)
{
    ShowFiles({});
    MakeInfo(false);
    // A drag must pass eight character widths: moving from x = 2 to 2 + 8w (exactly 8w) does
    // nothing, and moving to 3 + 8w (8w + 1) switches the pane to the next drive.
    const int step = 8 * info->FixedCharWidth();
    // Not past eight characters: nothing.
    QTest::mousePress(info.get(), Qt::LeftButton, {}, QPoint(2, 20));
    QTest::mouseMove(info.get(), QPoint(2 + step, 20));
    QTest::mouseRelease(info.get(), Qt::LeftButton, {}, QPoint(2 + step, 20));
    EXPECT_TRUE(List().GetPath().IsSameDirText("T:\\"));

    QTest::mousePress(info.get(), Qt::LeftButton, {}, QPoint(2, 20));
    QTest::mouseMove(info.get(), QPoint(3 + step, 20));
    ASSERT_TRUE(ShowsFolder("U:\\"));
    // Back to the left, from the new start point.
    QTest::mouseMove(info.get(), QPoint(2, 20));
    ASSERT_TRUE(ShowsFolder("T:\\"));
    QTest::mouseRelease(info.get(), Qt::LeftButton, {}, QPoint(2, 20));
}

TEST_F(CInfoViewTest, ButtonChordsGoBackAndForwardAndTheMenuComesAlone)
{
    ZQMenuRecorder menus;
    // A restored pane's tab keeps a history line.
    factory->RestorePane(0);
    ShowFiles({});
    m_tree.Add("d/x.txt");
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\d"), "", true));
    ASSERT_TRUE(ShowsFolder("T:\\d"));
    MakeInfo(false);
    const QPoint at(40, 20);

    const auto both = Qt::LeftButton | Qt::RightButton;
    // The right button goes down first and the left joins it, then the left comes up; that order
    // steps back to T:\. Releasing the right button afterwards still brings its context menu,
    // once.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, both, at);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, at);
    ASSERT_TRUE(ShowsFolder("T:\\"));
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    EXPECT_EQ(menus.menus, std::vector<std::string>{"3 T:\\"});

    // The reverse order, left then right with the right released first, steps forward to T:\d.
    // Releasing the left button afterwards opens no menu, so the count stays at one.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, both, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, at);
    ASSERT_TRUE(ShowsFolder("T:\\d"));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    EXPECT_EQ(menus.menus.size(), 1u);
    EXPECT_FALSE(infoLog.activations.empty());
}

TEST_F(CInfoViewTest, ItsMenuActsOnTheDriveAndItsShownAnswerIsNoCommand)
{
    DriveMenuRecorder services;
    m_tree.Add("d/x.txt");
    ShowFiles({});
    ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\d"), "x.txt", true));
    ASSERT_TRUE(ShowsFolder("T:\\d"));
    MakeInfo(false);

    // A keyboard context-menu event on pane T:\d, with the cursor on x.txt, still asks for the
    // drive's menu at T:\.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(10, 10), info->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(info.get(), &menu);
    EXPECT_EQ(services.menus, std::vector<std::string>{"3 T:\\"});
    EXPECT_TRUE(infoLog.commands.empty()) << "the menu's answer that it was shown is not a command";

    // What the menu chose comes back as posted commands.
    QCoreApplication::postEvent(info.get(), new ZQCommandEvent(kCmdProperties));
    QCoreApplication::postEvent(info.get(), new ZQCommandEvent(kCmdDriveSortSettings));
    QCoreApplication::sendPostedEvents(info.get());
    EXPECT_EQ(services.properties, std::vector<std::string>{"T:\\"}) << "the drive's, not x.txt's";
    EXPECT_EQ(infoLog.commands, (std::vector<std::pair<int, int>>{{0, kCmdDriveSortSettings}}));
}

TEST_F(CInfoViewTest, DoubleClicksOpenTheRootInTheFirstCellsAndTheParentElsewhere)
{
    struct Row {
        const char* label;
        bool stacked;
        int line;
        int column;
        const char* folder;
    };
    const Row rows[] = {
        {"stacked, fifth line", true, 4, 3, "T:\\"},
        {"stacked, sixth line", true, 5, 3, "T:\\d"},
        {"compact, seventh column", false, 0, 6, "T:\\"},
        {"compact, eighth column", false, 0, 7, "T:\\d"},
    };
    m_tree.Add("d/e/x.txt");
    ShowFiles({});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Every row starts again from T:\d\e, since the previous double click moved the pane.
        ASSERT_TRUE(factory->ChangeFolderOfCurrentTab(0, ZQPath("T:\\d\\e"), "", true));
        ASSERT_TRUE(ShowsFolder("T:\\d\\e"));
        MakeInfo(row.stacked);
        const QPoint at(row.column * info->FixedCharWidth() + 1, row.line * info->FixedLineHeight() + 1);
        QTest::mouseDClick(info.get(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(ShowsFolder(row.folder));
    }
}

TEST_F(CInfoViewTest, ADroppedFileTakesThePaneToItsFolderWithTheCursorOnIt)
{
    m_tree.Add("d/f.txt");
    ShowFiles({});
    MakeInfo(false);
    QMimeData data;
    // The dropped file is given by its host path, as a file manager outside the program would give
    // it.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(plat::ToHost("T:\\d\\f.txt")))});

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(info.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(info.get(), &move);
    // Copy and move are both offered, and the view picks copy. While the drag hovers, the status
    // text describes the move of the current folder.
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(infoLog.status.back(), "アイテムのターゲットディレクトリにカレントを移動");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(info.get(), &drop);

    // The drop moves the pane to the file's folder, puts the cursor on the file, and empties the
    // status text.
    ASSERT_TRUE(ShowsFolder("T:\\d")) << List().GetPath().GetText();
    EXPECT_EQ(List().GetCursorName().GetText(), "f.txt");
    EXPECT_EQ(infoLog.status.back(), "");
}

TEST_F(CInfoViewTest, AForgottenPressLetsGoAfterTheHoldTime)
{
    MakeInfo(false);
    // The times are passed explicitly, so the test does not have to sleep through the hold. The
    // calls below bound the hold time between 1.4 s and 2 s.
    const auto pressed = std::chrono::steady_clock::now();
    QTest::mousePress(info.get(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(info->HasCapture());
    // Within the hold, or with a button still down, the capture stays.
    EXPECT_FALSE(info->ReleaseCaptureIfIdle(pressed + 1400ms, Qt::NoButton));
    EXPECT_TRUE(info->HasCapture());
    // The return value alone does not show whether the capture was let go, so HasCapture is
    // checked after each call.
    EXPECT_TRUE(info->ReleaseCaptureIfIdle(pressed + 2s, Qt::LeftButton));
    EXPECT_TRUE(info->HasCapture());
    EXPECT_TRUE(info->ReleaseCaptureIfIdle(pressed + 2s, Qt::NoButton));
    EXPECT_FALSE(info->HasCapture());
}

}  // namespace
