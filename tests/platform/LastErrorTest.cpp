/*
 * Tests four things: the per-thread last-error value, the Japanese texts FormatMessage gives for
 * error codes, the errno-to-code table of detail::ErrorFromErrno and FailErrno, and fault
 * injection. InjectFault makes a named call fail with a chosen code for paths matching a pattern,
 * optionally only a given number of times, until ClearFaults. The fixture maps drive T: onto a
 * temp tree so calls can use drive paths. Tests that arm faults clear them again, because the
 * armed faults reach every call made after InjectFault.
 */
#include "platform/LastError.h"

#include "platform/FileApi.h"
#include "platform/detail/Errors.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace plat;

TEST(LastErrorTest, EachThreadHasItsOwn)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // 99 only shows that GetLastError overwrote it: a new thread starts at ERROR_SUCCESS, and its
    // own SetLastError never reaches the main thread.
    DWORD seenByOther = 99;
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    });
    other.join();
    EXPECT_EQ(seenByOther, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(LastErrorTest, JapaneseTexts)
{
    const struct {
        DWORD code;
        const char* text;
    } rows[] = {
        {ERROR_FILE_NOT_FOUND, "指定されたファイルが見つかりません。"},
        {ERROR_PATH_NOT_FOUND, "指定されたパスが見つかりません。"},
        {ERROR_ACCESS_DENIED, "アクセスが拒否されました。"},
        {ERROR_NOT_SAME_DEVICE, "システムはファイルを異なるディスク ドライブに移動できません。"},
        {ERROR_FILE_EXISTS, "ファイルが存在します。"},
        {ERROR_DISK_FULL, "ディスクに十分な空き領域がありません。"},
        {ERROR_DIR_NOT_EMPTY, "ディレクトリが空ではありません。"},
        {ERROR_ALREADY_EXISTS, "既に存在するファイルを作成することはできません。"},
        {ERROR_DIRECTORY, "ディレクトリ名が無効です。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(FormatMessage(row.code), row.text);
    }
}

TEST(LastErrorTest, EveryCodePlatSetsHasItsOwnText)
{
    // Each code needs a distinct text that ends in the Japanese full stop and does not contain its
    // number, which sets it apart from the fallback used for unknown codes.
    const DWORD codes[] = {ERROR_SUCCESS, ERROR_INVALID_FUNCTION, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                           ERROR_TOO_MANY_OPEN_FILES, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE,
                           ERROR_NOT_ENOUGH_MEMORY, ERROR_INVALID_DRIVE, ERROR_CURRENT_DIRECTORY,
                           ERROR_NOT_SAME_DEVICE, ERROR_NO_MORE_FILES, ERROR_WRITE_PROTECT, ERROR_NOT_READY,
                           ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_HANDLE_EOF, ERROR_HANDLE_DISK_FULL,
                           ERROR_NOT_SUPPORTED, ERROR_BAD_NETPATH, ERROR_FILE_EXISTS, ERROR_INVALID_PARAMETER,
                           ERROR_BROKEN_PIPE, ERROR_DISK_FULL, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_NAME,
                           ERROR_DIR_NOT_EMPTY, ERROR_BAD_PATHNAME, ERROR_BUSY, ERROR_ALREADY_EXISTS,
                           ERROR_BAD_EXE_FORMAT, ERROR_FILENAME_EXCED_RANGE, ERROR_FILE_TOO_LARGE, ERROR_DIRECTORY,
                           ERROR_OPERATION_ABORTED, ERROR_NO_UNICODE_TRANSLATION, ERROR_NO_ASSOCIATION, ERROR_IO_DEVICE, ERROR_CANCELLED,
                           ERROR_REQUEST_ABORTED, ERROR_CANT_RESOLVE_FILENAME};
    std::vector<std::string> seen;
    for (const DWORD code : codes) {
        SCOPED_TRACE(code);
        const std::string text = FormatMessage(code);
        // The fallback text for an unknown code contains its number, as UnknownCodeNamesTheNumber
        // shows, so a text without it is a real entry.
        EXPECT_EQ(text.find(std::to_string(code)), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("。")) << text;
        // Two codes sharing one text would make this comparison with every earlier text fail.
        for (const auto& other : seen)
            EXPECT_NE(text, other);
        seen.push_back(text);
    }
}

TEST(LastErrorTest, UnknownCodeNamesTheNumber)
{
    const std::string text = FormatMessage(54321);
    EXPECT_NE(text.find("54321"), std::string::npos) << text;
}

TEST(LastErrorTest, ErrnoTable)
{
    const struct {
        int error;
        DWORD code;
    } rows[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND},   {ENOTDIR, ERROR_PATH_NOT_FOUND},    {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},     {EEXIST, ERROR_ALREADY_EXISTS},     {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EXDEV, ERROR_NOT_SAME_DEVICE},   {ENOSPC, ERROR_DISK_FULL},          {EDQUOT, ERROR_DISK_FULL},
        {EFBIG, ERROR_FILE_TOO_LARGE},    {EROFS, ERROR_WRITE_PROTECT},       {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EBADF, ERROR_INVALID_HANDLE},     {EINVAL, ERROR_INVALID_PARAMETER},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
        {EBUSY, ERROR_BUSY},              {EIO, ERROR_IO_DEVICE},             {ENOTSUP, ERROR_NOT_SUPPORTED},
        {EILSEQ, ERROR_NO_UNICODE_TRANSLATION}, {ENOTCONN, ERROR_BAD_NETPATH}, {EPIPE, ERROR_BROKEN_PIPE},
        {EWOULDBLOCK, ERROR_LOCK_VIOLATION}, {ENOEXEC, ERROR_BAD_EXE_FORMAT}, {12345, ERROR_INVALID_FUNCTION},
    };
    // An errno missing from the table, like 12345, maps to ERROR_INVALID_FUNCTION. FailErrno
    // returns FALSE and leaves the same mapped code as the last error.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(detail::ErrorFromErrno(row.error), row.code);
        // Resetting first shows that FailErrno set the code, not an earlier row.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(detail::FailErrno(row.error), FALSE);
        EXPECT_EQ(GetLastError(), row.code);
    }
}

class FaultInjectionTest : public ::testing::Test {
protected:
    // Clearing in the destructor keeps a fault left armed by a failed assertion or an unspent
    // count from reaching the next test.
    ~FaultInjectionTest() override { ClearFaults(); }
    // m_tree is declared before m_drives because members are built in declaration order and the
    // drive mapping reads m_tree.Root().
    ZQTempTree m_tree{{std::string("victim.txt"), std::string("other.txt")}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(FaultInjectionTest, FailsTheNamedCallForMatchingPathsOnly)
{
    // The upper-case pattern still matches victim.txt, so the match ignores case; other.txt does
    // not match and is deleted.
    InjectFault("DeleteFile", ERROR_SHARING_VIOLATION, "VICTIM");
    EXPECT_FALSE(DeleteFile("T:\\victim.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(m_tree.Exists("victim.txt"));
    EXPECT_NE(GetFileAttributes("T:\\victim.txt"), INVALID_FILE_ATTRIBUTES);  // another call is untouched
    EXPECT_TRUE(DeleteFile("T:\\other.txt"));
    ClearFaults();
    EXPECT_TRUE(DeleteFile("T:\\victim.txt"));
}

TEST_F(FaultInjectionTest, CountLimitsTheFailures)
{
    // An empty pattern matches every path, so the first two calls fail and the third succeeds;
    // arming with a count of 0 makes no call fail.
    InjectFault("GetFileAttributes", ERROR_NOT_READY, {}, 2);
    EXPECT_EQ(GetFileAttributes("T:\\other.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_EQ(GetFileAttributes("T:\\victim.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributes("T:\\other.txt"), INVALID_FILE_ATTRIBUTES);
    InjectFault("GetFileAttributes", ERROR_NOT_READY, {}, 0);
    EXPECT_NE(GetFileAttributes("T:\\other.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FaultInjectionTest, CountHoldsAcrossThreads)
{
    constexpr int kFailures = 50;
    // Eight threads make 320 calls against 50 allowed failures, so exactly 50 may fail only if the
    // count is used up one at a time across threads.
    InjectFault("GetFileAttributes", ERROR_IO_DEVICE, "other", kFailures);
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                // GetLastError is read on the calling thread right after its own failure, so the
                // code belongs to that call.
                if (GetFileAttributes("T:\\other.txt") == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_IO_DEVICE)
                    ++failed;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failed, kFailures);
}

}  // namespace
