/*
 * Tests the dialog that turns the marked items of a pane's file list into text for the clipboard:
 * names alone, or information columns, optionally as CSV. BuildText is called directly on a
 * ZQFileOperator shown through ZQPaneListFixture; other tests run the dialog modally to check the
 * preview, which controls are enabled, the clipboard, the saved profile settings and the end when
 * the pane moves to another list. SetUp adds two files with fixed times and marks both, and
 * TwoLines builds expectations in whatever order the list holds them.
 */
#include "ui/dialogs/CFileInfoToClipBoardDlg.h"

#include "common/ZQFileTime.h"
#include "common/ZQWinConstants.h"
#include "filelist/render/ZQRender.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/dialogs/ZQPaneListFixture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace {

// Control ids of the dialog's radio buttons, checks and preview text, used with Click,
// IsDlgButtonChecked and GetDlgItemText.
constexpr int kNamesOnly = 1604;
constexpr int kWithInfo = 1605;
constexpr int kLongName = 1251;
constexpr int kFullPath = 1600;
constexpr int kCsv = 1608;
constexpr int kChooseColumns = 1607;
constexpr int kText = 1569;

class CFileInfoToClipBoardDlgTest : public ZQPaneListFixture {
protected:
    void SetUp() override
    {
        ZQPaneListFixture::SetUp();
        tree.Add("apple.txt", "12345");
        tree.Add("banana.txt", std::string(1234, 'b'));
        ZQFileTime time;
        // One local time is used for all three file times, so date columns can be compared as
        // literal text.
        time.SetLocal(2024, 3, 5, 9, 7, 3);
        ASSERT_TRUE(SetFileTimes(tree.Host("apple.txt"), &time, &time, &time));
        ASSERT_TRUE(SetFileTimes(tree.Host("banana.txt"), &time, &time, &time));
        list = Show("T:\\");
        ASSERT_NE(list, nullptr);
        // Marking both files makes them the targets of every test that uses `list`.
        list->ToggleMarkIndex(IndexOf(*list, "apple.txt"));
        list->ToggleMarkIndex(IndexOf(*list, "banana.txt"));
    }

    /// The marked items in list order, as a text in the same form.
    std::string TwoLines(const std::string& apple, const std::string& banana) const
    {
        // The list's own sort decides which file comes first, so the order is read from
        // IndexOfName.
        const bool appleFirst = list->IndexOfName("apple.txt") < list->IndexOfName("banana.txt");
        return appleFirst ? apple + "\r\n" + banana + "\r\n" : banana + "\r\n" + apple + "\r\n";
    }

    ZQFileOperator* list = nullptr;
};

TEST(CFileInfoToClipBoardDlgQuote, CsvFieldsDoubleTheirQuotes)
{
    struct Row {
        const char* value;
        const char* quoted;
    };
    // Each field is wrapped in quotes with inner quotes doubled: a"b becomes "a""b" and an empty
    // value becomes "".
    const Row rows[] = {{"a.txt", "\"a.txt\""}, {"", "\"\""}, {"a\"b", "\"a\"\"b\""}, {"\"\"", "\"\"\"\"\"\""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(CFileInfoToClipBoardDlg::QuoteField(row.value), row.quoted);
    }
}

TEST_F(CFileInfoToClipBoardDlgTest, BuildsNamesOrInformationForTheTargets)
{
    // The long-name flag alone as the column set.
    const int csvSizeOnly = ZQRender::kLongName;
    struct Row {
        const char* what;
        int addDirectory;
        int mode;
        int longNames;
        int fullPath;
        int csv;
        int fileInfo;
        int fileSize;
        std::string expected;
    };
    // In mode 0 the fileInfo value does not affect the text; in CSV rows FileSize 1 adds a size
    // column and 2 leaves it out, and kWriteClock adds the time of day to the write time only.
    const Row rows[] = {
        {"names", 1, 0, 1, 0, 0, 13, 1, "T:\\\r\n" + TwoLines("apple.txt", "banana.txt")},
        {"names without the folder line", 0, 0, 1, 0, 0, 13, 1, TwoLines("apple.txt", "banana.txt")},
        {"full paths", 0, 0, 1, 1, 0, 13, 1, TwoLines("T:\\apple.txt", "T:\\banana.txt")},
        {"8.3 names are the names here", 0, 0, 0, 1, 0, 13, 1, TwoLines("T:\\apple.txt", "T:\\banana.txt")},
        {"csv of the short names only", 1, 1, 1, 0, 1, ZQRender::kShortName, 2,
         "T:\\\r\n\"短い名前\"\r\n" + TwoLines("\"apple.txt\"", "\"banana.txt\"")},
        {"csv with the size", 0, 1, 1, 0, 1, csvSizeOnly, 1,
         "\"長い名前\",\"サイズ\"\r\n" + TwoLines("\"apple.txt\",5", "\"banana.txt\",1234")},
        {"csv without a size column", 0, 1, 1, 0, 1, csvSizeOnly, 2,
         "\"長い名前\"\r\n" + TwoLines("\"apple.txt\"", "\"banana.txt\"")},
        {"csv times, one with its time of day", 0, 1, 1, 0, 1,
         ZQRender::kCreationTime | ZQRender::kWriteTime | ZQRender::kWriteClock, 2,
         "\"作成時刻\",\"修正時刻\"\r\n" +
             TwoLines("\"2024/03/05\",\"2024/03/05 09:07:03\"", "\"2024/03/05\",\"2024/03/05 09:07:03\"")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CFileInfoToClipBoardDlg dialog;
        dialog.addDirectory = row.addDirectory;
        dialog.mode = row.mode;
        dialog.longNames = row.longNames;
        dialog.fullPath = row.fullPath;
        dialog.csv = row.csv;
        dialog.columns.FileInfo = row.fileInfo;
        dialog.columns.FileSize = row.fileSize;
        // BuildText works on the given list without the dialog being shown.
        EXPECT_EQ(dialog.BuildText(*list), row.expected);
    }
}

TEST_F(CFileInfoToClipBoardDlgTest, TheViewsLinesLoseOnlyTheirMarkColumn)
{
    CFileInfoToClipBoardDlg dialog;
    dialog.addDirectory = 0;
    dialog.mode = 1;
    // Mode 1 without CSV uses the view's rendered lines; the first must start with a name and hold
    // no mark glyph.
    const std::string text = dialog.BuildText(*list);
    const std::size_t end = text.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string first = text.substr(0, end);
    const bool appleFirst = list->IndexOfName("apple.txt") < list->IndexOfName("banana.txt");
    EXPECT_EQ(first.rfind(appleFirst ? "apple" : "banana", 0), 0u) << first;
    EXPECT_EQ(first.find("★"), std::string::npos);
}

TEST_F(CFileInfoToClipBoardDlgTest, WithoutTargetsOnlyTheFolderAndTheHeaderRemain)
{
    ZQFileOperator* sub = Show("T:\\sub");
    ASSERT_NE(sub, nullptr);
    // T:\sub holds only its parent entry; with the cursor on it and nothing marked there are no
    // targets.
    ASSERT_TRUE(sub->ItemAt(0)->IsParentDir());
    sub->SetCursor(0);
    CFileInfoToClipBoardDlg dialog;
    dialog.mode = 1;
    dialog.csv = 1;
    dialog.columns.FileInfo = ZQRender::kLongName;
    dialog.columns.FileSize = 2;
    // The folder line has no trailing backslash below the root, unlike "T:\" above.
    EXPECT_EQ(dialog.BuildText(*sub), "T:\\sub\r\n\"長い名前\"\r\n");
}

TEST_F(CFileInfoToClipBoardDlgTest, CopyAllPutsTheTextOnTheClipboardAndKeepsTheChoices)
{
    // Seeding the clipboard shows that OK replaces its text.
    QGuiApplication::clipboard()->setText("before");
    CFileInfoToClipBoardDlg dialog;
    dialog.list = list;
    dialog.pane = 0;
    WhenShown(dialog, [&] {
        // The defaults: names only, with the folder line.
        EXPECT_TRUE(dialog.IsDlgButtonChecked(kNamesOnly));
        // Names only enables the long-name choice and disables CSV and the column chooser; With
        // info reverses both.
        EXPECT_TRUE(dialog.GetDlgItem(kLongName)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(kCsv)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(kChooseColumns)->isEnabled());
        EXPECT_EQ(dialog.GetDlgItemText(kText), "T:\\\r\n" + TwoLines("apple.txt", "banana.txt"));
        Click(dialog, kFullPath);
        EXPECT_EQ(dialog.GetDlgItemText(kText), "T:\\\r\n" + TwoLines("T:\\apple.txt", "T:\\banana.txt"));
        Click(dialog, kWithInfo);
        EXPECT_FALSE(dialog.GetDlgItem(kLongName)->isEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(kCsv)->isEnabled());
        // Switching back to names only before OK makes the copied text names with full paths.
        Click(dialog, kNamesOnly);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string expected = "T:\\\n" + TwoLines("T:\\apple.txt", "T:\\banana.txt");
    // The clipboard text has each CR LF turned into LF, so the loop erases the CR of every pair.
    std::string unix = expected;
    for (std::size_t at; (at = unix.find("\r\n")) != std::string::npos;)
        unix.erase(at, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), unix);
    // The choices are saved on OK: FullPath as 1 and FileInfo as its default 13.
    EXPECT_EQ(plat::GetProfileInt(CFileInfoToClipBoardDlg::kSection, "FullPath", 0), 1u);
    EXPECT_EQ(plat::GetProfileInt(CFileInfoToClipBoardDlg::kSection, "FileInfo", 0), 13u);

    CFileInfoToClipBoardDlg again;
    // A fresh dialog reads the saved choices back through LoadSettings.
    again.LoadSettings();
    EXPECT_EQ(again.fullPath, 1);
}

TEST_F(CFileInfoToClipBoardDlgTest, MappedCharactersReadInThePreviewAndAreCopiedAsListed)
{
    // The folder and file names hold characters that plat::NameFromHost maps, so the list shows
    // the mapped names.
    tree.Add("a:b?/x*y.txt", "1");
    const std::string folder = "T:\\" + plat::NameFromHost("a:b?") + "\\";
    list = Show(folder);
    ASSERT_NE(list, nullptr);
    list->ToggleMarkIndex(IndexOf(*list, plat::NameFromHost("x*y.txt")));
    CFileInfoToClipBoardDlg dialog;
    dialog.list = list;
    dialog.pane = 0;
    WhenShown(dialog, [&] {
        // The preview shows the characters as they are on the host, while `text` keeps the names
        // as the list has them.
        EXPECT_EQ(dialog.GetDlgItemText(kText), "T:\\a:b?\\\r\nx*y.txt\r\n");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.text, folder + "\r\n" + plat::NameFromHost("x*y.txt") + "\r\n");
}

TEST_F(CFileInfoToClipBoardDlgTest, EndsAsCancelledWithoutWritingWhenThePaneShowsAnotherList)
{
    QGuiApplication::clipboard()->setText("before");
    CFileInfoToClipBoardDlg dialog;
    dialog.list = list;
    dialog.pane = 0;
    WhenShown(dialog, [&] {
        // Once the pane shows another list, the dialog ends as IDCANCEL without touching the
        // clipboard or the profile.
        ASSERT_NE(Show("T:\\sub"), nullptr);
        Click(dialog, kFullPath);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
    // Getting the default 7 back shows FullPath was never written.
    EXPECT_EQ(plat::GetProfileInt(CFileInfoToClipBoardDlg::kSection, "FullPath", 7), 7u);
}

}  // namespace
