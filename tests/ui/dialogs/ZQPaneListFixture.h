#pragma once
// A folder factory whose pane 0 shows a folder of a temporary tree mapped
// to drive T:, for dialogs that work on a pane's list; a private home and
// the scripted user interface.

#include "options/ZQOptions.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ZQPaneListFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    ZQPaneListFixture()
        : tree({"apple.txt", "avocado.txt", "banana.txt", "cherry.txt", "sub/a.txt", "settings/"}),
          drives({{'T', tree.Root()}})
    {
    }

    void SetUp() override
    {
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        factory = ZQFolderFactory::GetInstance();
        ASSERT_NE(factory, nullptr);
    }

    void TearDown() override
    {
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
        ZQOptions::ConfigDir.Set(m_oldConfigDir);
    }

    /// Reads `path` into a new folder object shown in pane 0; null when
    /// it cannot be read.
    ZQFileOperator* Show(const std::string& path)
    {
        std::unique_ptr<ZQFileOperator> list = factory->CreateFolder(ZQPath(path));
        if (!list || !list->Reread())
            return nullptr;
        ZQFileOperator* shown = list.get();
        factory->InstallList(0, 0, std::move(list));
        return shown;
    }

    static int IndexOf(const ZQFileOperator& list, const std::string& name)
    {
        const int index = list.IndexOfName(name);
        EXPECT_LT(index, list.GetCount()) << name;
        return index;
    }

    ZQPrivateHome home;
    ZQScriptedUiService ui;
    ZQTempTree tree;
    ZQScopedDrives drives;
    ZQFolderFactory* factory = nullptr;

private:
    ZQPath m_oldConfigDir;
};
