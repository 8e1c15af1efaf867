// Every plat call that fails leaves its reason in the last error: a caller
// that tells the user why something could not be done reads it there, and
// an error left at 0 would tell "この操作を正しく終了しました。". One table
// of failing calls across the whole API, each checked for the Windows code
// it gives; the last error is set to 0 before each call, so a call that
// fails without setting it is caught.

#include "platform/ChangeApi.h"
#include "platform/CodePageApi.h"
#include "platform/ConfinedFolder.h"
#include "platform/FileApi.h"
#include "platform/FileReplace.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/MemoryApi.h"
#include "platform/ModuleApi.h"
#include "platform/NetworkApi.h"
#include "platform/ProcessApi.h"
#include "platform/ProcessRun.h"
#include "platform/Profile.h"
#include "platform/ShellFolders.h"
#include "platform/SyncApi.h"
#include "platform/TimeApi.h"
#include "platform/TrashApi.h"
#include "platform/TreeApi.h"
#include "platform/VolumeApi.h"
#include "platform/VolumeMount.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedVariable.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace plat;

// One row of the table: a label, a callable that makes one plat call and turns that call's own
// failure convention (a false BOOL, INVALID_HANDLE_VALUE, WAIT_FAILED, nullptr or an empty string)
// into true, and the code the last error must then hold.
struct FailingCall {
    // Label shown through SCOPED_TRACE so that a failing row names itself; it plays no part in the
    // call.
    const char* what;
    /// Makes the call; true when it failed.
    std::function<bool()> fails;
    // Expected last error after the failure; a row giving ERROR_SUCCESS here could never pass,
    // because Check also requires a nonzero code.
    DWORD error;
};

// Each test gets a fresh temporary tree with file.txt, folder/inner.txt and an empty folder,
// mapped as drive T; the rows use Q: as a drive letter that has no mapping here, so Q paths stand
// for a drive that is not there.
class FailingCallsTest : public ::testing::Test {
protected:
    // Declared before m_drives because members are built in declaration order and m_drives's
    // initializer reads m_tree.Root(); swapping the two would map T to the root of a tree not yet
    // made.
    ZQTempTree m_tree{{"file.txt", "folder/", "folder/inner.txt", "empty/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQPrivateHome m_home;
};

// Runs the rows in order inside one fixture, so a row that changes the tree or the environment is
// seen by every later row; such rows are placed last in their tables.
void Check(const std::vector<FailingCall>& calls)
{
    for (const FailingCall& call : calls) {
        SCOPED_TRACE(call.what);
        // Cleared before each call so that a call that fails without setting a reason reads back
        // ERROR_SUCCESS, instead of the code some earlier row left behind.
        SetLastError(ERROR_SUCCESS);
        if (!call.fails()) {
            // A call that succeeds leaves no reason to check, so the row is reported and its error
            // comparison skipped rather than failing twice on a meaningless code.
            ADD_FAILURE() << "the call did not fail";
            continue;
        }
        // Read once, so that both checks below compare the same value.
        const DWORD error = GetLastError();
        // Kept apart from the equality check so that a failure with no reason at all gets its own
        // message, distinct from a failure that gives the wrong code.
        EXPECT_NE(error, ERROR_SUCCESS);
        EXPECT_EQ(error, call.error);
    }
}

// Path rows tell "the last name is missing" (ERROR_FILE_NOT_FOUND) from "a folder on the way is
// missing or is a file" (ERROR_PATH_NOT_FOUND); an empty path counts as the second kind, and an
// unmapped drive letter does too.
TEST_F(FailingCallsTest, PathCallsSayWhyTheyFailed)
{
    // Out-parameters captured by reference; they outlive the lambdas, which only run inside the
    // Check call below.
    WIN32_FILE_ATTRIBUTE_DATA data;
    FileIdentity identity;
    std::string contents;
    Check({
        {"GetFileAttributes of a missing file",
         [] { return GetFileAttributes("T:\\missing") == INVALID_FILE_ATTRIBUTES; }, ERROR_FILE_NOT_FOUND},
        {"GetFileAttributes through a file",
         [] { return GetFileAttributes("T:\\file.txt\\x") == INVALID_FILE_ATTRIBUTES; }, ERROR_PATH_NOT_FOUND},
        {"GetFileAttributes on a drive that is not there",
         [] { return GetFileAttributes("Q:\\x") == INVALID_FILE_ATTRIBUTES; }, ERROR_PATH_NOT_FOUND},
        {"GetFileAttributesEx of a missing folder's file",
         [&] { return !GetFileAttributesEx("T:\\missing\\x", &data); }, ERROR_PATH_NOT_FOUND},
        {"SetFileAttributes of a missing file",
         [] { return !SetFileAttributes("T:\\missing", FILE_ATTRIBUTE_HIDDEN); }, ERROR_FILE_NOT_FOUND},
        {"CreateDirectory where a file is", [] { return !CreateDirectory("T:\\file.txt"); }, ERROR_ALREADY_EXISTS},
        {"CreateDirectory through a file", [] { return !CreateDirectory("T:\\file.txt\\x"); }, ERROR_PATH_NOT_FOUND},
        {"CreateDirectory in a missing folder", [] { return !CreateDirectory("T:\\missing\\x"); }, ERROR_PATH_NOT_FOUND},
        {"CreateDirectory of an empty path", [] { return !CreateDirectory(""); }, ERROR_PATH_NOT_FOUND},
        {"RemoveDirectory of a file", [] { return !RemoveDirectory("T:\\file.txt"); }, ERROR_DIRECTORY},
        {"RemoveDirectory of a full folder", [] { return !RemoveDirectory("T:\\folder"); }, ERROR_DIR_NOT_EMPTY},
        {"DeleteFile of a folder", [] { return !DeleteFile("T:\\folder"); }, ERROR_ACCESS_DENIED},
        {"DeleteFile of a missing file", [] { return !DeleteFile("T:\\missing"); }, ERROR_FILE_NOT_FOUND},
        {"MoveFile of a missing file", [] { return !MoveFile("T:\\missing", "T:\\moved"); }, ERROR_FILE_NOT_FOUND},
        {"MoveFile onto a folder", [] { return !MoveFile("T:\\file.txt", "T:\\folder"); }, ERROR_ALREADY_EXISTS},
        {"MoveFileEx over a folder",
         [] { return !MoveFileEx("T:\\file.txt", "T:\\folder", MOVEFILE_REPLACE_EXISTING); }, ERROR_ACCESS_DENIED},
        {"CopyFile of a folder", [] { return !CopyFile("T:\\folder", "T:\\copy", TRUE); }, ERROR_ACCESS_DENIED},
        {"CopyFile onto an existing file",
         [] { return !CopyFile("T:\\folder\\inner.txt", "T:\\file.txt", TRUE); }, ERROR_FILE_EXISTS},
        {"GetFileIdentity of a missing file", [&] { return !GetFileIdentity("T:\\missing", &identity); },
         ERROR_FILE_NOT_FOUND},
        {"GetLongPathName of a missing file", [] { return GetLongPathName("T:\\missing").empty(); },
         ERROR_FILE_NOT_FOUND},
        {"GetFinalPathName of a missing file", [] { return GetFinalPathName("T:\\missing").empty(); },
         ERROR_FILE_NOT_FOUND},
        {"SetCurrentDirectory to a file", [] { return !SetCurrentDirectory("T:\\file.txt"); }, ERROR_DIRECTORY},
        {"ReplaceFileContents through a file", [] { return !ReplaceFileContents("T:\\file.txt\\x", "text"); },
         ERROR_PATH_NOT_FOUND},
        {"ReplaceFileContents of a folder", [] { return !ReplaceFileContents("T:\\folder", "text"); },
         ERROR_ACCESS_DENIED},
        {"ReadFileContents of a missing file", [&] { return !ReadFileContents("T:\\missing", &contents); },
         ERROR_FILE_NOT_FOUND},
        {"CreateFile of a missing file",
         [] { return CreateFile("T:\\missing", GENERIC_READ, OPEN_EXISTING) == INVALID_HANDLE_VALUE; },
         ERROR_FILE_NOT_FOUND},
        {"GetVolumePathName on no drive", [] { return GetVolumePathName("Q:\\x").empty(); }, ERROR_PATH_NOT_FOUND},
        {"ToHost of an unknown drive", [] { return ToHost("Q:\\x").empty(); }, ERROR_PATH_NOT_FOUND},
        {"MoveToTrash of a missing file", [] { return !MoveToTrash("T:\\missing"); }, ERROR_FILE_NOT_FOUND},
        {"GetTempFileName in a missing folder", [] { return GetTempFileName("T:\\missing", "zq").empty(); },
         ERROR_DIRECTORY},
        {"GetIdentityChain of an empty path", [] { return !GetIdentityChain("", nullptr); }, ERROR_PATH_NOT_FOUND},
        {"GetVolumeInformation of no drive",
         [] {
             // A local in the lambda, since only the failure is checked and the filled structure
             // is never read.
             VolumeInformation info;
             return !GetVolumeInformation("Q:\\", &info);
         },
         ERROR_PATH_NOT_FOUND},
        {"SetVolumeLabel", [] { return !SetVolumeLabel("T:\\", "x"); }, ERROR_NOT_SUPPORTED},
        {"GetDiskFreeSpaceEx of no drive",
         [] {
             // Zeroed so that the call reads no indeterminate values; the row looks only at the
             // result and the last error.
             ULONGLONG a = 0, b = 0, c = 0;
             return !GetDiskFreeSpaceEx("Q:\\", &a, &b, &c);
         },
         ERROR_PATH_NOT_FOUND},
        {"GetDiskFreeSpace of no drive",
         [] {
             DWORD a = 0, b = 0, c = 0, d = 0;
             return !GetDiskFreeSpace("Q:\\", &a, &b, &c, &d);
         },
         ERROR_PATH_NOT_FOUND},
        {"GetTrashFolder of no drive", [] { return GetTrashFolder("Q:\\x").empty(); }, ERROR_PATH_NOT_FOUND},
    });
}

// Handle rows pass INVALID_HANDLE_VALUE or nullptr as handles no call handed out, and expect
// ERROR_INVALID_HANDLE; the two UnmapViewOfFile rows instead expect ERROR_INVALID_PARAMETER for an
// address that is no view.
TEST_F(FailingCallsTest, HandleAndListingCallsSayWhyTheyFailed)
{
    WIN32_FIND_DATA find;
    LONGLONG size = 0;
    DWORD count = 0;
    // Four bytes serve both as the read and write buffer and as a stack address that no
    // MapViewOfFile ever returned.
    char buffer[4];
    // Zero-initialized so SetFileTime is handed defined values even though the handle is invalid.
    FILETIME time{};
    Check({
        {"FindFirstFile with no match", [&] { return FindFirstFile("T:\\nothing*", &find) == INVALID_HANDLE_VALUE; },
         ERROR_FILE_NOT_FOUND},
        {"FindFirstFile in a missing folder",
         [&] { return FindFirstFile("T:\\missing\\*", &find) == INVALID_HANDLE_VALUE; }, ERROR_PATH_NOT_FOUND},
        {"FindNextFile at the end",
         [&] {
             // A pattern with no wildcard matches the single entry file.txt, so the next
             // FindNextFile has nothing left and must fail with ERROR_NO_MORE_FILES.
             const HANDLE handle = FindFirstFile("T:\\file.txt", &find);
             // If FindFirstFile itself fails, failed stays false and the row reports "did not
             // fail" rather than blaming FindNextFile for FindFirstFile's error.
             const bool failed = handle != INVALID_HANDLE_VALUE && !FindNextFile(handle, &find);
             // Saved before FindClose and put back after it, so the code Check reads is
             // FindNextFile's, whatever closing the search does to the last error.
             const DWORD error = GetLastError();
             FindClose(handle);
             SetLastError(error);
             return failed;
         },
         ERROR_NO_MORE_FILES},
        {"FindClose of no search", [] { return !FindClose(INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
        {"ReadFile of no file", [&] { return !ReadFile(INVALID_HANDLE_VALUE, buffer, 4, &count); },
         ERROR_INVALID_HANDLE},
        {"WriteFile of no file", [&] { return !WriteFile(INVALID_HANDLE_VALUE, buffer, 4, &count); },
         ERROR_INVALID_HANDLE},
        {"GetFileSizeEx of no file", [&] { return !GetFileSizeEx(INVALID_HANDLE_VALUE, &size); },
         ERROR_INVALID_HANDLE},
        {"GetFileTime of no file", [&] { return !GetFileTime(INVALID_HANDLE_VALUE, &time, &time, &time); },
         ERROR_INVALID_HANDLE},
        {"CloseHandle of no handle", [] { return !CloseHandle(INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
        {"MapViewOfFile of no file", [] { return MapViewOfFile(INVALID_HANDLE_VALUE, 4) == nullptr; },
         ERROR_INVALID_HANDLE},
        {"UnmapViewOfFile of no view", [&] { return !UnmapViewOfFile(buffer); }, ERROR_INVALID_PARAMETER},
        {"FindFirstChangeNotification on a file",
         [] {
             // A change notification needs a folder: on a file it gives ERROR_DIRECTORY, while on
             // a missing path (next row) it gives ERROR_FILE_NOT_FOUND rather than the path calls'
             // ERROR_PATH_NOT_FOUND.
             return FindFirstChangeNotification("T:\\file.txt", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME) ==
                    INVALID_HANDLE_VALUE;
         },
         ERROR_DIRECTORY},
        {"FindFirstChangeNotification on a missing folder",
         [] {
             return FindFirstChangeNotification("T:\\missing", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME) ==
                    INVALID_HANDLE_VALUE;
         },
         ERROR_FILE_NOT_FOUND},
        {"WaitForSingleObject on no handle", [] { return WaitForSingleObject(INVALID_HANDLE_VALUE, 0) == WAIT_FAILED; },
         ERROR_INVALID_HANDLE},
        {"SetEvent of no event", [] { return !SetEvent(INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
        {"ResetEvent of no event", [] { return !ResetEvent(INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
        {"FindNextChangeNotification of none", [] { return !FindNextChangeNotification(INVALID_HANDLE_VALUE); },
         ERROR_INVALID_HANDLE},
        {"FindCloseChangeNotification of none", [] { return !FindCloseChangeNotification(INVALID_HANDLE_VALUE); },
         ERROR_INVALID_HANDLE},
        {"WaitForMultipleObjects of no handles", [] { return WaitForMultipleObjects(0, nullptr, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_PARAMETER},
        {"SetFilePointerEx of no file", [&] { return !SetFilePointerEx(INVALID_HANDLE_VALUE, 0, &size, 0); },
         ERROR_INVALID_HANDLE},
        {"SetFileTime of no file", [&] { return !SetFileTime(INVALID_HANDLE_VALUE, &time, &time, &time); },
         ERROR_INVALID_HANDLE},
        {"UnmapViewOfFile of nothing", [] { return !UnmapViewOfFile(nullptr); }, ERROR_INVALID_PARAMETER},
    });
}

// Tree rows work relative to a real open handle on T:\folder, which is both the parent and, for
// copies and moves, the destination folder.
TEST_F(FailingCallsTest, TreeCallsSayWhyTheyFailed)
{
    const HANDLE folder = OpenTreeFolder("T:\\folder");
    // Asserted before the table so that rows never run against an invalid parent, which would make
    // them fail with ERROR_INVALID_HANDLE instead of the codes listed.
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    TreeEntry entry;
    // Out flag for the create calls; its value is never checked, only the failure.
    BOOL created = FALSE;
    Check({
        {"OpenTreeFolder of a missing folder", [] { return OpenTreeFolder("T:\\missing") == INVALID_HANDLE_VALUE; },
         ERROR_PATH_NOT_FOUND},
        {"OpenTreeFolder of a file", [] { return OpenTreeFolder("T:\\file.txt") == INVALID_HANDLE_VALUE; },
         ERROR_PATH_NOT_FOUND},
        {"OpenTreeSubfolder of a file",
         [&] { return OpenTreeSubfolder(folder, "inner.txt") == INVALID_HANDLE_VALUE; }, ERROR_DIRECTORY},
        {"CreateTreeSubfolder where a file is",
         [&] { return CreateTreeSubfolder(folder, "inner.txt", folder, &created) == INVALID_HANDLE_VALUE; },
         ERROR_ALREADY_EXISTS},
        {"CreateTreeFolder in a missing folder",
         [&] { return CreateTreeFolder("T:\\missing\\new", folder, &created) == INVALID_HANDLE_VALUE; },
         ERROR_PATH_NOT_FOUND},
        {"FinishTreeFolder of no folders",
         [] { return !FinishTreeFolder(INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
        {"NextTreeEntry of no folder", [&] { return !NextTreeEntry(INVALID_HANDLE_VALUE, &entry); },
         ERROR_INVALID_HANDLE},
        {"GetTreeFolderIdentity of no folder",
         [] {
             FileIdentity identity;
             return !GetTreeFolderIdentity(INVALID_HANDLE_VALUE, &identity);
         },
         ERROR_INVALID_HANDLE},
        {"CopyTreeFolderAttributes of no folders",
         [] { return !CopyTreeFolderAttributes(INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
        {"CopyTreeEntry of a missing file",
         [&] {
             // Built by hand because no listing returned it: the name does not exist in folder, so
             // the copy must fail with ERROR_FILE_NOT_FOUND when it looks for its source.
             TreeEntry missing;
             missing.name = "missing";
             missing.attributes = FILE_ATTRIBUTE_NORMAL;
             return !CopyTreeEntry(folder, missing, folder, "copy", TREE_COPY_FAIL_IF_EXISTS, {});
         },
         ERROR_FILE_NOT_FOUND},
        {"DeleteTreeEntry of a missing file", [&] { return !DeleteTreeEntry(folder, "missing"); },
         ERROR_FILE_NOT_FOUND},
        {"RemoveTreeFolder of a missing folder", [&] { return !RemoveTreeFolder(folder, "missing"); },
         ERROR_FILE_NOT_FOUND},
        {"MoveTreeEntry of a missing file",
         [&] { return !MoveTreeEntry(folder, "missing", folder, "moved", {}); }, ERROR_FILE_NOT_FOUND},
    });
    // Reached even when rows fail, because Check reports through EXPECT and ADD_FAILURE and always
    // returns.
    CloseHandle(folder);
}

// Process rows separate an empty command line (ERROR_INVALID_PARAMETER) from a program that cannot
// be found (ERROR_FILE_NOT_FOUND); the CreateProcess row with {"PATH=/usr/bin"} hands the child an
// environment whose only search folder is /usr/bin.
TEST_F(FailingCallsTest, ProcessModuleAndNamedObjectCallsSayWhyTheyFailed)
{
    // Output and exit code buffers for the RunProcess rows; only the failure and the last error
    // are checked, never their contents.
    std::string output;
    DWORD exitCode = 0;
    Check({
        {"StartDetachedProcess of nothing", [] { return !StartDetachedProcess({}); }, ERROR_INVALID_PARAMETER},
        {"StartDetachedProcess of a missing program",
         [] { return !StartDetachedProcess({"/nonexistent/zqy-no-program"}); }, ERROR_FILE_NOT_FOUND},
        {"CreateProcess in a file",
         [] { return !CreateProcess({"true"}, GetEnvironmentStrings(), "T:\\file.txt", nullptr); }, ERROR_DIRECTORY},
        {"RunProcess of a missing program",
         [&] { return !RunProcess({"/nonexistent/zqy-no-program"}, 16, &output, &exitCode); }, ERROR_FILE_NOT_FOUND},
        {"GetExitCodeProcess of no process", [&] { return !GetExitCodeProcess(nullptr, &exitCode); },
         ERROR_INVALID_HANDLE},
        {"LoadLibrary of a missing file", [] { return LoadLibrary("T:\\missing.so") == nullptr; }, ERROR_MOD_NOT_FOUND},
        {"LoadLibrary of a file that is no library", [] { return LoadLibrary("T:\\file.txt") == nullptr; },
         ERROR_BAD_EXE_FORMAT},
        {"FreeLibrary of no library", [] { return !FreeLibrary(nullptr); }, ERROR_INVALID_HANDLE},
        {"CreateProcess of nothing", [] { return !CreateProcess({}, GetEnvironmentStrings(), {}, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"CreateProcess of a missing program",
         [] { return !CreateProcess({"zqy-no-such-program"}, {"PATH=/usr/bin"}, {}, nullptr); }, ERROR_FILE_NOT_FOUND},
        {"RunProcess of nothing", [&] { return !RunProcess({}, 16, &output, &exitCode); }, ERROR_INVALID_PARAMETER},
        {"CloseProcessPolitely of no process", [] { return !CloseProcessPolitely(nullptr); }, ERROR_INVALID_HANDLE},
        {"TerminateProcess of no process", [] { return !TerminateProcess(nullptr, 1); }, ERROR_INVALID_HANDLE},
        {"SearchPath for a missing program", [] { return SearchPath("/usr/bin:/bin", "zqy-no-such-program").empty(); },
         ERROR_FILE_NOT_FOUND},
        {"SearchProgramPath for a missing program",
         [] { return SearchProgramPath("zqy-no-such-program").empty(); }, ERROR_FILE_NOT_FOUND},
        {"LoadLibraryInstance of a missing file", [] { return LoadLibraryInstance("T:\\missing.so") == nullptr; },
         ERROR_MOD_NOT_FOUND},
        {"GetModuleFileName of no library", [] { return GetModuleFileName(HMODULE{}).empty(); }, ERROR_INVALID_HANDLE},
        {"CloseMutex of no mutex", [] { return !CloseMutex(nullptr); }, ERROR_INVALID_HANDLE},
        {"CreateWindowEndpoint without a handler",
         [] { return CreateWindowEndpoint("zqy-failing-calls-none", {}) == nullptr; }, ERROR_INVALID_PARAMETER},
        {"CloseWindowEndpoint of none", [] { return !CloseWindowEndpoint(nullptr); }, ERROR_INVALID_HANDLE},
        {"FindWindow of nobody", [] { return !FindWindow("zqy-failing-calls-none"); }, ERROR_FILE_NOT_FOUND},
        {"WNetGetConnection of no drive",
         [] {
             // Receives the remote name; WNetGetConnection reports its result as a return code,
             // checked against NO_ERROR, yet the row still expects the last error to be
             // ERROR_BAD_DEVICE.
             std::string remote;
             return WNetGetConnection("Q:", &remote) != NO_ERROR;
         },
         ERROR_BAD_DEVICE},
        {"Append of an unsupported pair",
         [] {
             // A converter built with a code page name no converter knows; the failure is checked
             // at Append, the first call that converts anything.
             CodePageConverter converter("NO-SUCH-CODE", "UTF-8");
             std::string_view in = "x";
             std::string out;
             return !converter.Append(in, out);
         },
         ERROR_NOT_SUPPORTED},
        {"Append of bytes that are no UTF-8",
         [] {
             CodePageConverter converter("CP932", "UTF-8");
             std::string_view in = "\xFF\xFE";
             std::string out;
             return !converter.Append(in, out);
         },
         ERROR_NO_UNICODE_TRANSLATION},
        {"OpenMutex of a mutex nobody holds", [] { return OpenMutex("zqy-failing-calls-none") == nullptr; },
         ERROR_FILE_NOT_FOUND},
        {"SendWindowMessage to nobody", [] { return !SendWindowMessage("zqy-failing-calls-none", "x"); },
         ERROR_FILE_NOT_FOUND},
    });
}

// The store cannot be written where a file stands in place of its folder.
TEST_F(FailingCallsTest, ProfileCallsSayWhyTheyFailed)
{
    // The store's location comes from XDG_CONFIG_HOME, asserted set here so that the earlier rows
    // test the profile calls and not a missing location.
    const std::string config = plat::GetEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.empty());
    std::string bytes;
    // An entry name holding a line break is refused with ERROR_INVALID_PARAMETER, and deleting the
    // section named by an empty string with ERROR_ACCESS_DENIED.
    Check({
        {"WriteProfileString of an entry no store holds", [] { return !WriteProfileString("Options", "a\nb", "x"); },
         ERROR_INVALID_PARAMETER},
        {"GetProfileBinary of a missing entry", [&] { return !GetProfileBinary("Options", "missing", &bytes); },
         ERROR_FILE_NOT_FOUND},
        {"DeleteProfileEntry of a missing entry", [] { return !DeleteProfileEntry("Options", "missing"); },
         ERROR_FILE_NOT_FOUND},
        {"DeleteProfileSection of a missing section", [] { return !DeleteProfileSection("Missing"); },
         ERROR_FILE_NOT_FOUND},
        {"DeleteProfileSection of the application key", [] { return !DeleteProfileSection(""); },
         ERROR_ACCESS_DENIED},
        {"WriteProfileInt where the store cannot be saved",
         [&] {
             // Creates a plain file in the tree root and points XDG_CONFIG_HOME at it, so that the
             // store's folder path runs through a file and the write fails with
             // ERROR_PATH_NOT_FOUND.
             m_tree.Add("config-file", "in the way");
             // The variable object lives only until the lambda returns; this row is last in the
             // table, so no other row sees the changed tree or variable.
             const ZQScopedVariable home("XDG_CONFIG_HOME", m_tree.Host("config-file"));
             return !WriteProfileInt("Options", "Value", 1);
         },
         ERROR_PATH_NOT_FOUND},
    });
}

// Time rows hand each conversion a value outside its range and expect ERROR_INVALID_PARAMETER.
TEST_F(FailingCallsTest, TimeCallsSayWhyTheyFailed)
{
    FILETIME file{};
    SYSTEMTIME system{};
    WORD date = 0;
    WORD time = 0;
    // All 64 bits set, the largest FILETIME, which lies beyond the range FileTimeToSystemTime
    // accepts.
    const FILETIME tooLate = U64ToFileTime(~std::uint64_t{0});
    // The Unix epoch, 1970, comes before 1980, so no DOS date can hold it.
    const FILETIME before1980 = FileTimeFromUnix(0, 0);
    Check({
        {"SystemTimeToFileTime of month 13",
         [&] {
             // Year and day are valid so that the month alone is out of range.
             SYSTEMTIME bad{};
             bad.wYear = 2000;
             bad.wMonth = 13;
             bad.wDay = 1;
             return !SystemTimeToFileTime(&bad, &file);
         },
         ERROR_INVALID_PARAMETER},
        {"FileTimeToSystemTime beyond its range", [&] { return !FileTimeToSystemTime(&tooLate, &system); },
         ERROR_INVALID_PARAMETER},
        {"DosDateTimeToFileTime of month 0", [&] { return !DosDateTimeToFileTime(0x0020, 0, &file); },
         ERROR_INVALID_PARAMETER},
        {"FileTimeToDosDateTime before 1980", [&] { return !FileTimeToDosDateTime(&before1980, &date, &time); },
         ERROR_INVALID_PARAMETER},
    });
}

// Confined-folder calls take a list of names below the opened folder: a missing name gives
// ERROR_FILE_NOT_FOUND, a file on the way gives ERROR_DIRECTORY, and ".." is refused with
// ERROR_INVALID_NAME.
TEST_F(FailingCallsTest, ConfinedFolderCallsSayWhyTheyFailed)
{
    ConfinedFolder folder("T:\\folder");
    // Asserted first so that the rows test GetEntry, CreateFolders and CreateFile on an open
    // folder, not a failed open.
    ASSERT_TRUE(folder.IsOpen());
    WIN32_FILE_ATTRIBUTE_DATA data;
    Check({
        {"GetEntry of a missing entry", [&] { return !folder.GetEntry({"missing"}, &data); }, ERROR_FILE_NOT_FOUND},
        {"CreateFolders through a file", [&] { return !folder.CreateFolders({"inner.txt", "x"}); }, ERROR_DIRECTORY},
        {"CreateFile with a bad name", [&] { return folder.CreateFile({".."}) == nullptr; }, ERROR_INVALID_NAME},
    });
}

}  // namespace
