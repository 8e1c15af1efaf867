// The display and sorting commands of the file view.

#include "tests/ui/views/CFilerViewFixture.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQSortOption.h"
#include "filelist/render/ZQRender.h"
#include "platform/Profile.h"
#include "tests/ui/ZQModalDriver.h"
#include "common/commands/ZQCommandIds.h"

#include <QComboBox>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

constexpr int kTimeBits = ZQRender::kCreationTime | ZQRender::kAccessTime | ZQRender::kWriteTime;
constexpr int kNameBits = ZQRender::kShortName | ZQRender::kLongName;

class CFilerViewCommandsDisplayTest : public CFilerViewFixture {
protected:
    // Reads the view's display record fresh on each call, so every check sees the state left by
    // the last command.
    const FileInfoColumns& Record() const { return view->GetDisplayRecord(); }

    // Collects names in display order up to GetListedCount, so items hidden by the display mask
    // are left out.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < List().GetListedCount(); ++i)
            names.push_back(List().ItemAt(i)->GetNameText());
        return names;
    }
};

// Applies four preset column commands, then steps the name, time and size cycle commands and
// checks where each one lands.
TEST_F(CFilerViewCommandsDisplayTest, ColumnChoicesStepAndCycle)
{
    InstallFiles(3);
    MakeView();
    // A row pairs a preset command with its expected size mode, the FileInfo bits it must set
    // (with) and the bits it must clear (without).
    struct Row {
        int id;
        int size;
        int with;
        int without;
    };
    // A zero in `with` or `without` checks nothing, since `x & 0` is 0 on both sides.
    const Row rows[] = {
        {kCmdShowAllColumns, ZQRender::kSizeLong, ZQRender::kWriteTime | ZQRender::kAttributes, 0},
        {kCmdShowShortSizeAndTime, ZQRender::kSizeShort, ZQRender::kWriteTime, ZQRender::kAttributes},
        {kCmdShowShortSize, ZQRender::kSizeShort, 0, ZQRender::kWriteTime | ZQRender::kAttributes},
        {kCmdShowNameOnly, ZQRender::kSizeNone, 0, ZQRender::kWriteTime | ZQRender::kAttributes},
    };
    for (const Row& row : rows) {
        // Tags any failure inside this pass with the command id, so a wrong row can be found.
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(view->OnCommand(row.id));
        EXPECT_EQ(Record().FileSize, row.size);
        // All bits in `with` must be set, not just one of them.
        EXPECT_EQ(Record().FileInfo & row.with, row.with);
        EXPECT_EQ(Record().FileInfo & row.without, 0);
        // The renderer lays the list out with the new record.
        EXPECT_EQ(view->GetRenderer()->GetFormat().FileSize, row.size);
    }

    // The name columns: none, 8.3 only, long only, both, and round again.
    const int names = Record().FileInfo & kNameBits;
    // Four presses visit four states; the set compare needs all four to differ, and together with
    // the check after the loop this shows a cycle of exactly four.
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        view->OnCommand(kCmdCycleNameColumns);
        seen.push_back(Record().FileInfo & kNameBits);
    }
    EXPECT_EQ(seen.back(), names);
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), (std::set<int>{0, 2, 4, 6}));

    // The time columns count in three bits, the last-write time lowest.
    view->OnCommand(kCmdShowShortSize);
    // The non-time bits are saved after kCmdShowShortSize, so each step below can be checked
    // against them.
    const int others = Record().FileInfo & ~kTimeBits;
    std::vector<int> times;
    // Eight presses cover every state of the three-bit count. Step n sets the bits of n in reverse
    // order: 1 is 0x80, 2 is 0x40 and 3 is 0xC0, then the eighth press wraps to 0x00.
    for (int i = 0; i < 8; ++i) {
        view->OnCommand(kCmdCycleTimeColumns);
        times.push_back(Record().FileInfo & kTimeBits);
        // Cycling the time columns must leave every other FileInfo bit as it was.
        EXPECT_EQ(Record().FileInfo & ~kTimeBits, others);
    }
    EXPECT_EQ(times, (std::vector<int>{0x80, 0x40, 0xC0, 0x20, 0xA0, 0x60, 0xE0, 0x00}));

    // Sizes: long, short, none, long.
    view->OnCommand(kCmdShowAllColumns);
    // Starting from the long size set by kCmdShowAllColumns, three presses must pass through short
    // and none and return to long, read as the raw FileSize values 1, 2 and 0.
    std::vector<int> sizes;
    for (int i = 0; i < 3; ++i) {
        view->OnCommand(kCmdCycleSizeMode);
        sizes.push_back(Record().FileSize);
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 2, 0}));
}

// Presses each width command 300 times, more than either range allows, so the value must stop at
// its bound rather than wrap or overflow.
TEST_F(CFilerViewCommandsDisplayTest, WidthsStopAtTheirBoundsAndSaySo)
{
    InstallFiles(3);
    MakeView();
    struct Row {
        int id;
        int times;
        // A pointer to a member picks the FileInfoColumns field a row checks;
        // `Record().*row.width` reads it.
        int FileInfoColumns::*width;
        int bound;
        const char* text;
    };
    // The rows run in order on one record: the name width goes down to 8 and then up from there to
    // 255, and the extension width goes down to 0 and then up to 254.
    const Row rows[] = {
        {kCmdNameWidthDown, 300, &FileInfoColumns::LongNameMax, 8, "ファイル名長さ:8文字"},
        {kCmdNameWidthUp, 300, &FileInfoColumns::LongNameMax, 255, "ファイル名長さ:255文字"},
        {kCmdExtWidthDown, 300, &FileInfoColumns::ExtNameMax, 0, "拡張子長さ:0文字"},
        {kCmdExtWidthUp, 300, &FileInfoColumns::ExtNameMax, 254, "拡張子長さ:254文字"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Each press returns true, including the presses made after the bound is reached.
        for (int i = 0; i < row.times; ++i)
            EXPECT_TRUE(view->OnCommand(row.id));
        EXPECT_EQ(Record().*row.width, row.bound);
        // At the bound it still says where it stands.
        log.status.clear();
        view->OnCommand(row.id);
        EXPECT_EQ(log.status, std::vector<std::string>{row.text});
    }
}

// Each sort command reorders the list once, keeps the cursor on the same name and leaves the
// stored sort option alone.
TEST_F(CFilerViewCommandsDisplayTest, SortByKeySortsOnceAndKeepsTheCursorOnItsName)
{
    // The sizes 30, 10 and 20 make the three orders differ: size gives b, c, a; extension (dat,
    // log, txt) gives c, b, a; name gives a, b, c. The folder "settings" stays first in each.
    ShowFiles({{"a.txt", 30}, {"b.log", 10}, {"c.dat", 20}});
    MakeView();
    List().SetCursor(List().IndexOfName("c.dat"));
    // The key stored for ZQPath() before any sort, compared after the loop to show that these
    // commands store nothing.
    const int storedKey = ZQSortOption::ForPath(ZQPath()).GetKey();
    struct Row {
        int id;
        std::vector<std::string> order;
    };
    const Row rows[] = {
        {kCmdSortBySize, {"settings", "b.log", "c.dat", "a.txt"}},
        {kCmdSortByExtension, {"settings", "c.dat", "b.log", "a.txt"}},
        {kCmdSortByName, {"settings", "a.txt", "b.log", "c.dat"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(view->OnCommand(row.id));
        EXPECT_EQ(Names(), row.order);
        EXPECT_EQ(List().GetCursorName().GetText(), "c.dat");
    }
    EXPECT_EQ(ZQSortOption::ForPath(ZQPath()).GetKey(), storedKey) << "nothing is stored";
    // The drive's own order is kept as it was.
    view->OnCommand(kCmdNoSort);
    EXPECT_EQ(ZQSortOption::ForPath(ZQPath("T:\\")).GetKey(), ZQSortOption::kDefaultKey);
}

TEST_F(CFilerViewCommandsDisplayTest, TheTemporarySortIsChosenInItsDialogAndKept)
{
    ShowFiles({{"a.txt", 30}, {"b.log", 10}, {"c.dat", 20}});
    MakeView();
    List().SetCursor(List().IndexOfName("b.log"));
    // The handler is registered before OnCommand, because the dialog is modal and opens and closes
    // inside that call.
    WhenModalShows([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "ファイルの一時的なソート");
        ControlOf<QAbstractButton>(dialog, 1084)->click();  // by name
        ControlOf<QAbstractButton>(dialog, 1090)->click();  // descending
        ControlOf<QAbstractButton>(dialog, IDOK)->click();
    });

    EXPECT_TRUE(view->OnCommand(kCmdTemporarySort));

    // Sorted by name and descending: c, b, a after the folder.
    EXPECT_EQ(Names(), (std::vector<std::string>{"settings", "c.dat", "b.log", "a.txt"}));
    EXPECT_EQ(List().GetCursorName().GetText(), "b.log");
    // Unlike the per-key commands, the dialog stores its choice, here the reverse flag, in the
    // option for ZQPath().
    EXPECT_TRUE(ZQSortOption::ForPath(ZQPath()).IsReverse());
    // Sorting by a key starts from the setting kept.
    EXPECT_TRUE(view->OnCommand(kCmdSortBySize));
    // Sorting by size keeps the stored descending order: a (30), c (20), b (10).
    EXPECT_EQ(Names(), (std::vector<std::string>{"settings", "a.txt", "c.dat", "b.log"}));
}

TEST_F(CFilerViewCommandsDisplayTest, TheDisplayMaskShowsOnlyWhatMatchesAndABlankShowsAll)
{
    ShowFiles({{"a.txt", 1}, {"b.log", 1}, {"c.txt", 1}});
    MakeView();
    WhenModalShows([](QWidget& dialog) {
        // The mask box opens showing `*.*`, the mask in force before any change.
        EXPECT_EQ(ControlOf<QComboBox>(dialog, 1479)->currentText(), QStringLiteral("*.*"));
        ControlOf<QComboBox>(dialog, 1479)->setEditText(QStringLiteral("*.txt"));
        ControlOf<QPushButton>(dialog, IDOK)->click();
    });
    EXPECT_TRUE(view->OnCommand(kCmdDisplayMask));
    EXPECT_EQ(List().GetMask(), "*.txt");
    // The folder "settings" is still listed even though it does not match `*.txt`.
    EXPECT_EQ(Names(), (std::vector<std::string>{"settings", "a.txt", "c.txt"}));

    WhenModalShows([](QWidget& dialog) {
        // A blank mask is accepted and stored as `*.*`, as the next check shows.
        ControlOf<QComboBox>(dialog, 1479)->setEditText(QStringLiteral(""));
        ControlOf<QPushButton>(dialog, IDOK)->click();
    });
    view->OnCommand(kCmdDisplayMask);
    EXPECT_EQ(List().GetMask(), "*.*");
    // Four entries: the folder plus all three files.
    EXPECT_EQ(Names().size(), 4u);
}

}  // namespace
