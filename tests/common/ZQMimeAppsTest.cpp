/*
 * Tests ZQMimeApps against a layout on drive T with one config folder, holding a general and a
 * GNOME-specific association list, and two data folders whose applications subfolders hold desktop
 * entries. The fixture builds the tree anew for each test. Apps picks the desktop names, so the
 * GNOME list counts only when "GNOME" is passed. The tests cover the order ApplicationsFor gives,
 * lookup by Find, and the single answer of Associated, including entries reached only through a
 * folder's mimeinfo.cache.
 */
#include "common/ZQMimeApps.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a visible application entry; more is appended after the MimeType line, as the helper's
// NoDisplay key is.
std::string App(const std::string& name, const std::string& types, const std::string& more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true %f\nMimeType=" + types + "\n" + more;
}

class ZQMimeAppsTest : public ::testing::Test {
protected:
    // m_tree is declared before m_drives, so it is constructed first and its Root already exists
    // when the drive is mapped.
    ZQMimeAppsTest() : m_drives({{'T', m_tree.Root()}})
    {
        m_tree.Add("data1/applications/editor.desktop", App("First editor", "text/plain;"));
        // This Hidden entry shares its id with a visible one in data2; Find("gone.desktop") must
        // still give nothing, so the earlier folder's hidden entry masks the later one.
        m_tree.Add("data1/applications/gone.desktop", "[Desktop Entry]\nHidden=true\n");
        m_tree.Add("data1/applications/hidden-helper.desktop", App("Helper", "text/plain;", "NoDisplay=true\n"));
        m_tree.Add("data1/applications/missing.desktop",
                   "[Desktop Entry]\nType=Application\nName=Missing\nExec=no-such-program-zq %f\nMimeType=text/plain;\n");
        m_tree.Add("data2/applications/editor.desktop", App("Second editor", "text/plain;"));
        m_tree.Add("data2/applications/gone.desktop", App("Gone", "text/plain;"));
        m_tree.Add("data2/applications/viewer.desktop", App("Viewer", "text/plain;image/png;"));
        m_tree.Add("data2/applications/unwanted.desktop", App("Unwanted", "text/plain;"));
        // An entry in a subfolder gets an id with the folder joined by a dash, kde-c.desktop,
        // which is the id Find accepts.
        m_tree.Add("data2/applications/kde/c.desktop", App("C tool", "text/x-c;"));
        m_tree.Add("config/mimeapps.list", "[Default Applications]\ntext/plain=viewer.desktop\nimage/png=viewer.desktop\n"
                                           "[Removed Associations]\ntext/plain=unwanted.desktop;\n");
        m_tree.Add("config/gnome-mimeapps.list",
                   "[Default Applications]\ntext/plain=missing.desktop;editor.desktop;\n"
                   "[Added Associations]\ntext/plain=hidden-helper.desktop;\n");
    }

    ZQMimeApps Apps(const std::vector<std::string>& desktops) const
    {
        return ZQMimeApps({"T:\\config"}, {"T:\\data1", "T:\\data2"}, desktops);
    }

    static std::vector<std::string> Names(const std::vector<ZQDesktopEntry>& entries)
    {
        std::vector<std::string> names;
        for (const ZQDesktopEntry& entry : entries)
            names.push_back(entry.GetName());
        return names;
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQMimeAppsTest, TheDesktopsDefaultComesFirstThenTheAssociations)
{
    // The GNOME list's first default is not installed; its second one is
    // the first folder's editor, which hides the second folder's. The
    // helper comes only because it is added; the deleted and the removed
    // entries do not come at all.
    EXPECT_EQ(Names(Apps({"GNOME"}).ApplicationsFor({"text/plain"})),
              (std::vector<std::string>{"First editor", "Helper", "Viewer"}));
    // Without the GNOME list the general default stands.
    EXPECT_EQ(Names(Apps({}).ApplicationsFor({"text/plain"})), (std::vector<std::string>{"Viewer", "First editor"}));
}

TEST_F(ZQMimeAppsTest, ATypesOwnApplicationsComeBeforeThoseOfTheTypesItDerivesFrom)
{
    // The default for the parent type still leads; of the rest, C tool for text/x-c comes before
    // First editor for text/plain, following the order the types are given.
    EXPECT_EQ(Names(Apps({}).ApplicationsFor({"text/x-c", "text/plain"})),
              (std::vector<std::string>{"Viewer", "C tool", "First editor"}));
    ASSERT_NE(Apps({}).Find("kde-c.desktop"), nullptr);
    EXPECT_EQ(Apps({}).Find("gone.desktop"), nullptr);
    EXPECT_EQ(Apps({}).Find("missing.desktop"), nullptr);
    // A type that no list, entry or cache names gives an empty list rather than failing.
    EXPECT_TRUE(Apps({}).ApplicationsFor({"application/x-nothing"}).empty());
}

TEST_F(ZQMimeAppsTest, TheAssociatedEntryNeedsNoInstalledProgramAndComesFromTheCacheToo)
{
    // The general default is taken even when its program is missing; a
    // type no list names finds its entry through the folder's cache.
    m_tree.Add("config/mimeapps.list", "[Default Applications]\ntext/plain=missing.desktop\n");
    // This entry has neither Name nor Type. gone.desktop, listed first in the cache, is not found,
    // so Associated goes on to cached.desktop.
    m_tree.Add("data2/applications/cached.desktop", "[Desktop Entry]\nExec=cached-tool %f\n");
    m_tree.Add("data2/applications/mimeinfo.cache", "[MIME Cache]\ntext/x-cached=gone.desktop;cached.desktop;\n");
    const ZQMimeApps apps = Apps({});
    ASSERT_NE(apps.Associated("text/plain"), nullptr);
    EXPECT_EQ(apps.Associated("text/plain")->GetName(), "Missing");
    ASSERT_NE(apps.Associated("text/x-cached"), nullptr);
    EXPECT_EQ(apps.Associated("text/x-cached")->GetExec(), "cached-tool %f");
    EXPECT_EQ(apps.Associated("application/x-nothing"), nullptr);
}

}  // namespace
