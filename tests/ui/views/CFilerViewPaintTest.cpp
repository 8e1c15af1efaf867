#include "tests/ui/views/CFilerViewFixture.h"

#include "filelist/render/ZQRenderArchive.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "ui/framework/ZQColorRef.h"

#include <QImage>
#include <QPixmap>

#include <string>

namespace {

// Stands in for an archive folder: no real folder, members with their
// folders in their names, drawn in two rows.
class FakeArchive final : public ZQNTFS_Files {
public:
    std::uint32_t GetCapabilities() const override { return ZQFileOperator::kCopyFrom; }
    std::unique_ptr<ZQRender> NewRenderer() const override
    {
        auto renderer = std::make_unique<ZQRenderArchive>();
        renderer->SetList(this);
        return renderer;
    }
};

class CFilerViewPaintTest : public CFilerViewFixture {
protected:
    /// Pane 0 shows T:\ read from disk.
    void InstallFolder()
    {
        auto list = factory->CreateFolder(ZQPath("T:\\"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->Reread());
        ASSERT_TRUE(factory->InstallList(0, 0, std::move(list)));
    }

    /// The leftmost and rightmost pixel columns of `rect` that differ from
    /// `back`; (-1, -1) when all match.
    static std::pair<int, int> InkSpan(const QImage& image, const QRect& rect, QColor back)
    {
        int left = -1;
        int right = -1;
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (image.pixelColor(x, y) != back) {
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
        return {left, right};
    }
};

// A pane on a folder with Japanese names, kana half and full width, kanji,
// and a name too long for its column: every line keeps the grid, so the
// size column ends in the same cell of every row.
TEST_F(CFilerViewPaintTest, JapaneseNamesKeepTheGrid)
{
    m_tree.Add("日本語のファイル.txt", std::string(1234, 'x'));
    m_tree.Add("ｶﾀｶﾅﾌｧｲﾙ.doc", std::string(12, 'x'));
    m_tree.Add("ひらがな.md", std::string(123456, 'x'));
    m_tree.Add("漢字フォルダ/");
    m_tree.Add("mixed名前abc.c", "x");
    m_tree.Add("とても長い名前のファイルで列の幅を超えてしまうものです.txt", std::string(99, 'x'));
    m_tree.Add("readme.txt", "hello");
    m_tree.Add("表計算.xlsx", std::string(65536, 'x'));
    m_tree.Add("Ａｌｐｈａ全角.txt", std::string(7, 'x'));
    // Long names with a separate extension column, long sizes.
    FileInfoColumns{0x4 | 0x8, 0, 16, 4}.Save("Options\\Screen\\View0");
    InstallFolder();
    MakeView(900, 260);
    Deactivate();
    ZQFileOperator& list = List();
    ASSERT_GE(list.GetListedCount(), 10);
    const int cursor = list.GetListedCount() - 1;
    view->MoveCursor(list.GetCursor(), cursor);
    list.MarkItem(*list.ItemAt(2));
    view->Redraw();

    const QImage image = view->grab().toImage();
    ASSERT_TRUE(image.save("filer_view_japanese.png"));

    const ZQViewGrid& grid = view->GetGrid();
    ASSERT_LE(grid.DrawLimit(), cursor);
    ASSERT_EQ(grid.DrawLimit(), list.GetListedCount() - 1) << "every item on one page";
    const int cell = grid.CharWidth();
    const int line = grid.LineLength();
    const QColor back = ToQColor(view->GetColors().back);
    for (int index = grid.First(); index <= grid.DrawLimit(); ++index) {
        if (index == cursor)
            continue;
        const std::string name = list.ItemAt(index)->GetNameText();
        SCOPED_TRACE(name);
        const QRect rect = grid.ItemRect(index);
        const auto [left, right] = InkSpan(image, rect, back);
        // The mark (★ of the marked item) or the name starts the line.
        const int firstCell = list.ItemAt(index)->IsMarked() ? 0 : 2;
        EXPECT_GE(left, rect.left() + firstCell * cell);
        EXPECT_LT(left, rect.left() + (firstCell + 1) * cell);
        // The size column ends two cells before the end of the line.
        EXPECT_GE(right, rect.left() + (line - 3) * cell);
        EXPECT_LE(right, rect.left() + (line - 2) * cell);
    }
}

TEST_F(CFilerViewPaintTest, ArchivesDrawTwoRowsOnTheVirtualBackground)
{
    auto archive = std::make_unique<FakeArchive>();
    archive->SetPath(ZQPath("T:\\a.lzh"));
    for (const char* name : {"src\\main.c", "doc\\guide\\読んでね.txt", "top.txt"}) {
        auto item = archive->NewItem();
        item->SetName(name);
        archive->AddItem(std::move(item));
    }
    archive->SetRead(true);
    ASSERT_TRUE(factory->InstallList(0, 0, std::move(archive)));
    MakeView(600, 200);
    Deactivate();
    const ZQViewGrid& grid = view->GetGrid();
    EXPECT_EQ(grid.RowHeight(), 2 * grid.CharHeight());

    const QImage image = view->grab().toImage();
    const ZQViewColors& colors = view->GetColors();
    const QColor virtualBack = ToQColor(colors.virtualBack);
    const QColor normal = ToQColor(colors.normal);
    const QColor second = ToQColor(ZQViewColors::Average(colors.normal, colors.virtualBack));
    const QRect client = view->ClientRect();
    EXPECT_EQ(image.pixelColor(client.right() - 1, client.bottom() - 1), virtualBack);
    // Item 1: the name on the first row, "doc\guide\" on the second in
    // the averaged colour.
    const QRect rect = grid.ItemRect(1);
    const QRect firstRow(rect.left(), rect.top(), rect.width(), grid.CharHeight());
    const QRect secondRow = firstRow.translated(0, grid.CharHeight());
    auto count = [&image](const QRect& area, const QColor& color) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += image.pixelColor(x, y) == color ? 1 : 0;
        return found;
    };
    EXPECT_GT(count(firstRow, normal), 0);
    EXPECT_EQ(count(firstRow, second), 0);
    EXPECT_GT(count(secondRow, second), 0);
    EXPECT_EQ(count(secondRow, normal), 0);
    // The folder part starts in the detail column, after the mark.
    EXPECT_GE(InkSpan(image, secondRow, virtualBack).first, rect.left() + 2 * grid.CharWidth());
}

TEST_F(CFilerViewPaintTest, WallpaperShowsThroughAllButTheActiveCursor)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(m_tree.Host("wall.bmp")), "BMP"));
    plat::WriteProfileString("Options\\Screen\\View0", "WallPaper", "T:\\wall.bmp");
    InstallFiles(5);
    MakeView(400, 200);
    Deactivate();
    ASSERT_TRUE(view->HasWallpaper());
    const ZQViewGrid& grid = view->GetGrid();
    // The blank mark cells of items 0 (the cursor) and 1, and the picture's
    // own corner.
    const QPoint cursorMark = grid.ItemRect(0).topLeft() + QPoint(grid.CharWidth() / 2, grid.CharHeight() / 2);
    const QPoint otherMark = grid.ItemRect(1).topLeft() + QPoint(grid.CharWidth() / 2, grid.CharHeight() / 2);
    QImage image = view->grab().toImage();
    EXPECT_EQ(image.pixelColor(cursorMark), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(otherMark), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(70, 70), ToQColor(view->GetColors().back));

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(view.get(), &in);
    image = view->grab().toImage();
    EXPECT_EQ(image.pixelColor(cursorMark), ToQColor(view->GetColors().normal));
    EXPECT_EQ(image.pixelColor(otherMark), QColor(Qt::red));
}

TEST_F(CFilerViewPaintTest, MessagesInsteadOfItems)
{
    struct Row {
        const char* name;
        bool read;
    };
    for (const Row& row : {Row{"empty folder", true}, Row{"folder never read", false}}) {
        SCOPED_TRACE(row.name);
        InstallFiles(0);
        List().SetRead(row.read);
        MakeView(400, 100);
        Deactivate();
        const QImage image = view->grab().toImage();
        const QColor back = ToQColor(view->GetColors().back);
        const int cell = view->GetGrid().CharWidth();
        const int height = view->GetGrid().CharHeight();
        // Text from the second cell on, in the first row only.
        const auto [left, right] = InkSpan(image, QRect(0, 0, 400, height), back);
        EXPECT_GE(left, cell);
        EXPECT_GT(right, 8 * cell);
        EXPECT_EQ(InkSpan(image, QRect(0, height + 1, 400, 40), back).first, -1);
    }
}

// Painting draws what the last change of the list or the window laid out:
// items that reach the list without its change being told to the view are
// not looked at until it is.
TEST_F(CFilerViewPaintTest, PaintingDrawsWhatTheLastChangeLaidOut)
{
    InstallFiles(3);
    MakeView(400, 100);
    ASSERT_EQ(view->GetGrid().Listed(), 3);
    const int pages = view->GetGrid().Pages();
    for (int i = 0; i < 60; ++i) {
        auto item = List().NewItem();
        item->SetName("late" + std::to_string(i) + ".txt");
        List().AddItem(std::move(item));
    }
    view->grab();
    EXPECT_EQ(view->GetGrid().Listed(), 3);
    EXPECT_EQ(view->GetGrid().Pages(), pages);

    factory->PaneContentsChanged.Emit(0);
    EXPECT_EQ(view->GetGrid().Listed(), 63);
    EXPECT_GT(view->GetGrid().Pages(), pages);
    // A resize lays the grid out for the new size before it is painted.
    const int rows = view->GetGrid().Rows();
    view->resize(400, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->GetGrid().Rows() > rows; }));
}

}  // namespace

// Host names with characters the program maps (":" "?", a byte that is not
// UTF-8) are drawn readably in one cell each: two names that differ only
// in a mapped character look different, and the characters after it are
// drawn exactly as in a plain name, in the same cells.
TEST_F(CFilerViewPaintTest, MappedCharactersOfNamesAreReadableInOneCellEach)
{
    for (const char* name : {"x:y.txt", "x?y.txt", "x;y.txt", "weird\xFFname", "weird_name", "zzz"})
        m_tree.Add(name, "same");
    InstallFolder();
    MakeView(900, 260);
    Deactivate();
    ZQFileOperator& list = List();
    view->MoveCursor(list.GetCursor(), list.GetListedCount() - 1);
    view->Redraw();
    const QImage image = view->grab().toImage();
    ASSERT_TRUE(image.save("filer_view_mapped_names.png"));

    const ZQViewGrid& grid = view->GetGrid();
    const int cell = grid.CharWidth();
    const QColor back = ToQColor(view->GetColors().back);
    const auto row = [&](const std::string& host) {
        const std::string name = plat::NameFromHost(host);
        for (int index = grid.First(); index <= grid.DrawLimit(); ++index)
            if (list.ItemAt(index)->GetNameText() == name && index != list.GetCursor())
                return grid.ItemRect(index);
        ADD_FAILURE() << "no row for " << host;
        return QRect();
    };
    // Cells counted from the line's start; the name starts in the third.
    const auto cells = [&](const QRect& line, int first, int count) {
        return image.copy(line.left() + (2 + first) * cell, line.top(), count * cell, line.height());
    };
    const QRect colon = row("x:y.txt");
    const QRect question = row("x?y.txt");
    const QRect plain = row("x;y.txt");
    EXPECT_NE(cells(colon, 1, 1), cells(question, 1, 1)) << "one box for every mapped character";
    EXPECT_NE(InkSpan(image, QRect(colon.left() + 3 * cell, colon.top(), cell, colon.height()), back).first, -1);
    EXPECT_EQ(cells(colon, 2, 5), cells(plain, 2, 5));
    EXPECT_EQ(cells(question, 2, 5), cells(plain, 2, 5));

    // A stray byte shows a visible mark in its own cell.
    const QRect stray = row("weird\xFFname");
    const QRect underscore = row("weird_name");
    EXPECT_NE(InkSpan(image, QRect(stray.left() + 7 * cell, stray.top(), cell, stray.height()), back).first, -1);
    EXPECT_EQ(cells(stray, 0, 5), cells(underscore, 0, 5));
    EXPECT_EQ(cells(stray, 6, 4), cells(underscore, 6, 4));
}
