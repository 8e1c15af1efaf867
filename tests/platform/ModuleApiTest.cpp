#include "platform/ModuleApi.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(ModuleApiTest, LoadsALibraryAndFindsItsSymbolsByName)
{
    const std::string library = FromHost(ZQY_TEST_PLAT_LIBRARY);
    HMODULE module = LoadLibrary(library);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleFileName(module), library);
    // A symbol of the library itself: the last-error getter.
    EXPECT_NE(GetProcAddress(module, "_ZN4plat12GetLastErrorEv"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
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
    }
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetModuleFileName(nullptr), "");
}
