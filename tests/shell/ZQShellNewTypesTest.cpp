/*
 * Tests how new-file templates are read from a folder, filtered and sorted, and how a new file is
 * made from one under a free name. The fixture maps a private home to drive H and a temporary tree
 * with an out folder to T; AddTemplate writes straight into the home's Templates folder through
 * the host file system.
 */
#include "shell/ZQShellNewTypes.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ZQShellNewTypesTest : public ::testing::Test {
protected:
    ZQShellNewTypesTest() : m_tree({"out/"}), m_drives({{'T', m_tree.Root()}, {'H', m_home.Home()}}) {}

    void AddTemplate(const std::string& name, const std::string& contents)
    {
        std::ofstream(m_home.Home() + "/Templates/" + name) << contents;
    }

    ZQPrivateHome m_home;
    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQShellNewTypesTest, TemplatesAreSortedByDescriptionWithoutTheExcludedKinds)
{
    AddTemplate("b.txt", "");
    AddTemplate("a.odt", "");
    AddTemplate("A.md", "");
    AddTemplate("shortcut.lnk", "");
    AddTemplate("case.BFC", "");
    AddTemplate(".hidden", "");
    AddTemplate("Makefile", "");
    fs::create_directories(m_home.Home() + "/Templates/folder");
    ZQShellNewTypes types;
    types.Load("H:\\Templates");
    std::vector<std::string> seen;
    for (const ZQShellNewType& type : types.GetTypes())
        seen.push_back(type.description + "|" + type.extension + "|" + type.file.GetText());
    // The description is the name without its extension; "A" and "Makefile" come before "a" in
    // byte order. The shortcut, the BFC file, the hidden file and the subfolder are left out.
    EXPECT_EQ(seen, (std::vector<std::string>{"A|md|H:\\Templates\\A.md", "Makefile||H:\\Templates\\Makefile",
                                              "a|odt|H:\\Templates\\a.odt", "b|txt|H:\\Templates\\b.txt"}));
    ZQShellNewTypes none;
    none.Load("H:\\missing");
    // A missing folder still counts as loaded, with no types.
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_TRUE(none.GetTypes().empty());
}

TEST_F(ZQShellNewTypesTest, ANewFileTakesTheTemplateUnderTheNextFreeName)
{
    AddTemplate("文書.txt", "template text\n");
    AddTemplate("Makefile", "all:\n");
    // Must run after the templates are written, since the list ShellNewTypes returns is read from
    // them here.
    LoadShellNewTypes();
    ASSERT_EQ(ShellNewTypes().GetTypes().size(), 2u);
    m_tree.Add("out/新規文書.txt", "mine");
    ZQPath made;
    // Index 1 is the .txt template, as "Makefile" sorts before the Japanese name; 新規文書.txt is
    // taken, so "(2)" is added.
    ASSERT_TRUE(CreateShellNewFile(1, "T:\\out", &made));
    EXPECT_EQ(made.GetText(), "T:\\out\\新規文書(2).txt");
    EXPECT_EQ(m_tree.Read("out/新規文書(2).txt"), "template text\n");
    EXPECT_EQ(m_tree.Read("out/新規文書.txt"), "mine");
    ASSERT_TRUE(CreateShellNewFile(0, "T:\\out", &made));
    // With no extension, the new name is the prefix followed by the whole description.
    EXPECT_EQ(m_tree.Read("out/新規Makefile"), "all:\n");
    // Indexes outside 0 to 1 and a missing folder both fail.
    EXPECT_FALSE(CreateShellNewFile(2, "T:\\out"));
    EXPECT_FALSE(CreateShellNewFile(-1, "T:\\out"));
    EXPECT_FALSE(CreateShellNewFile(0, "T:\\missing"));
}

}  // namespace
