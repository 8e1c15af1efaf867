#pragma once
// A settings folder for one test: drive T: mapped to a temporary tree whose
// "settings" folder is the option ConfigDir, restored afterwards.

#include "options/ZQOptions.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>

class ZQSettingsFolderTest : public ::testing::Test {
protected:
    ZQSettingsFolderTest() : tree({"settings/"}), drives({{'T', tree.Root()}})
    {
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
    }
    ~ZQSettingsFolderTest() override { ZQOptions::ConfigDir.Set(m_oldConfigDir); }

    /// The settings file's text.
    std::string Read(const std::string& name) const { return tree.Read("settings/" + name); }
    void Write(const std::string& name, const std::string& text) { tree.Add("settings/" + name, text); }

    ZQTempTree tree;
    ZQScopedDrives drives;

private:
    ZQPath m_oldConfigDir;
};
