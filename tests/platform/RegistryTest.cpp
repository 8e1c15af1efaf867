/*
 * Tests the registry emulation: the Reg* calls on handles, the text file that holds the user's
 * keys, and the ParseRegFile and FormatRegFile pair behind it. Most tests make keys through the
 * calls and then read the file back as text, or through a second RegStore that reads the file
 * afresh as another process would. The parser rows run with no store at all. Other tests damage,
 * cut, lock, link or replace the store file, then check what RegCheckStore sets aside under .bak
 * names and what later calls return. Each fixture test runs in its own private home, so the store
 * starts absent.
 */
#include "platform/Registry.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "platform/detail/RegFile.h"
#include "platform/detail/RegStore.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace plat;
using detail::RegKey;
using detail::RegStore;

namespace {

// The success code as a LONG, so results of the calls compare with it without a cast.
const LONG kOk = ERROR_SUCCESS;

// Whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Rewrites a file in place, as an editor that keeps the inode does.
void WriteInPlace(const std::string& path, const std::string& text)
{
    // The folder is made first, so a test can write the store before any call has created it.
    fs::create_directories(fs::path(path).parent_path());
    // Opening with trunc writes into the existing file rather than replacing it, so its inode
    // stays the same.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string StorePath()
{
    return RegStore::UserFilePath();
}

// Splits a backslash path into key names; a path the splitter rejects is recorded as a test
// failure, not thrown.
std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> names;
    EXPECT_TRUE(detail::SplitKeyPath(path, &names)) << path;
    return names;
}

/// A key created (or opened) for one test, closed at the end.
class Key {
public:
    // Creates the key, or opens it if present, and keeps the disposition that says which happened;
    // a failure is recorded as a test failure.
    explicit Key(const std::string& path, HKEY parent = HKEY_CURRENT_USER)
    {
        EXPECT_EQ(RegCreateKeyEx(parent, path, &m_key, &m_disposition), kOk) << path;
    }
    ~Key() { RegCloseKey(m_key); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY Get() const { return m_key; }
    DWORD Disposition() const { return m_disposition; }

private:
    HKEY m_key = nullptr;
    DWORD m_disposition = 0;
};

// Subkey names in index order, asking for index 0, 1, 2 and so on until RegEnumKeyEx gives
// anything other than success.
std::vector<std::string> SubkeyNames(HKEY key)
{
    std::vector<std::string> names;
    std::string name;
    for (DWORD i = 0; RegEnumKeyEx(key, i, &name) == kOk; ++i)
        names.push_back(name);
    return names;
}

class RegistryTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
};

struct TypedRow {
    const char* label;
    std::string name;
    DWORD type;
    // The raw bytes handed to RegSetValueEx and expected back, so a DWORD is its four bytes, low
    // byte first.
    std::string data;
    const char* line;  // the line the file holds for it; null: not checked
};

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheFileKeepingTheirNames)
{
    // Text holding line breaks or a NUL and expandable text are written as hex(type) byte lists
    // rather than quoted text, and a DWORD of only two bytes as hex(4) rather than dword.
    const TypedRow rows[] = {
        {"text", "Foo", REG_SZ, "text", "\"Foo\"=\"text\""},
        {"empty text", "Empty", REG_SZ, "", "\"Empty\"=\"\""},
        {"number", "Count", REG_DWORD, RegDwordBytes(10), "\"Count\"=dword:0000000a"},
        {"all bits", "Big", REG_DWORD, RegDwordBytes(0xFFFFFFFF), "\"Big\"=dword:ffffffff"},
        {"bytes", "Bin", REG_BINARY, "\x01\x02\xff", "\"Bin\"=hex:01,02,ff"},
        {"no bytes", "None", REG_BINARY, "", "\"None\"=hex:"},
        {"escapes", "Path", REG_SZ, "C:\\dir\\\"q\"", "\"Path\"=\"C:\\\\dir\\\\\\\"q\\\"\""},
        {"trailing backslash", "Root", REG_SZ, "C:\\", "\"Root\"=\"C:\\\\\""},
        {"escapes in the name", "Odd\"Name\\", REG_SZ, "x", "\"Odd\\\"Name\\\\\"=\"x\""},
        {"line breaks", "Lines", REG_SZ, "a\nb\r\n", "\"Lines\"=hex(1):61,0a,62,0d,0a"},
        {"NUL inside", "Nul", REG_SZ, std::string("a\0b", 3), "\"Nul\"=hex(1):61,00,62"},
        {"Japanese", "日本", REG_SZ, "<  ﾃﾞｨﾚｸﾄﾘ  >", "\"日本\"=\"<  ﾃﾞｨﾚｸﾄﾘ  >\""},
        {"blanks kept", " pad ", REG_SZ, " x ", "\" pad \"=\" x \""},
        {"expandable", "Exp", REG_EXPAND_SZ, "%HOME%", "\"Exp\"=hex(2):25,48,4f,4d,45,25"},
        {"several texts", "Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5), nullptr},
        {"64 bits", "Q", REG_QWORD, std::string("\x01\x00\x00\x00\x00\x00\x00\x80", 8), nullptr},
        {"short number", "Short", REG_DWORD, "\x01\x02", "\"Short\"=hex(4):01,02"},
        {"default value", "", REG_SZ, "default", "@=\"default\""},
    };
    {
        // The key is opened in its own block so it is closed before the file is read back.
        Key options("Software\\vmr\\zqy\\Options");
        for (const auto& row : rows)
            ASSERT_EQ(RegSetValueEx(options.Get(), row.name, row.type, row.data), kOk) << row.label;
    }

    const std::string text = ReadText(StorePath());
    // rfind from position 0 only matches at the very start, so the header must be the file's first
    // line.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options]\n"), std::string::npos) << text;

    // A second store stands for another process reading the file afresh.
    RegStore other(&RegStore::UserFilePath);
    std::vector<detail::RegValue> values;
    std::vector<detail::RegValue> found;
    // The path is given in upper case and each value name is passed through FoldAscii before
    // FindValue, so both lookups ignore case.
    ASSERT_EQ(other.Read([&](const RegKey& root) -> LONG {
        const RegKey* options = root.FindPath(Split("SOFTWARE\\VMR\\ZQY\\OPTIONS"));
        if (!options)
            return ERROR_FILE_NOT_FOUND;
        values = options->Values();
        for (const auto& row : rows) {
            const auto* value = options->FindValue(detail::FoldAscii(row.name));
            // A missing value becomes a placeholder whose name fails the checks below, instead of
            // stopping the loop.
            found.push_back(value ? *value : detail::RegValue{"(missing)", 0, {}});
        }
        return kOk;
    }), kOk);
    // One value per row, so no two names collide once case is ignored.
    ASSERT_EQ(values.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.label);
        if (row.line) {
            // The expected line is padded with line breaks on both sides so it can only match a
            // whole line.
            EXPECT_NE(text.find(std::string("\n") + row.line + "\n"), std::string::npos) << text;
        }
        EXPECT_EQ(found[i].name, row.name);
        EXPECT_EQ(found[i].type, row.type);
        EXPECT_EQ(found[i].data, row.data);
        // Values keeps the order of the calls, so index i matches row i.
        EXPECT_EQ(values[i].name, row.name) << "values keep the order they were set in";
    }
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheCaseTheyWereFirstWrittenWith)
{
    Key first("Software\\Test\\MixedCase");
    // The second path differs only in case, so it opens the key the first call made.
    EXPECT_EQ(first.Disposition(), REG_CREATED_NEW_KEY);
    Key second("SOFTWARE\\TEST\\MIXEDCASE");
    EXPECT_EQ(second.Disposition(), REG_OPENED_EXISTING_KEY);

    ASSERT_EQ(RegSetValueEx(first.Get(), "Foo", REG_DWORD, RegDwordBytes(1)), kOk);
    // Setting FOO through the second handle replaces Foo: one value that keeps the first name's
    // case and takes the second value.
    ASSERT_EQ(RegSetValueEx(second.Get(), "FOO", REG_DWORD, RegDwordBytes(2)), kOk);

    std::string name, data;
    DWORD type = 0;
    ASSERT_EQ(RegEnumValue(first.Get(), 0, &name, &type, &data), kOk);
    EXPECT_EQ(name, "Foo");
    EXPECT_EQ(RegDwordFromBytes(data), 2u);
    // Index 1 gives no more items, so there is a single value.
    EXPECT_EQ(RegEnumValue(first.Get(), 1, &name, &type, &data), static_cast<LONG>(ERROR_NO_MORE_ITEMS));
    ASSERT_EQ(RegQueryValueEx(second.Get(), "foo", &type, &data), kOk);
    EXPECT_EQ(type, REG_DWORD);

    Key parent("software\\test");
    // The parent is opened in lower case, yet the child is listed with the case it was created
    // with.
    EXPECT_EQ(SubkeyNames(parent.Get()), std::vector<std::string>{"MixedCase"});
    const std::string text = ReadText(StorePath());
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Test\\MixedCase]\n\"Foo\"=dword:00000002\n"),
              std::string::npos)
        << text;

    // A delete through the other handle, in yet another case, removes the value both handles see.
    EXPECT_EQ(RegDeleteValue(second.Get(), "fOO"), kOk);
    EXPECT_EQ(RegQueryValueEx(first.Get(), "Foo", nullptr, nullptr), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RegistryTest, SubkeysEnumerateInCaseInsensitiveOrder)
{
    Key parent("Software\\Order");
    for (const char* name : {"beta", "Alpha", "_x", "gamma", "ALPHA2", "Zeta", "日本", "a"})
        Key child(name, parent.Get());
    // This order matches a byte comparison after ASCII letters are upper-cased: '_' (0x5F) then
    // sorts after 'Z' (0x5A), and the UTF-8 bytes of 日本, all at least 0x80, sort last.
    const std::vector<std::string> expected{"a", "Alpha", "ALPHA2", "beta", "gamma", "Zeta", "_x", "日本"};
    EXPECT_EQ(SubkeyNames(parent.Get()), expected);

    std::string name;
    // An index equal to the count is the first one past the end.
    EXPECT_EQ(RegEnumKeyEx(parent.Get(), static_cast<DWORD>(expected.size()), &name),
              static_cast<LONG>(ERROR_NO_MORE_ITEMS));

    // The file lists them in the same order, and so does a store reading it.
    const std::string text = ReadText(StorePath());
    // In the file, each section appears at the position of its key in that order.
    EXPECT_LT(text.find("\\Order\\ALPHA2]"), text.find("\\Order\\beta]"));
    EXPECT_LT(text.find("\\Order\\Zeta]"), text.find("\\Order\\_x]"));
    RegStore other(&RegStore::UserFilePath);
    // The read's own result is not checked; the expectations inside the callback are.
    other.Read([&](const RegKey& root) -> LONG {
        const RegKey* order = root.FindPath(Split("Software\\Order"));
        EXPECT_NE(order, nullptr);
        for (std::size_t i = 0; order && i < expected.size(); ++i)
            EXPECT_EQ(order->SubkeyAt(i)->Name(), expected[i]);
        return kOk;
    });
}

TEST_F(RegistryTest, DeletingAKeyTakesEverythingUnderIt)
{
    {
        Key deep("Software\\Tree\\A\\B\\C");
        ASSERT_EQ(RegSetValueEx(deep.Get(), "v", REG_SZ, "1"), kOk);
        Key sibling("Software\\Tree\\D");
        ASSERT_EQ(RegSetValueEx(sibling.Get(), "w", REG_SZ, "2"), kOk);
    }
    // This handle stays open across the delete, to show what a handle to a deleted key does.
    Key inside("Software\\Tree\\A\\B");

    // The path is given in lower case; the delete takes A together with B, C and the value in C.
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "software\\tree\\a"), kOk);

    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tree\\A\\B\\C", &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // The open handle now fails reads and writes with ERROR_KEY_DELETED; the write does not bring
    // the key back.
    EXPECT_EQ(RegQueryValueEx(inside.Get(), "v", nullptr, nullptr), static_cast<LONG>(ERROR_KEY_DELETED));
    EXPECT_EQ(RegSetValueEx(inside.Get(), "v", REG_SZ, "again"), static_cast<LONG>(ERROR_KEY_DELETED));
    // A second delete of the same path finds nothing.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Tree\\A"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));

    Key tree("Software\\Tree");
    EXPECT_EQ(SubkeyNames(tree.Get()), std::vector<std::string>{"D"});
    const std::string text = ReadText(StorePath());
    // Nothing under A is left in the file, while the sibling D and its value are.
    EXPECT_EQ(text.find("Tree\\A"), std::string::npos) << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Tree\\D]\n\"w\"=\"2\""), std::string::npos) << text;

    // A key given by its own handle goes too; the root never does.
    Key d("Software\\Tree\\D");
    // An empty subkey name deletes the key the handle itself names.
    EXPECT_EQ(RegDeleteKey(d.Get(), ""), kOk);
    EXPECT_EQ(SubkeyNames(tree.Get()), std::vector<std::string>{});
    // The root key is refused with ERROR_ACCESS_DENIED.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), static_cast<LONG>(ERROR_ACCESS_DENIED));
}

TEST_F(RegistryTest, BadCallsGiveTheSystemsErrorCodes)
{
    Key key("Software\\Errors");
    // Opened and then closed, so the value held here is a handle that is no longer open.
    HKEY closed = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Errors", &closed), kOk);
    ASSERT_EQ(RegCloseKey(closed), kOk);
    HKEY out = nullptr;
    std::string text;

    struct Row {
        const char* label;
        std::function<LONG()> call;
        DWORD expected;
    };
    // Each row makes one call and gives the error it must return; bad paths give
    // ERROR_BAD_PATHNAME, line breaks ERROR_INVALID_PARAMETER, and closed or made-up handles
    // ERROR_INVALID_HANDLE.
    const Row rows[] = {
        {"open a missing key", [&] { return RegOpenKeyEx(key.Get(), "Missing", &out); }, ERROR_FILE_NOT_FOUND},
        {"leading backslash", [&] { return RegCreateKeyEx(HKEY_CURRENT_USER, "\\Software", &out); },
         ERROR_BAD_PATHNAME},
        {"empty name inside", [&] { return RegCreateKeyEx(key.Get(), "a\\\\b", &out); }, ERROR_BAD_PATHNAME},
        {"line break in a key", [&] { return RegCreateKeyEx(key.Get(), "a\nb", &out); }, ERROR_INVALID_PARAMETER},
        {"line break in a value", [&] { return RegSetValueEx(key.Get(), "a\rb", REG_SZ, "x"); },
         ERROR_INVALID_PARAMETER},
        {"missing value", [&] { return RegQueryValueEx(key.Get(), "nothing", nullptr, &text); }, ERROR_FILE_NOT_FOUND},
        {"delete a missing value", [&] { return RegDeleteValue(key.Get(), "nothing"); }, ERROR_FILE_NOT_FOUND},
        {"enumerate an empty key", [&] { return RegEnumKeyEx(key.Get(), 0, &text); }, ERROR_NO_MORE_ITEMS},
        {"closed handle", [&] { return RegQueryValueEx(closed, "x", nullptr, nullptr); }, ERROR_INVALID_HANDLE},
        {"close twice", [&] { return RegCloseKey(closed); }, ERROR_INVALID_HANDLE},
        {"made-up handle", [&] { return RegSetValueEx(reinterpret_cast<HKEY>(0x1234567), "x", REG_SZ, "1"); },
         ERROR_INVALID_HANDLE},
        {"trailing backslash is fine", [&] {
             // A trailing backslash is accepted; the handle is closed so the row leaves nothing
             // open.
             const LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Errors\\", &out);
             RegCloseKey(out);
             return error;
         }, ERROR_SUCCESS},
        {"closing the root is fine", [&] { return RegCloseKey(HKEY_CURRENT_USER); }, ERROR_SUCCESS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.call(), static_cast<LONG>(row.expected));
    }
    // The failing create calls under Errors must not have made any subkey.
    EXPECT_EQ(SubkeyNames(key.Get()), std::vector<std::string>{}) << "a failed call created nothing";
}

struct ParseRow {
    const char* label;
    std::string text;
    const char* key;      // the key the value is looked for in
    const char* name;     // null: the key must hold no values
    DWORD type;
    std::string data;
    // Whether the parse must report that it left out some part of the text.
    bool damaged;
};

/// `levels` names "a" joined by backslashes: a key that many levels deep.
std::string DeepKey(int levels)
{
    // DeepKey(3), for example, is a\a\a.
    std::string path = "a";
    for (int level = 1; level < levels; ++level)
        path += "\\a";
    return path;
}

TEST(RegFileTest, ParsesWhatItCanAndTellsWhenALineWasLeftOut)
{
    const std::string head = "Windows Registry Editor Version 5.00\n\n";
    // 512 levels is the deepest key the rows accept; 513 levels is treated as damage and the key
    // is dropped.
    const std::string deepest = DeepKey(512);
    // Text cut inside a value drops that value and counts as damage; the header without its blank
    // line, or no header at all, is damage too. Sections of the same key in other case merge, with
    // the later value winning.
    const ParseRow rows[] = {
        {"a number cut inside its digits", head + "[HKEY_CURRENT_USER\\K]\n\"b\"=\"y\"\n\"a\"=dword:0000000", "K", "b",
         REG_SZ, "y", true},
        {"bytes cut after a whole byte", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=hex:01,02", "K", nullptr, 0, "", true},
        {"a key line cut", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\"\n[HKEY_CURRENT_USER\\L", "K", "a", REG_SZ, "x",
         true},
        {"the header alone", "Windows Registry Editor Version 5.00", "", nullptr, 0, "", true},
        {"the header and its line break alone", "Windows Registry Editor Version 5.00\n", "", nullptr, 0, "", true},
        {"the header and its blank line", head, "", nullptr, 0, "", false},
        {"a key as deep as keys go", head + "[HKEY_CURRENT_USER\\" + deepest + "]\n\"a\"=\"x\"\n", deepest.c_str(), "a",
         REG_SZ, "x", false},
        {"a key deeper than keys go",
         head + "[HKEY_CURRENT_USER\\" + DeepKey(513) + "]\n\"a\"=\"x\"\n[HKEY_CURRENT_USER\\K]\n", "K", nullptr, 0, "",
         true},
        {"plain text", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\"\n", "K", "a", REG_SZ, "x", false},
        {"CRLF, BOM, old header, comment",
         "\xEF\xBB\xBFREGEDIT4\r\n\r\n; note\r\n[HKEY_CURRENT_USER\\K]\r\n\"a\"=dword:0000000A\r\n", "K", "a",
         REG_DWORD, RegDwordBytes(10), false},
        {"hex on continued lines", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=hex:01,02,\\\n  03,04\n\"b\"=\"y\"\n", "K",
         "a", REG_BINARY, "\x01\x02\x03\x04", false},
        {"the line after a continuation", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=hex:01,\\\n  02\n\"b\"=\"y\"\n", "K",
         "b", REG_SZ, "y", false},
        {"typed hex", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=hex(b):01,00,00,00,00,00,00,00\n", "K", "a", REG_QWORD,
         std::string("\x01\0\0\0\0\0\0\0", 8), false},
        {"single backslashes typed by hand", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"C:\\Windows\"\n", "K", "a",
         REG_SZ, "C:\\Windows", false},
        {"default value", head + "[HKEY_CURRENT_USER\\K]\n@=\"d\"\n", "K", "", REG_SZ, "d", false},
        {"trailing backslash in a key", head + "[HKEY_CURRENT_USER\\K\\]\n\"a\"=\"x\"\n", "K", "a", REG_SZ, "x", false},
        {"sections merge", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n[HKEY_CURRENT_USER\\k]\n\"a\"=\"2\"\n", "K",
         "a", REG_SZ, "2", false},
        {"empty file", "", "", nullptr, 0, "", false},
        {"no header", "[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\"\n", "K", "a", REG_SZ, "x", true},
        {"garbage line", head + "[HKEY_CURRENT_USER\\K]\nnonsense\n\"a\"=\"x\"\n", "K", "a", REG_SZ, "x", true},
        {"unterminated text", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"abc\n\"b\"=\"y\"\n", "K", "b", REG_SZ, "y",
         true},
        {"unterminated text before a key",
         head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"abc\\\n[HKEY_CURRENT_USER\\L]\n\"b\"=\"y\"\n", "L", "b", REG_SZ, "y",
         true},
        {"text then garbage", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"x\" y\n", "K", nullptr, 0, "", true},
        {"nine-digit number", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:123456789\n", "K", nullptr, 0, "", true},
        {"dangling comma", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=hex:01,\n", "K", nullptr, 0, "", true},
        {"bad hex byte", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=hex:0g\n", "K", nullptr, 0, "", true},
        {"deletion mark", head + "[HKEY_CURRENT_USER\\K]\n\"a\"=-\n", "K", nullptr, 0, "", true},
        {"other root", head + "[HKEY_LOCAL_MACHINE\\K]\n\"a\"=\"x\"\n[HKEY_CURRENT_USER\\K]\n", "K", nullptr, 0, "",
         true},
        {"key deletion", head + "[-HKEY_CURRENT_USER\\K]\n[HKEY_CURRENT_USER\\K]\n", "K", nullptr, 0, "", true},
        {"empty name in a key", head + "[HKEY_CURRENT_USER\\A\\\\B]\n[HKEY_CURRENT_USER\\K]\n", "K", nullptr, 0, "",
         true},
        {"value before any key", head + "\"a\"=\"x\"\n[HKEY_CURRENT_USER\\K]\n", "K", nullptr, 0, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Every row is parsed on its own, with no store and no file.
        const auto contents = detail::ParseRegFile(row.text);
        EXPECT_EQ(contents.damaged, row.damaged);
        // Each row's key must exist; rows with an empty key path look at the root.
        const RegKey* key = contents.root.FindPath(Split(row.key));
        ASSERT_NE(key, nullptr);
        // Rows with no name only check that the key holds no values.
        if (!row.name) {
            EXPECT_TRUE(key->Values().empty());
            continue;
        }
        const auto* value = key->FindValue(row.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, row.type);
        EXPECT_EQ(value->data, row.data);
        // Written again, it reads the same.
        const auto again = detail::ParseRegFile(detail::FormatRegFile(contents.root));
        EXPECT_FALSE(again.damaged);
        const RegKey* againKey = again.root.FindPath(Split(row.key));
        const auto* againValue = againKey ? againKey->FindValue(row.name) : nullptr;
        ASSERT_NE(againValue, nullptr);
        EXPECT_EQ(againValue->type, row.type);
        EXPECT_EQ(againValue->data, row.data);
    }
}

TEST_F(RegistryTest, ADamagedFileKeepsWhatCouldBeReadAndIsBackedUpBeforeTheFirstSave)
{
    const std::string damaged =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Options]\n"
        "\"Editor\"=\"edit.exe\"\n"
        "\x01\x02 garbage \xff\n"
        "\"Broken\"=\"no end\n"
        "\"CursorLoop\"=dword:00000001\n";
    // The damaged file is in place before any call reads the store.
    WriteInPlace(StorePath(), damaged);

    Key options("Software\\vmr\\zqy\\Options");
    std::string data;
    ASSERT_EQ(RegQueryValueEx(options.Get(), "Editor", nullptr, &data), kOk);
    EXPECT_EQ(data, "edit.exe");
    ASSERT_EQ(RegQueryValueEx(options.Get(), "CursorLoop", nullptr, &data), kOk);
    EXPECT_EQ(RegDwordFromBytes(data), 1u);
    // The text that never closes is dropped, as is the garbage line, while the values around them
    // are kept.
    EXPECT_EQ(RegQueryValueEx(options.Get(), "Broken", nullptr, &data), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // Reading alone makes no backup copy.
    EXPECT_FALSE(fs::exists(StorePath() + ".bak")) << "reading alone copies nothing";

    // The first save copies the damaged file to .bak before writing over it.
    ASSERT_EQ(RegSetValueEx(options.Get(), "New", REG_SZ, "1"), kOk);
    EXPECT_EQ(ReadText(StorePath() + ".bak"), damaged);
    const auto saved = detail::ParseRegFile(ReadText(StorePath()));
    EXPECT_FALSE(saved.damaged);
    const RegKey* savedOptions = saved.root.FindPath(Split("Software\\vmr\\zqy\\Options"));
    ASSERT_NE(savedOptions, nullptr);
    // Three values: Editor, CursorLoop and New.
    EXPECT_EQ(savedOptions->Values().size(), 3u);

    // Once saved whole, the file is no longer damaged: the copy stays as it is.
    WriteInPlace(StorePath() + ".bak", "older copy");
    ASSERT_EQ(RegSetValueEx(options.Get(), "New", REG_SZ, "2"), kOk);
    EXPECT_EQ(ReadText(StorePath() + ".bak"), "older copy");
}

TEST_F(RegistryTest, ASaveThatFailsKeepsTheFileAndDropsTheChange)
{
    const std::string damaged =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\nbroken\n";
    WriteInPlace(StorePath(), damaged);
    // While no copy can be kept, the damaged file must not be replaced.
    InjectFault("KeepCopy", ERROR_DISK_FULL, "hkcu.reg");

    Key key("K");
    // The save fails with the injected error; the file stays as it was and the change is not kept
    // in memory either.
    EXPECT_EQ(RegSetValueEx(key.Get(), "b", REG_SZ, "2"), static_cast<LONG>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadText(StorePath()), damaged);
    EXPECT_EQ(RegQueryValueEx(key.Get(), "b", nullptr, nullptr), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // The failed copy left no .bak behind.
    EXPECT_FALSE(fs::exists(StorePath() + ".bak"));

    // Without the fault the same write succeeds, makes the backup first, and keeps the earlier
    // value a.
    ClearFaults();
    EXPECT_EQ(RegSetValueEx(key.Get(), "b", REG_SZ, "2"), kOk);
    EXPECT_EQ(ReadText(StorePath() + ".bak"), damaged);
    std::string data;
    EXPECT_EQ(RegQueryValueEx(key.Get(), "a", nullptr, &data), kOk);
    EXPECT_EQ(data, "1");
}

// What the program checks at start: a store that could never be saved, or
// could not be read, is set aside and the settings start from what is left.
TEST_F(RegistryTest, TheCheckSetsAsideWhatCannotBeReadOrSavedOver)
{
    const std::string good = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n";
    struct Row {
        const char* what;
        std::string contents;
        bool folder;
        const char* aside;  // the name it is kept under, "" for none
        // What the set-aside file must hold; unused for the folder row.
        const char* asideHolds;
    };
    const Row rows[] = {
        {"a good file stays", good, false, "", ""},
        {"a folder in its place", "", true, "hkcu.reg.bak", ""},
        {"a garbled file", "\x7f" "ELF garbage\n\x01\x02", false, "hkcu.reg.bak", "\x7f" "ELF garbage\n\x01\x02"},
        {"an empty file", "", false, "hkcu.reg.bak", ""},
    };
    // Each row starts with no store folder at all.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(fs::path(StorePath()).parent_path());
        if (row.folder)
            fs::create_directories(StorePath() + "/inside");
        else
            WriteInPlace(StorePath(), row.contents);
        // The check reports success in every row; keptAside names where the old store went and
        // stays empty when nothing moved.
        const RegStoreState state = RegCheckStore();
        EXPECT_EQ(state.error, kOk);
        // The good file row: nothing moved and the file is as it was.
        if (*row.aside == '\0') {
            EXPECT_EQ(state.keptAside, "");
            EXPECT_EQ(ReadText(StorePath()), good);
            continue;
        }
        const std::string aside = (fs::path(StorePath()).parent_path() / row.aside).string();
        EXPECT_EQ(ToHost(state.keptAside), aside);
        if (row.folder)
            EXPECT_TRUE(fs::exists(aside + "/inside"));
        else
            EXPECT_EQ(ReadText(aside), row.asideHolds);
        // The store takes changes again, and the next check finds nothing.
        Key key("K");
        EXPECT_EQ(RegSetValueEx(key.Get(), "b", REG_SZ, "2"), kOk);
        // The save made the store whole again, so a second check moves nothing.
        EXPECT_EQ(RegCheckStore().keptAside, "");
    }
    // A folder in the way of the first name is passed over, never replaced.
    fs::remove_all(fs::path(StorePath()).parent_path());
    // .bak is taken by a folder, so the store folder goes to .bak2 and .bak keeps what it held.
    fs::create_directories(StorePath() + ".bak/older");
    fs::create_directories(StorePath() + "/newer");
    EXPECT_EQ(ToHost(RegCheckStore().keptAside), StorePath() + ".bak2");
    EXPECT_TRUE(fs::exists(StorePath() + ".bak/older"));
    EXPECT_TRUE(fs::exists(StorePath() + ".bak2/newer"));
}

// Each start that finds the store damaged keeps what it found in a copy of
// its own: a second damage never takes the place of the first one's copy.
TEST_F(RegistryTest, EveryDamageIsKeptInACopyOfItsOwn)
{
    const std::string good = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n";
    WriteInPlace(StorePath(), good);
    struct Damage {
        const char* what;
        // Takes the file's current contents and gives the damaged text to write in its place.
        std::string (*make)(const std::string& file);
    };
    const Damage damages[] = {
        {"truncated", [](const std::string& file) { return file.substr(0, file.size() / 2); }},
        {"junk", [](const std::string&) { return std::string("junk"); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    std::vector<std::pair<std::string, std::string>> copies;  // name, what it must hold
    // Two rounds of three damages give six copies, named .bak, then .bak2 through .bak6.
    for (int round = 0; round < 2; ++round) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(testing::Message() << damage.what << ", round " << round + 1);
            // Each damage starts from the file the previous write made whole again.
            const std::string damaged = damage.make(ReadText(StorePath()));
            WriteInPlace(StorePath(), damaged);
            const RegStoreState state = RegCheckStore();
            EXPECT_EQ(state.error, kOk);
            // The first copy has no number; after it, the number is the count of earlier copies
            // plus one.
            const std::string name = StorePath() + ".bak" + (copies.empty() ? "" : std::to_string(copies.size() + 1));
            EXPECT_EQ(ToHost(state.keptAside), name) << "the check names the copy it just made";
            copies.emplace_back(name, damaged);
            // Every earlier copy is checked each time, so a later check must not have overwritten
            // any of them.
            for (const auto& [copy, holds] : copies)
                EXPECT_EQ(ReadText(copy), holds) << copy;
            Key key("K");
            // Writing a value saves a whole store before the next damage.
            ASSERT_EQ(RegSetValueEx(key.Get(), "a", REG_SZ, "1"), kOk);
        }
    }
}

/// Every value below `key` by its key path and name.
void CollectValues(const RegKey& key, const std::string& path, std::map<std::string, detail::RegValue>* values)
{
    // Each value is stored under its key path and name, such as \Software\vmr\zqy\Options|Editor,
    // since the path starts empty and gains \Name per level.
    for (const detail::RegValue& value : key.Values())
        (*values)[path + "|" + value.name] = value;
    for (std::size_t i = 0; i < key.SubkeyCount(); ++i)
        CollectValues(*key.SubkeyAt(i), path + "\\" + key.SubkeyAt(i)->Name(), values);
}

std::map<std::string, detail::RegValue> ValuesOf(const std::string& text)
{
    std::map<std::string, detail::RegValue> values;
    // The damage flag is ignored; only the values that were read count.
    CollectValues(detail::ParseRegFile(text).root, "", &values);
    return values;
}

// A store cut short anywhere, as a full disk or a crash leaves it: at each
// byte the check either reports it and keeps what it held, or every value
// it reads is the value the whole file held. A number that lost its last
// digit is never read as another number.
TEST_F(RegistryTest, AStoreCutAtAnyByteIsKeptAsideOrReadWhole)
{
    {
        Key options("Software\\vmr\\zqy\\Options");
        ASSERT_EQ(RegSetValueEx(options.Get(), "Editor", REG_SZ, "edit \"it\""), kOk);
        ASSERT_EQ(RegSetValueEx(options.Get(), "SafeDel", REG_DWORD, RegDwordBytes(1)), kOk);
        Key bars("Software\\vmr\\zqy\\Window");
        ASSERT_EQ(RegSetValueEx(bars.Get(), "BarState", REG_BINARY, std::string(40, '\x5a')), kOk);
    }
    const std::string whole = ReadText(StorePath());
    const auto wholeValues = ValuesOf(whole);
    // "dword:" is 6 characters and the 8 digits follow, so find + 13 is the index of the last
    // digit; a cut of that size keeps dword:0000000 without its final 1.
    const std::size_t safeDelCut = whole.find("dword:00000001") + 13;
    // Every prefix of the file, from empty to one byte short of whole.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string cut = whole.substr(0, size);
        // A fresh folder each time, so earlier copies never change the name the next one gets.
        fs::remove_all(fs::path(StorePath()).parent_path());
        WriteInPlace(StorePath(), cut);
        const RegStoreState state = RegCheckStore();
        ASSERT_EQ(state.error, kOk);
        // If the cut file was set aside, the copy holds exactly the cut bytes.
        if (!state.keptAside.empty()) {
            EXPECT_EQ(ReadText(ToHost(state.keptAside)), cut);
            continue;
        }
        // The cut that drops SafeDel's last digit must be set aside, since 0000000 would read as
        // another number.
        EXPECT_NE(size, safeDelCut) << "SafeDel without its last digit is reported";
        // Otherwise each value read must exist in the whole file with the same bytes; values may
        // be missing, never different.
        for (const auto& [name, value] : ValuesOf(ReadText(StorePath()))) {
            ASSERT_TRUE(wholeValues.contains(name)) << name;
            EXPECT_EQ(value.data, wholeValues.at(name).data) << name;
        }
    }
}

// A key deeper than the system's registry allows is damage: set aside, and
// the rest of the store is kept (the file once grew to hundreds of
// megabytes, every level saved with its whole path).
TEST_F(RegistryTest, AKeyDeeperThanTheRegistryAllowsIsSetAside)
{
    // 20000 levels is far past the 512 the store allows, followed by a normal key K.
    const std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + DeepKey(20000) +
                             "]\n\"v\"=\"x\"\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n\n";
    WriteInPlace(StorePath(), text);
    const RegStoreState state = RegCheckStore();
    EXPECT_EQ(state.error, kOk);
    // The whole file, deep key and all, is what was set aside.
    EXPECT_EQ(ReadText(ToHost(state.keptAside)), text);
    // The rewritten store holds just K and its value, under 1000 bytes.
    EXPECT_LT(fs::file_size(StorePath()), 1000u);
    Key key("K");
    std::string data;
    EXPECT_EQ(RegQueryValueEx(key.Get(), "a", nullptr, &data), kOk);
    EXPECT_EQ(data, "1");

    HKEY deep = nullptr;
    // Creation keeps the same limit: 513 levels are refused and 512 are allowed.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, DeepKey(513), &deep), static_cast<LONG>(ERROR_INVALID_PARAMETER));
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, DeepKey(512), &deep), kOk);
    RegCloseKey(deep);
}

// The user made the store read-only: it is not replaced, however the
// program tries, and the check says which file cannot be saved.
TEST_F(RegistryTest, AReadOnlyStoreIsNeverReplaced)
{
    {
        Key key("K");
        ASSERT_EQ(RegSetValueEx(key.Get(), "a", REG_SZ, "1"), kOk);
    }
    const std::string before = ReadText(StorePath());
    // Removing every write bit leaves only read permission.
    fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Inode and mode are kept to show later that the file was neither replaced nor had its
    // permissions changed.
    struct stat st {};
    ASSERT_EQ(::stat(StorePath().c_str(), &st), 0);

    const RegStoreState state = RegCheckStore();
    // The check reports ERROR_ACCESS_DENIED and names the file it cannot save.
    EXPECT_EQ(state.error, static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ToHost(state.path), StorePath());
    Key key("K");
    EXPECT_EQ(RegSetValueEx(key.Get(), "a", REG_SZ, "2"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    struct stat after {};
    ASSERT_EQ(::stat(StorePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, st.st_ino);
    EXPECT_EQ(after.st_mode, st.st_mode);
    // The refused write left the contents as they were.
    EXPECT_EQ(ReadText(StorePath()), before);
}

// The store is a link to a folder that is not there (a volume not
// mounted): the link stays, the check says the store cannot be saved, and
// once the folder is back the store is written through the link.
TEST_F(RegistryTest, AStoreLinkedToAMissingFolderStaysALink)
{
    const fs::path folder = fs::path(StorePath()).parent_path();
    // The link points into a folder that does not exist yet.
    const std::string target = m_home.Home() + "/offline/hkcu.reg";
    fs::create_directories(folder);
    fs::create_symlink(target, StorePath());

    const RegStoreState state = RegCheckStore();
    // The check and a create both give ERROR_PATH_NOT_FOUND, and the link itself is not touched.
    EXPECT_EQ(state.error, static_cast<LONG>(ERROR_PATH_NOT_FOUND));
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "K", &key), static_cast<LONG>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(fs::read_symlink(StorePath()), target);

    // Once the folder exists, the check succeeds.
    fs::create_directories(m_home.Home() + "/offline");
    EXPECT_EQ(RegCheckStore().error, kOk);
    Key made("K");
    ASSERT_EQ(RegSetValueEx(made.Get(), "a", REG_SZ, "1"), kOk);
    // The save went through the link: it is still a link, and the target holds the value.
    EXPECT_EQ(fs::read_symlink(StorePath()), target);
    EXPECT_NE(ReadText(target).find("\"a\"=\"1\""), std::string::npos);
}

// A pipe put in the store's place while the program runs would hold every
// call up until something wrote into it: a call answers at once, the pipe
// is left as it is, and the check at the next start sets it aside.
TEST_F(RegistryTest, APipeInTheStoresPlaceHoldsNoCallUp)
{
    Key key("K");
    ASSERT_EQ(RegSetValueEx(key.Get(), "a", REG_SZ, "1"), kOk);
    // A FIFO replaces the store while the handle from the first write is still open.
    fs::remove(StorePath());
    ASSERT_EQ(::mkfifo(StorePath().c_str(), 0600), 0);

    // The query runs on its own thread, so a call that blocks on the pipe can be timed out instead
    // of hanging the test.
    std::future<LONG> query = std::async(std::launch::async, [&] {
        std::string data;
        return RegQueryValueEx(key.Get(), "a", nullptr, &data);
    });
    if (query.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "a call waits on the pipe";
        // A writer that comes and goes lets the waiting call go on.
        ::close(::open(StorePath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
    // The query answered with an error rather than success, and a write fails as well.
    EXPECT_NE(query.get(), kOk);
    EXPECT_NE(RegSetValueEx(key.Get(), "b", REG_SZ, "2"), kOk);
    struct stat st {};
    // lstat checks the pipe itself, to show it was neither replaced nor removed.
    ASSERT_EQ(::lstat(StorePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";

    const RegStoreState state = RegCheckStore();
    EXPECT_EQ(state.error, kOk);
    // The check moves the pipe aside to .bak.
    EXPECT_EQ(ToHost(state.keptAside), StorePath() + ".bak");
    // The store starts anew: the key is made again.
    Key again("K");
    EXPECT_EQ(RegSetValueEx(again.Get(), "b", REG_SZ, "2"), kOk);
}

// Writes through a given store: the callback gets the root, makes any missing keys on the path,
// and reports through changed whether the value changed.
LONG SetIn(RegStore& store, const std::string& keyPath, const std::string& name, const std::string& data)
{
    return store.Write([&](RegKey& root, bool* changed) {
        *changed = root.CreatePath(Split(keyPath)).SetValue(name, REG_SZ, data);
        return kOk;
    });
}

// Reads through a given store; (missing) stays when the key or the value is absent, and the read's
// own result is ignored.
std::string GetFrom(RegStore& store, const std::string& keyPath, const std::string& name)
{
    std::string data = "(missing)";
    store.Read([&](const RegKey& root) {
        const RegKey* key = root.FindPath(Split(keyPath));
        if (const auto* value = key ? key->FindValue(name) : nullptr)
            data = value->data;
        return kOk;
    });
    return data;
}

TEST_F(RegistryTest, TwoProcessesSharingTheFileKeepEachOthersWrites)
{
    RegStore manager(&RegStore::UserFilePath);
    RegStore settings(&RegStore::UserFilePath);
    // Both stores read before either writes, so each holds an older view when it writes next.
    ASSERT_EQ(GetFrom(manager, "Software\\vmr\\zqy", "X"), "(missing)");  // both have read the empty store
    ASSERT_EQ(GetFrom(settings, "Software\\vmr\\zqy", "X"), "(missing)");

    ASSERT_EQ(SetIn(manager, "Software\\vmr\\zqy", "X", "from manager"), kOk);
    // Both values must survive, so each write must work from what the file holds at that moment,
    // not from the store's earlier read.
    ASSERT_EQ(SetIn(settings, "Software\\vmr\\zqy", "Y", "from settings"), kOk);
    EXPECT_EQ(GetFrom(manager, "Software\\vmr\\zqy", "Y"), "from settings");
    EXPECT_EQ(GetFrom(settings, "Software\\vmr\\zqy", "X"), "from manager");

    // A rewrite from outside, in place, is seen at the next call.
    std::string text = ReadText(StorePath());
    const auto at = text.find("\"from manager\"");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "from manager" with its quotes.
    text.replace(at, 14, "\"edited by hand\"");
    WriteInPlace(StorePath(), text);
    // The edit is seen at the manager's next read.
    EXPECT_EQ(GetFrom(manager, "Software\\vmr\\zqy", "X"), "edited by hand");
    ASSERT_EQ(SetIn(settings, "Software\\vmr\\zqy", "Z", "z"), kOk);
    // The settings store's write keeps the edit as well as adding Z.
    EXPECT_EQ(GetFrom(manager, "Software\\vmr\\zqy", "X"), "edited by hand");
    EXPECT_EQ(GetFrom(manager, "Software\\vmr\\zqy", "Z"), "z");
}

TEST_F(RegistryTest, WritersInManyThreadsAndProcessesLoseNothing)
{
    constexpr int kPerWriter = 15;
    // A second store stands for another process writing the same file.
    RegStore otherProcess(&RegStore::UserFilePath);
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t) {
        // Two threads write through the calls, each through its own handle.
        writers.emplace_back([t] {
            Key key("Software\\Busy");
            for (int i = 0; i < kPerWriter; ++i)
                EXPECT_EQ(RegSetValueEx(key.Get(), "t" + std::to_string(t) + "-" + std::to_string(i), REG_DWORD,
                                        RegDwordBytes(static_cast<DWORD>(i))),
                          kOk);
        });
    }
    // A third writer goes through the other store at the same time.
    writers.emplace_back([&] {
        for (int i = 0; i < kPerWriter; ++i)
            EXPECT_EQ(SetIn(otherProcess, "Software\\Busy", "p-" + std::to_string(i), "x"), kOk);
    });
    for (auto& writer : writers)
        writer.join();

    RegStore reader(&RegStore::UserFilePath);
    reader.Read([&](const RegKey& root) {
        const RegKey* busy = root.FindPath(Split("Software\\Busy"));
        EXPECT_NE(busy, nullptr);
        // 45 values: 15 from each of the three writers, none lost.
        EXPECT_EQ(busy ? busy->Values().size() : 0u, 3u * kPerWriter);
        return kOk;
    });
}

TEST_F(RegistryTest, TheStoreFollowsTheEnvironment)
{
    const std::string home = m_home.Home();
    struct Row {
        const char* label;
        const char* config;  // null: unset
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME is used; a relative, empty or unset one falls back to .config in
    // the home, and the file is vmr/hkcu.reg inside it.
    const Row rows[] = {
        {"absolute", "/somewhere/conf", "/somewhere/conf/vmr/hkcu.reg"},
        {"relative is ignored", "conf", home + "/.config/vmr/hkcu.reg"},
        {"empty is ignored", "", home + "/.config/vmr/hkcu.reg"},
        {"unset", nullptr, home + "/.config/vmr/hkcu.reg"},
    };
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.config)
            ::setenv("XDG_CONFIG_HOME", row.config, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(RegStore::UserFilePath(), row.expected);
    }
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);

    {
        Key key("Software\\Where");
        ASSERT_EQ(RegSetValueEx(key.Get(), "v", REG_SZ, "first home"), kOk);
    }
    HKEY key = nullptr;
    {
        // A second private home moves the store, so the key is absent there.
        ZQPrivateHome second;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Where", &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    }
    // Once that home is gone, the first home's store is used again.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Where", &key), kOk);
    std::string data;
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, &data), kOk);
    EXPECT_EQ(data, "first home");
    RegCloseKey(key);
}

TEST(RegistryBytesTest, NumbersAreStoredLowByteFirst)
{
    // Low byte first: 0x11223344 is stored as 44 33 22 11.
    EXPECT_EQ(RegDwordBytes(0x11223344), std::string("\x44\x33\x22\x11"));
    // Bytes past the fourth are ignored.
    EXPECT_EQ(RegDwordFromBytes(std::string("\x44\x33\x22\x11\x99", 5)), 0x11223344u);
    EXPECT_EQ(RegDwordFromBytes("\x05"), 5u) << "missing bytes count as zero";
    // No bytes at all give 0.
    EXPECT_EQ(RegDwordFromBytes(""), 0u);
}

}  // namespace
