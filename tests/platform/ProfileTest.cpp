/*
 * Tests the profile calls, which keep integer, text and binary entries in sections below an
 * application key, and checks the text of the user's store file afterward. Each test runs in its
 * own private home, so the store file starts absent. Section and entry names match without regard
 * to case. Reads give the caller's default for anything that cannot be read and create nothing.
 * Writes the store cannot represent fail and leave nothing behind.
 */
#include "platform/Profile.h"

#include "platform/Registry.h"
#include "platform/detail/RegStore.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Path of the store file the profile calls end up writing, so tests can check its text.
std::string StorePath()
{
    return detail::RegStore::UserFilePath();
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileTest : public ::testing::Test {
protected:
    // Puts the default application key back, so a test that switches keys leaves the next test
    // with the key paths the expected file text names.
    ~ProfileTest() override { SetProfileAppKey("Software\\vmr\\zqy"); }

    // Gives each test its own home, so the store file does not exist when the test starts, which
    // ReadingCreatesNothing relies on.
    ZQPrivateHome m_home;
};

TEST_F(ProfileTest, NumbersTextsAndBytesRoundTripInNestedSections)
{
    ASSERT_TRUE(WriteProfileInt("Options", "CursorLoop", 1));
    ASSERT_TRUE(WriteProfileInt("Options", "Minus", -5));
    ASSERT_TRUE(WriteProfileString("Options\\Screen", "DirDescLong", "<  ﾃﾞｨﾚｸﾄﾘ  >"));
    ASSERT_TRUE(WriteProfileString("", "ExePath", "C:\\Program Files\\zqy"));
    // The bytes include a NUL and a high byte, so binary data must survive exactly, not as C text.
    ASSERT_TRUE(WriteProfileBinary("Window", "Placement", std::string("\x00\x01\xfe", 3)));

    // Names are read back in another case than they were written in; the stored 1 wins over the
    // default 7.
    EXPECT_EQ(GetProfileInt("OPTIONS", "cursorloop", 7), 1u);
    // GetProfileInt gives an unsigned number; -5 comes back through its 32-bit pattern, which the
    // file shows as dword:fffffffb.
    EXPECT_EQ(static_cast<int>(GetProfileInt("options", "MINUS", 0)), -5);
    EXPECT_EQ(GetProfileString("options\\screen", "dirdesclong", "x"), "<  ﾃﾞｨﾚｸﾄﾘ  >");
    // An empty section names the application key itself, so ExePath sits directly under it.
    EXPECT_EQ(GetProfileString("", "EXEPATH"), "C:\\Program Files\\zqy");
    std::string bytes;
    ASSERT_TRUE(GetProfileBinary("window", "placement", &bytes));
    EXPECT_EQ(bytes, std::string("\x00\x01\xfe", 3));

    // Each expected snippet is a run of whole lines: a section header holding the full key path
    // under HKEY_CURRENT_USER, in the case it was written with, followed by its entries.
    const std::string text = ReadText(StorePath());
    for (const char* line : {"[HKEY_CURRENT_USER\\Software\\vmr\\zqy]\n\"ExePath\"=\"C:\\\\Program Files\\\\zqy\"\n",
                             "[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options]\n\"CursorLoop\"=dword:00000001\n"
                             "\"Minus\"=dword:fffffffb\n",
                             "[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options\\Screen]\n",
                             "\"Placement\"=hex:00,01,fe\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    }
}

TEST_F(ProfileTest, WhatCannotBeReadGivesTheDefault)
{
    ASSERT_TRUE(WriteProfileString("Options", "Text", "12"));
    ASSERT_TRUE(WriteProfileInt("Options", "Number", 12));
    HKEY key = nullptr;
    // The registry call is used because it can give a REG_DWORD only two bytes, which
    // GetProfileInt must refuse rather than widen.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\vmr\\zqy\\Options", &key), static_cast<LONG>(ERROR_SUCCESS));
    ASSERT_EQ(RegSetValueEx(key, "ShortNumber", REG_DWORD, "\x01\x02"), static_cast<LONG>(ERROR_SUCCESS));
    RegCloseKey(key);

    struct Row {
        const char* label;
        const char* section;
        const char* entry;
    };
    // Each row must give the default -1: a missing section or entry, a number stored as text, a
    // number of the wrong length, and section paths with an empty name or a leading backslash.
    const Row rows[] = {
        {"missing section", "Nowhere", "Number"},   {"missing entry", "Options", "Nothing"},
        {"number stored as text", "Options", "Text"}, {"number of two bytes", "Options", "ShortNumber"},
        {"empty name in the section", "Options\\\\x", "Number"}, {"leading backslash", "\\Options", "Number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(static_cast<int>(GetProfileInt(row.section, row.entry, -1)), -1);
    }
    // Types never convert, in either direction: an entry stored as a number, read as text, gives
    // the default.
    EXPECT_EQ(GetProfileString("Options", "Number", "default"), "default") << "text stored as a number";
    std::string bytes = "untouched";
    // Binary reads of a text entry or a missing entry fail and leave the output string as it was.
    EXPECT_FALSE(GetProfileBinary("Options", "Text", &bytes));
    EXPECT_FALSE(GetProfileBinary("Options", "Nothing", &bytes));
    EXPECT_EQ(bytes, "untouched");
}

TEST_F(ProfileTest, ReadingCreatesNothing)
{
    EXPECT_EQ(GetProfileInt("Options", "Forbid2ndInst", 1), 1u);
    EXPECT_EQ(GetProfileString("Extension\\txt", "Viewer", "none"), "none");
    // Reading missing entries must not even create the store file.
    EXPECT_FALSE(fs::exists(StorePath()));

    ASSERT_TRUE(WriteProfileInt("Options", "A", 1));
    // Once the file exists, a read through a missing section still must not create that section's
    // key.
    EXPECT_EQ(GetProfileString("Extension\\txt", "Viewer", "none"), "none");
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\vmr\\zqy\\Extension", &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProfileTest, DeletingEntriesAndSections)
{
    ASSERT_TRUE(WriteProfileString("Options", "Editor", "edit"));
    ASSERT_TRUE(WriteProfileInt("Options\\Screen", "SplitHorizon", 1));
    ASSERT_TRUE(WriteProfileInt("Keep", "Value", 3));

    EXPECT_TRUE(DeleteProfileEntry("OPTIONS", "EDITOR"));
    // Deleting the same entry twice gives false the second time, and so does deleting from a
    // missing section.
    EXPECT_FALSE(DeleteProfileEntry("Options", "Editor"));
    EXPECT_FALSE(DeleteProfileEntry("Missing", "Editor"));
    EXPECT_EQ(GetProfileString("Options", "Editor", "gone"), "gone");

    // Deleting a section takes its subsections with it, as the next read shows.
    EXPECT_TRUE(DeleteProfileSection("options"));
    EXPECT_EQ(GetProfileInt("Options\\Screen", "SplitHorizon", 0), 0u) << "the subsection went with it";
    EXPECT_FALSE(DeleteProfileSection("Options"));
    // The empty section would be the application key itself, which is refused, so Keep is still
    // there.
    EXPECT_FALSE(DeleteProfileSection("")) << "the application key stays";
    EXPECT_EQ(GetProfileInt("Keep", "Value", 0), 3u);
}

TEST_F(ProfileTest, WritesTheStoreCannotHoldFailAndChangeNothing)
{
    struct Row {
        const char* label;
        const char* section;
        std::string entry;
    };
    // Each row is something the text store cannot hold: an empty name inside a section path, a
    // line break in a section or entry name, or a NUL in an entry name.
    const Row rows[] = {
        {"empty name in the section", "A\\\\B", "x"},
        {"line break in the section", "A\nB", "x"},
        {"line break in the entry", "A", "x\ny"},
        {"NUL in the entry", "A", std::string("x\0y", 3)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_FALSE(WriteProfileInt(row.section, row.entry, 1));
        EXPECT_FALSE(WriteProfileString(row.section, row.entry, "1"));
        EXPECT_FALSE(WriteProfileBinary(row.section, row.entry, "1"));
    }
    // None of the failed writes may have created section A.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\vmr\\zqy\\A", &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProfileTest, TheSearchProgramKeepsItsOwnKey)
{
    ASSERT_TRUE(WriteProfileString("Options", "Shared", "file manager"));
    // Switching the key points every profile call at another subtree, so the same section and
    // entry now read as unset.
    SetProfileAppKey("Software\\vmr\\vexfind");
    EXPECT_EQ(GetProfileAppKey(), "Software\\vmr\\vexfind");
    EXPECT_EQ(GetProfileString("Options", "Shared", "unset"), "unset");
    ASSERT_TRUE(WriteProfileString("Options", "Shared", "search"));
    SetProfileAppKey("Software\\vmr\\zqy");
    // Back on the default key, the first program's value is untouched by the write made under the
    // other key.
    EXPECT_EQ(GetProfileString("Options", "Shared"), "file manager");
    const std::string text = ReadText(StorePath());
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\vmr\\vexfind\\Options]\n\"Shared\"=\"search\"\n"),
              std::string::npos)
        << text;
}

TEST_F(ProfileTest, ReadsWhatAnotherProgramWroteByHand)
{
    fs::create_directories(fs::path(StorePath()).parent_path());
    // Written with CRLF line ends and the key path in upper case, as another program could write
    // it.
    std::ofstream(StorePath(), std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                                    "[HKEY_CURRENT_USER\\SOFTWARE\\VMR\\ZQY\\Options]\r\n"
                                                    "\"Editor\"=\"C:\\\\bin\\\\ed.exe\"\r\n"
                                                    "\"VFolder\"=dword:0000003F\r\n";
    EXPECT_EQ(GetProfileString("Options", "Editor"), "C:\\bin\\ed.exe");
    EXPECT_EQ(GetProfileInt("Options", "VFolder", 31), 63u);

    // Saving keeps the case the keys were written with.
    ASSERT_TRUE(WriteProfileInt("Options", "SafeDel", 1));
    // The header keeps the upper-case path from the file while the saved file uses LF line ends.
    EXPECT_NE(ReadText(StorePath()).find("[HKEY_CURRENT_USER\\SOFTWARE\\VMR\\ZQY\\Options]\n"), std::string::npos);
}

}  // namespace
