/*
 * Tests the directory search emulation, FindFirstFile, FindNextFile and FindClose, over a temp
 * tree mapped to drive T, and the pattern matcher MatchFindPattern on its own. The fixture builds
 * a tree with plain files, a folder, a hidden file, links, and names whose host bytes a program
 * name cannot carry. ListAll runs a full search and collects the entries by name. The tests cover
 * attributes, sizes and times, dot entries, escaped names, patterns and case, large folders,
 * searches closed early, changes to the attribute store, failures and an injected fault.
 */
#include "platform/FindApi.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

using namespace plat;
namespace fs = std::filesystem;

// The program form of a host byte that a name cannot carry: U+F000 + byte.
std::string Esc(unsigned char c)
{
    // Encodes the code point U+F000 + c as three UTF-8 bytes, which works for every byte value
    // because the result lies between U+F000 and U+F0FF; for c = 0xFF, code is 0xF0FF and the
    // bytes are 0xEF, 0x83, 0xBF.
    const unsigned code = 0xF000 + c;
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// Runs one search to its end and maps each entry by name. A failed FindFirstFile yields an empty
// map without its error being checked, and order, when given, records the names in the order the
// search returned them.
std::map<std::string, WIN32_FIND_DATA> ListAll(const std::string& pattern, std::vector<std::string>* order = nullptr)
{
    std::map<std::string, WIN32_FIND_DATA> found;
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do {
        // Each name may come only once per search; otherwise the map would silently overwrite a
        // repeat.
        EXPECT_EQ(found.count(data.cFileName), 0u) << data.cFileName;
        if (order)
            order->push_back(data.cFileName);
        found[data.cFileName] = data;
    } while (FindNextFile(find, &data));
    // The loop must end because the entries ran out, not because FindNextFile failed for some
    // other reason.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return found;
}

class FindApiTest : public ::testing::Test {
protected:
    // The body runs after both members are built; m_tree is declared first so that m_drives can
    // take its root.
    FindApiTest()
    {
        m_tree.Add("st*r", "star");
        // A raw 0xFF byte and a star are valid on the host but not in a program name, so these
        // entries are listed in escaped form.
        m_tree.Add("bad\xff", "bad byte");
        fs::create_directory_symlink(m_tree.Host("folder"), m_tree.Host("link-folder"));
        fs::create_symlink(m_tree.Host("file.txt"), m_tree.Host("link-file"));
    }

    ZQTempTree m_tree{{"file.txt", "folder/", "folder/inner.txt", "README", "a.b.c", ".hidden"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(FindApiTest, ListsEveryEntryOnceWithItsAttributes)
{
    m_tree.Add("file.txt", "12345");
    const auto found = ListAll("T:\\*");
    const struct {
        std::string name;
        DWORD attributes;
    } rows[] = {
        {"file.txt", FILE_ATTRIBUTE_NORMAL},
        {"folder", FILE_ATTRIBUTE_DIRECTORY},
        {"README", FILE_ATTRIBUTE_NORMAL},
        {"a.b.c", FILE_ATTRIBUTE_NORMAL},
        {".hidden", FILE_ATTRIBUTE_HIDDEN},
        {"st" + Esc('*') + "r", FILE_ATTRIBUTE_NORMAL},
        {"bad" + Esc(0xFF), FILE_ATTRIBUTE_NORMAL},
        {"link-folder", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"link-file", FILE_ATTRIBUTE_REPARSE_POINT},
    };
    // folder/inner.txt lies below the root, so nine entries are expected.
    EXPECT_EQ(found.size(), std::size(rows));  // a drive root lists no "." and ".."
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(found.count(row.name), 1u);
        EXPECT_EQ(found.at(row.name).dwFileAttributes, row.attributes);
        // No entry carries a short name.
        EXPECT_TRUE(found.at(row.name).cAlternateFileName.empty());
    }
    EXPECT_EQ(found.at("file.txt").nFileSizeLow, 5u);
    EXPECT_EQ(found.at("folder").nFileSizeLow, 0u);
}

// A large folder is read on several threads: every entry still comes once,
// with its own attributes and size, and a pattern still selects.
TEST_F(FindApiTest, ALargeFolderListsEveryEntryOnce)
{
    constexpr int kFiles = 3000;
    m_tree.Add("large/");
    for (int i = 0; i < kFiles; ++i)
        m_tree.Add("large/f" + std::to_string(i) + (i % 2 ? ".txt" : ".dat"), std::string(static_cast<std::size_t>(i % 7), 'x'));
    m_tree.Add("large/sub/");
    // Passes three bytes, the text without its terminating NUL; the stored value 0x6 must read
    // back as hidden plus system.
    ASSERT_EQ(::setxattr(m_tree.Host("large/f10.dat").c_str(), "user.DOSATTRIB", "0x6", 3, 0), 0);

    const auto found = ListAll("T:\\large\\*");
    // The kFiles files plus the sub folder and the two dot entries.
    EXPECT_EQ(found.size(), std::size_t{kFiles} + 3);  // with "." and ".."
    EXPECT_EQ(found.at("f10.dat").dwFileAttributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // 2999 % 7 is 3, the length written for that name.
    EXPECT_EQ(found.at("f2999.txt").nFileSizeLow, 2999u % 7);
    EXPECT_EQ(found.at("sub").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    // Odd values of i get .txt, so 1500 of the 3000 names match.
    EXPECT_EQ(ListAll("T:\\large\\*.txt").size(), std::size_t{kFiles} / 2);
}

// The entries of a large folder are still being read when the first ones
// are taken; a search closed early ends that reading, and the next one
// still lists every entry.
TEST_F(FindApiTest, ALargeListingClosedEarlyEndsCleanly)
{
    constexpr int kFiles = 5000;
    m_tree.Add("many/");
    for (int i = 0; i < kFiles; ++i)
        m_tree.Add("many/n" + std::to_string(i));
    // Each count of FindNextFile calls leaves a different number of the 5002 entries untaken when
    // FindClose runs.
    for (const int taken : {0, 1, 300, kFiles - 1}) {
        SCOPED_TRACE(taken);
        WIN32_FIND_DATA data;
        const HANDLE find = FindFirstFile("T:\\many\\*", &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        for (int i = 0; i < taken; ++i)
            ASSERT_TRUE(FindNextFile(find, &data));
        EXPECT_TRUE(FindClose(find));
    }
    // A full listing after the early closes still sees every file and both dot entries.
    EXPECT_EQ(ListAll("T:\\many\\*").size(), std::size_t{kFiles} + 2);
}

TEST_F(FindApiTest, TimesAreTheEntrysOwn)
{
    // Sets a write time 400 days back, far from the file's other times, so a mix-up between the
    // times would show.
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(m_tree.Host("file.txt"), written);
    struct statx st {};
    ASSERT_EQ(::statx(AT_FDCWD, m_tree.Host("file.txt").c_str(), 0, STATX_ALL, &st), 0);
    const auto found = ListAll("T:\\file.txt");
    ASSERT_EQ(found.size(), 1u);
    const WIN32_FIND_DATA& data = found.begin()->second;
    EXPECT_EQ(FileTimeToU64(data.ftLastWriteTime), FileTimeToU64(FileTimeFromUnix(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec)));
    EXPECT_EQ(FileTimeToU64(data.ftLastAccessTime), FileTimeToU64(FileTimeFromUnix(st.stx_atime.tv_sec, st.stx_atime.tv_nsec)));
    // Creation time is checked only where the file system reports a birth time; otherwise the test
    // fails here.
    ASSERT_TRUE(st.stx_mask & STATX_BTIME);
    EXPECT_EQ(FileTimeToU64(data.ftCreationTime), FileTimeToU64(FileTimeFromUnix(st.stx_btime.tv_sec, st.stx_btime.tv_nsec)));
}

// Listings remember the attribute store of unchanged entries; a change by
// anyone must show in the next listing.
TEST_F(FindApiTest, StoreChangesShowInTheNextListing)
{
    EXPECT_EQ(ListAll("T:\\*").at("README").dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // The stored value 0x4 must read back as the system attribute on the very next listing, even
    // though the store was remembered.
    ASSERT_EQ(::lsetxattr(m_tree.Host("README").c_str(), "user.DOSATTRIB", "0x4", 3, 0), 0);
    EXPECT_EQ(ListAll("T:\\*").at("README").dwFileAttributes, FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(SetFileAttributes("T:\\README", FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(ListAll("T:\\*").at("README").dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    // With the stored value gone, the entry falls back to its plain attributes.
    ASSERT_EQ(::lremovexattr(m_tree.Host("README").c_str(), "user.DOSATTRIB"), 0);
    EXPECT_EQ(ListAll("T:\\*").at("README").dwFileAttributes, FILE_ATTRIBUTE_NORMAL);

    // A new entry that reuses the name (and often the inode number) starts afresh.
    ASSERT_TRUE(SetFileAttributes("T:\\a.b.c", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(ListAll("T:\\*").at("a.b.c").dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(DeleteFile("T:\\a.b.c"));
    m_tree.Add("a.b.c");
    // The new a.b.c must not inherit the hidden attribute remembered for the deleted one.
    EXPECT_EQ(ListAll("T:\\*").at("a.b.c").dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FindApiTest, FolderListsDotsFirstButNotTheRoot)
{
    std::vector<std::string> order;
    // The pattern *.* also matches the dot entries, which come before the folder's own entry.
    const auto found = ListAll("T:\\folder\\*.*", &order);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], ".");
    EXPECT_EQ(order[1], "..");
    EXPECT_EQ(order[2], "inner.txt");
    EXPECT_EQ(found.at(".").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found.at("..").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(ListAll("T:\\folder\\*.txt").size(), 1u);
    EXPECT_EQ(ListAll("T:\\*").count(".."), 0u);
}

TEST_F(FindApiTest, MappedNamesRoundTripAndCanBeRemoved)
{
    for (const std::string& name : {"st" + Esc('*') + "r", "bad" + Esc(0xFF)}) {
        SCOPED_TRACE(name);
        const auto found = ListAll("T:\\" + name);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.begin()->first, name);
        // st*r holds the four bytes of star and bad\xff the eight bytes of bad byte, so the size
        // shows that the right host file was found.
        EXPECT_EQ(found.begin()->second.nFileSizeLow, name[0] == 's' ? 4u : 8u);
        EXPECT_TRUE(DeleteFile("T:\\" + name));
    }
    EXPECT_FALSE(m_tree.Exists("st*r"));
    EXPECT_FALSE(m_tree.Exists("bad\xff"));
}

TEST_F(FindApiTest, PatternsSelectEntries)
{
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } rows[] = {
        {"T:\\*.txt", {"file.txt"}},
        {"T:\\*.", {"README", "folder", "link-file", "link-folder", "st" + Esc('*') + "r", "bad" + Esc(0xFF)}},
        {"T:\\FILE.TXT", {"file.txt"}},
        {"T:\\readme", {"README"}},
        {"T:\\a.*", {"a.b.c"}},
        {"T:\\*.c", {"a.b.c"}},
        {"T:\\link-?older", {"link-folder"}},
        {"T:\\st" "\xEF\x80\xAA" "*", {"st" + Esc('*') + "r"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const auto found = ListAll(row.pattern);
        std::vector<std::string> names;
        for (const auto& [name, data] : found)
            names.push_back(name);
        // found is a map, so its names come out sorted; the expected names are sorted to match.
        std::vector<std::string> expected = row.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}

TEST_F(FindApiTest, ExactNameWinsOverOtherCases)
{
    // README and readme now both exist; a search for readme returns only the exact match, not
    // both.
    m_tree.Add("readme");
    const auto found = ListAll("T:\\readme");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.begin()->first, "readme");
}

TEST_F(FindApiTest, Failures)
{
    // A wildcard in a folder part is an invalid name, while a trailing backslash after a folder
    // finds no file; the last row holds an embedded NUL, 13 characters in all.
    const struct {
        std::string pattern;
        DWORD error;
    } rows[] = {
        {"T:\\missing\\*", ERROR_PATH_NOT_FOUND},
        {"T:\\file.txt\\*", ERROR_PATH_NOT_FOUND},
        {"T:\\*.none", ERROR_FILE_NOT_FOUND},
        {"T:\\nothing", ERROR_FILE_NOT_FOUND},
        {"T:\\folder\\", ERROR_FILE_NOT_FOUND},
        {"T:\\fold*\\*", ERROR_INVALID_NAME},
        {"Q:\\*", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
        {std::string("T:\\file.txt\0x", 13), ERROR_INVALID_NAME},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        WIN32_FIND_DATA data;
        // Clears the last error first, so each row proves that FindFirstFile set its own code.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindFirstFile(row.pattern, &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), row.error);
    }
    WIN32_FIND_DATA data;
    // An invalid handle and a null one are both refused with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FindApiTest, InjectedFault)
{
    // Makes the next FindFirstFile on folder fail with ERROR_NOT_READY; the listing after it still
    // gets ., .. and inner.txt, so the fault does not last beyond that call.
    InjectFault("FindFirstFile", ERROR_NOT_READY, "folder", 1);
    WIN32_FIND_DATA data;
    EXPECT_EQ(FindFirstFile("T:\\folder\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_EQ(ListAll("T:\\folder\\*").size(), 3u);
}

TEST_F(FindApiTest, RelativePatternUsesTheCurrentDirectory)
{
    const fs::path old = fs::current_path();
    ASSERT_TRUE(SetCurrentDirectory("T:\\folder"));
    const auto found = ListAll("*");
    // The listing is taken first, then the working directory from before the test is put back for
    // later tests.
    fs::current_path(old);
    // Three entries: the two dots and inner.txt.
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(found.count("inner.txt"), 1u);
}

TEST(FindPatternTest, WindowsWildcardRules)
{
    // A ? may match nothing at the end of a name or before a dot, *. selects names with no dot,
    // and brackets, plus signs and parentheses match only themselves.
    const struct {
        const char* spec;
        const char* name;
        bool matches;
    } rows[] = {
        {"*", "anything", true},
        {"*", ".", true},
        {"*.*", "noext", true},
        {"*.*", "a.b", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", ".txt", true},
        {"*.", "noext", true},
        {"*.", "a.b", false},
        {"a.*", "a", true},
        {"a.*", "a.b", true},
        {"a.*", "ab", false},
        {"a?", "a", true},
        {"a?", "ab", true},
        {"a?", "abc", false},
        {"a?.txt", "a.txt", true},
        {"a?.txt", "ab.txt", true},
        {"x(2)*", "x(2) - コピー.txt", true},
        {"x(2)*", "x2.txt", false},
        {"a+b", "A+B", true},
        {"a+b", "aab", false},
        {"[ab]", "[AB]", true},
        {"[ab]", "a", false},
        {"ＡＢ*", "ａｂ", false},  // only ASCII letters fold
        {"日?語", "日本語", true},
        {"?", "日", true},
        {"*本*", "日本語.txt", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.spec << " ~ " << row.name);
        EXPECT_EQ(MatchFindPattern(row.spec, row.name), row.matches);
    }
}

// A matcher that backtracks over every way to split the name among the
// stars would not end on this in any lifetime, so the test's time-out
// catches it; a linear one answers at once.
TEST(FindPatternTest, ManyStarsAgainstALongNameFinish)
{
    // Twenty stars, then a, then twenty stars, then b; the name of 5000 a's has no b, so only the
    // second call matches.
    const std::string spec = std::string(40, '*').insert(20, "a") + "b";
    const std::string name(5000, 'a');
    EXPECT_FALSE(MatchFindPattern(spec, name));
    EXPECT_TRUE(MatchFindPattern(spec, name + "b"));
}

}  // namespace
