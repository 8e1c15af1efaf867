/*
 * Checks the response files written from a file list and from a plain list of names. Each marked
 * item, or the cursor item when nothing is marked, becomes one CRLF line in a temporary file whose
 * name starts with "ZQR". Names that cannot be written as a line go to the command slot's report
 * instead. The fixture fills a folder held only in memory, and the helpers count or remove the
 * temporary files so that each test leaves the temporary folder as it found it.
 */
#include "filelist/ZQResponseFile.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQNTFS_Files.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/ShellFolders.h"
#include "platform/LastError.h"
#include "tests/filelist/ZQFakeCommandSlot.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr plat::DWORD kDir = plat::FILE_ATTRIBUTE_DIRECTORY;

/// The list files in the program's temporary folder.
int ListFilesLeft()
{
    int count = 0;
    plat::WIN32_FIND_DATA data;
    plat::HANDLE find = plat::FindFirstFile(plat::GetTempPath() + "ZQR*", &data);
    // When no "ZQR" file matches there is no handle to close, so the count is simply 0.
    if (find == plat::INVALID_HANDLE_VALUE)
        return 0;
    do {
        ++count;
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    return count;
}

std::string ReadAndDelete(const std::string& path)
{
    std::string contents;
    // The path is streamed into the failure message so a failed read shows which file it was.
    EXPECT_TRUE(plat::ReadFileContents(path, &contents)) << path;
    plat::DeleteFile(path);
    return contents;
}

// A folder "T:\src" listed without a disk, its targets marked, held by a slot.
class ZQResponseFileTest : public ::testing::Test {
protected:
    void Fill(const std::vector<std::pair<std::string, plat::DWORD>>& items)
    {
        folder.SetPath("T:\\src");
        folder.SetRealPath("T:\\src");
        // The ".." entry is added but not marked, so it never reaches the response file.
        AddTestItem(folder, "..", kDir);
        for (const auto& [name, attributes] : items)
            folder.MarkItem(AddTestItem(folder, name, attributes));
        // Reports written during the test go to `slot`, where the tests read them back.
        folder.SetCommandThread(nullptr, &slot);
    }

    ZQScriptedUiService ui;
    ZQFakeCommandSlot slot;
    ZQNTFS_Files folder;
};

TEST_F(ZQResponseFileTest, OneLinePerTargetWithFoldersAsWildcardsAndSeparatorsTurned)
{
    Fill({{"a.txt", 0}, {"sub", kDir}, {"two words.txt", 0}, {" lead", 0}, {"trail ", 0}, {"x&y", 0}});
    struct Row {
        char separator;
        std::string expected;
    };
    // Folders end in "*.*" after the chosen separator. A name that has a space anywhere, including
    // a leading or trailing one, or an "&", is quoted.
    const Row rows[] = {
        {'\\', "a.txt\r\nsub\\*.*\r\n\"two words.txt\"\r\n\" lead\"\r\n\"trail \"\r\n\"x&y\"\r\n"},
        {'/', "a.txt\r\nsub/*.*\r\n\"two words.txt\"\r\n\" lead\"\r\n\"trail \"\r\n\"x&y\"\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.separator);
        const std::string path = WriteResponseFile(folder, row.separator);
        ASSERT_FALSE(path.empty());
        // rfind with position 0 checks only for a "ZQR" prefix on the file name.
        EXPECT_NE(ZQPath(path).GetFileName().rfind("ZQR", 0), std::string::npos) << path;
        EXPECT_EQ(ReadAndDelete(path), row.expected);
    }
    // A list that was written in full leaves the report empty.
    EXPECT_EQ(slot.report.GetText(), "");
}

TEST_F(ZQResponseFileTest, CursorItemAloneWithoutMarks)
{
    folder.SetPath("T:\\src");
    folder.SetRealPath("T:\\src");
    AddTestItem(folder, "..", kDir);
    AddTestItem(folder, "a.txt");
    AddTestItem(folder, "b.txt");
    folder.SetCursor(folder.IndexOfName("b.txt"));
    // With no marks, only the cursor item "b.txt" is written, not "a.txt".
    EXPECT_EQ(ReadAndDelete(WriteResponseFile(folder, '\\')), "b.txt\r\n");
}

TEST_F(ZQResponseFileTest, NamesThatCannotBeALineStopTheListWithAReportLineEach)
{
    Fill({{"good.txt", 0}, {"a\"b.txt", 0}, {"line\nbreak", 0}, {"car\rriage", 0}});
    // "good.txt" is valid, yet nothing is written: a single bad name stops the whole list.
    EXPECT_EQ(WriteResponseFile(folder, '\\'), "");
    EXPECT_EQ(slot.report.GetText(),
              "a\"b.txt ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n"
              "line\nbreak ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n"
              "car\rriage ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n");
    // A name that is refused is only reported and shows no message box.
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ZQResponseFileTest, AFileThatCannotBeWrittenIsSaidGivesNoPathAndGoes)
{
    Fill({{"a.txt", 0}});
    const int before = ListFilesLeft();
    // The fault is limited to paths matching "ZQR", so only the response file's write fails.
    plat::InjectFault("ReplaceFileContents", plat::ERROR_DISK_FULL, "ZQR");
    EXPECT_EQ(WriteResponseFile(folder, '\\'), "");
    plat::ClearFaults();
    // The same count before and after shows that the failed write left no partial file.
    EXPECT_EQ(ListFilesLeft(), before);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "テンポラリファイルを作成できません");
    EXPECT_EQ(ui.Boxes()[0].caption, "zq/y");
    EXPECT_EQ(ui.Boxes()[0].type, static_cast<unsigned>(MB_ICONERROR));
}

TEST(ZQNameListFileTest, NamesAsTheyAreFoldersWithWildcards)
{
    ZQScriptedUiService ui;
    const std::string path = WriteNameListFile({"a.txt", "sub\\deep\\b c.txt", "dir\\"});
    ASSERT_FALSE(path.empty());
    // Names are written as given and are not quoted, so "b c.txt" stays bare. Only a trailing
    // separator turns into a "*.*" wildcard.
    EXPECT_EQ(ReadAndDelete(path), "a.txt\r\nsub\\deep\\b c.txt\r\ndir\\*.*\r\n");
    // An empty list of names gives no file.
    EXPECT_EQ(WriteNameListFile({}), "");

    ZQCommandReport report;
    EXPECT_EQ(WriteNameListFile({"a.txt", "b\nc"}, &report), "");
    EXPECT_EQ(report.GetText(), "b\nc ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n");
}

}  // namespace
