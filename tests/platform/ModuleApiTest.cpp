/*
 * Tests the module loader: loading a library by path, looking up its symbols by name, loading
 * separate instances of one library, and the error codes set when a load fails. Plain loads of the
 * same path share one copy of the probe library's static counter, while each LoadLibraryInstance
 * gets a counter of its own. The tests read that counter through the probe's ProbeNext export.
 * Every error code is read through GetLastError right after the call it belongs to, before any
 * other call can overwrite it.
 */
#include "platform/ModuleApi.h"

#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace plat;

TEST(ModuleApiTest, LoadsALibraryAndFindsItsSymbolsByName)
{
    const std::string library = FromHost(ZQY_TEST_PLAT_LIBRARY);
    HMODULE module = LoadLibrary(library);
    ASSERT_NE(module, nullptr);
    // The file name of a loaded module must be exactly the path it was loaded from, in program
    // form, which FromHost gives for the host path.
    EXPECT_EQ(GetModuleFileName(module), library);
    // A symbol of the library itself: the last-error getter.
    EXPECT_NE(GetProcAddress(module, "_ZN4plat12GetLastErrorEv"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    // A failed symbol lookup must set ERROR_PROC_NOT_FOUND as the last error.
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(module));
}

namespace {

// Calls the probe's ProbeNext export through the given handle and returns its result, or -1 when
// the symbol is not found, so a missing export shows up as a wrong number instead of a crash.
int Next(HMODULE module)
{
    const auto next = reinterpret_cast<int (*)()>(GetProcAddress(module, "ProbeNext"));
    return next != nullptr ? next() : -1;
}

// Whether this process maps a file of the folder, a deleted one too. The
// folder itself is shared with tests running beside this one, so what it
// holds says nothing of this process.
bool MapsAFileOf(const std::string& hostFolder)
{
    // Each line of /proc/self/maps describes one mapping of this process with its file path, so a
    // substring match finds any mapping of a file under the folder.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(hostFolder) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST(ModuleApiTest, EachInstanceHasStaticDataOfItsOwnAndNoFileOnDisk)
{
    const std::string library = FromHost(ZQY_TEST_PROBE_LIBRARY);
    const std::string temp = ToHost(GetTempPath());

    HMODULE shared = LoadLibrary(library);
    HMODULE sharedAgain = LoadLibrary(library);
    HMODULE first = LoadLibraryInstance(library);
    HMODULE second = LoadLibraryInstance(library);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both plain loads share one counter, so the call through sharedAgain goes on at 2; each
    // instance starts a counter of its own at 1.
    EXPECT_EQ(Next(shared), 1);
    EXPECT_EQ(Next(sharedAgain), 2);
    EXPECT_EQ(Next(first), 1);
    EXPECT_EQ(Next(first), 2);
    EXPECT_EQ(Next(second), 1);
    EXPECT_EQ(GetModuleFileName(first), library);
    // The instances must not be mapped from copies placed in the temp folder.
    EXPECT_FALSE(MapsAFileOf(temp));

    // A new instance after one has gone starts afresh, whatever it reuses.
    EXPECT_TRUE(FreeLibrary(first));
    HMODULE third = LoadLibraryInstance(library);
    // third starts at 1 while second goes on at 2: freeing first neither passes its state on nor
    // disturbs the other instance.
    EXPECT_EQ(Next(third), 1);
    EXPECT_EQ(Next(second), 2);
    for (HMODULE module : {shared, sharedAgain, second, third})
        EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModuleApiTest, FailuresSayWhy)
{
    ZQTempTree tree;
    tree.Add("text.so", "not a library");
    struct Case {
        std::string path;
        DWORD error;
    };
    // An empty path is a bad parameter; a missing file and a folder are both no module; a text
    // file under a library name is a bad format. Each case is checked for both loaders.
    const Case cases[] = {
        {"", ERROR_INVALID_PARAMETER},
        {FromHost(tree.Host("missing.so")), ERROR_MOD_NOT_FOUND},
        {FromHost(tree.Root()), ERROR_MOD_NOT_FOUND},
        {FromHost(tree.Host("text.so")), ERROR_BAD_EXE_FORMAT},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(LoadLibrary(test.path), nullptr);
        EXPECT_EQ(GetLastError(), test.error);
        EXPECT_EQ(LoadLibraryInstance(test.path), nullptr);
        EXPECT_EQ(GetLastError(), test.error);
    }
    // Freeing a null handle fails with ERROR_INVALID_HANDLE, and a null handle has no file name.
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetModuleFileName(nullptr), "");
}
