/*
 * Tests ConfinedFolder, which writes files under one root folder without any name or symbolic link
 * letting a write land outside it. A file is made with CreateFile and filled with Write, and it is
 * put in place only by Commit. Commit applies the times, attributes and permissions of a
 * ConfinedFileInfo and then replaces or refuses an existing file. The Put helper runs that
 * sequence, and the tests check the resulting host files with std::filesystem and stat.
 */
#include "platform/ConfinedFolder.h"

#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <filesystem>
#include <iterator>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Writes `contents` at `components` and puts the file in place.
BOOL Put(ConfinedFolder& folder, const NameComponents& components, const std::string& contents,
         const ConfinedFileInfo& info = {}, bool replace = true)
{
    // When CreateFile refuses the name, its last error is left for the caller; && skips Commit if
    // Write fails, and the file is then dropped uncommitted as the pointer goes out of scope.
    std::unique_ptr<ConfinedFile> file = folder.CreateFile(components);
    if (!file)
        return FALSE;
    return file->Write(contents.data(), contents.size()) && file->Commit(info, replace);
}

}  // namespace

TEST(ConfinedFolderTest, MakesTheFolderAndWritesFilesWithTheirTimesAndAttributes)
{
    ZQTempTree tree;
    // Neither new nor deeper exists yet; opening the folder creates both.
    ConfinedFolder folder(FromHost(tree.Host("new/deeper")));
    ASSERT_TRUE(folder.IsOpen());
    ConfinedFileInfo info;
    info.write = FileTimeFromUnix(1500000000, 0);
    info.attributes = FILE_ATTRIBUTE_READONLY;
    info.permissions = 04755;
    // CreateFile makes the intermediate components a and b.
    ASSERT_TRUE(Put(folder, {"a", "b", "c.txt"}, "data", info));
    EXPECT_EQ(tree.Read("new/deeper/a/b/c.txt"), "data");
    struct stat st {};
    ASSERT_EQ(::stat(tree.Host("new/deeper/a/b/c.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    // The read-only attribute takes the write bits off the requested 04755 and the set-user-id bit
    // is dropped, while owner execute stays.
    EXPECT_EQ(st.st_mode & 07222, 0u);  // no write bits, no set-id bits
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(folder.GetEntry({"a", "b", "c.txt"}, &data));
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_FALSE(folder.GetEntry({"a", "missing"}, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(ConfinedFolderTest, RefusesNamesAndLinksThatLeadOutside)
{
    ZQTempTree tree({"inside/", "outside/", "inside/file"});
    fs::create_directory_symlink(tree.Host("outside"), tree.Host("inside/link"));
    ConfinedFolder folder(FromHost(tree.Host("inside")));
    struct Case {
        NameComponents components;
        DWORD error;
    };
    // Dot entries, empty names, names with a slash and an empty list are invalid names; a link on
    // the way gives ERROR_CANT_RESOLVE_FILENAME and a regular file on the way gives
    // ERROR_DIRECTORY.
    const Case cases[] = {
        {{"..", "x"}, ERROR_INVALID_NAME},
        {{"a/b"}, ERROR_INVALID_NAME},
        {{"."}, ERROR_INVALID_NAME},
        {{""}, ERROR_INVALID_NAME},
        {{}, ERROR_INVALID_NAME},
        {{"link", "x"}, ERROR_CANT_RESOLVE_FILENAME},
        {{"file", "x"}, ERROR_DIRECTORY},
    };
    for (const Case& test : cases) {
        // front() is undefined on the empty list, hence the fixed label for that case.
        SCOPED_TRACE(test.components.empty() ? "(none)" : test.components.front());
        EXPECT_EQ(folder.CreateFile(test.components), nullptr);
        EXPECT_EQ(GetLastError(), test.error);
        EXPECT_FALSE(folder.CreateFolders(test.components));
    }
    // After every refused call, including those through the link, nothing may have appeared
    // outside.
    EXPECT_TRUE(fs::is_empty(tree.Host("outside")));
    // A link in the file's own place is replaced, never written through.
    ASSERT_TRUE(Put(folder, {"link"}, "replaced the link"));
    EXPECT_FALSE(fs::is_symlink(tree.Host("inside/link")));
    EXPECT_TRUE(fs::is_empty(tree.Host("outside")));
}

TEST(ConfinedFolderTest, AFileIsInPlaceOnlyOnceCommittedAndNeverOverAFolder)
{
    ZQTempTree tree({"root/", "root/taken.txt", "root/dir/"});
    ConfinedFolder folder(FromHost(tree.Host("root")));
    {
        std::unique_ptr<ConfinedFile> dropped = folder.CreateFile({"dropped.txt"});
        ASSERT_NE(dropped, nullptr);
        dropped->Write("half", 4);
    }
    // Only taken.txt and dir remain: the uncommitted write left no file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Host("root")), fs::directory_iterator()), 2);

    // With replace false an existing file is refused and its empty contents stay as they were.
    EXPECT_FALSE(Put(folder, {"taken.txt"}, "new", {}, false));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(tree.Read("root/taken.txt"), "");
    EXPECT_TRUE(Put(folder, {"taken.txt"}, "new"));
    EXPECT_EQ(tree.Read("root/taken.txt"), "new");
    // Committing over a folder fails, and the count of two shows that no staged file was left
    // behind.
    EXPECT_FALSE(Put(folder, {"dir"}, "over a folder"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Host("root")), fs::directory_iterator()), 2);
}
