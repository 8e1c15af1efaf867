/*
 * Checks that each folder kind (NTFS, VFAT, CD-ROM, placeholder and network-server list) reports
 * its own capability mask, builds the expected renderer, and keeps its concrete type through
 * Clone, NewEmpty and SnapshotTargets. A table of Kind rows drives the two generic tests, so every
 * kind faces the same checks. The local fixture maps drive T to a temporary tree and records
 * operator bodies and message boxes, which lets tests prove that a call did nothing. It covers the
 * VFAT reload, the NTFS sort write-back and CD-ROM refusals. The server fixture creates gvfs-style
 * share folders under a private home to test listing shares and failing on an unknown server.
 */
#include "filelist/ZQCDFS_Files.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQNetServerFolders.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQVFAT_Files.h"
#include "filelist/render/ZQRender.h"
#include "filelist/render/ZQRenderNTFS.h"

#include "platform/LastError.h"
#include "tests/filelist/ZQRecordingOperatorBodies.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// One row of expectations: a factory so each test gets a fresh folder, the exact capability mask,
// and the dynamic type that NewRenderer must return.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<ZQFileOperator>()> make;
    std::uint32_t capabilities;
    // Compared by equality with typeid of the renderer, so a subclass of the expected renderer
    // type would not match.
    const std::type_info& renderer;
};

const std::vector<Kind>& Kinds()
{
    // Function-local static, built on the first call and read by both tests.
    static const std::vector<Kind> kinds = {
        {"NTFS", [] { return std::make_unique<ZQNTFS_Files>(); }, 0x3FFF, typeid(ZQRenderNTFS)},
        {"VFAT", [] { return std::make_unique<ZQVFAT_Files>(); }, 0x3FFF, typeid(ZQRender)},
        {"CDFS", [] { return std::make_unique<ZQCDFS_Files>(); }, 0x51, typeid(ZQRender)},
        {"placeholder", [] { return std::make_unique<ZQNullFiles>(); }, 0, typeid(ZQRender)},
        {"server", [] { return std::make_unique<ZQNetServerFolders>(); }, 0, typeid(ZQRender)},
    };
    return kinds;
}

TEST(ZQFolderKinds, CapabilitiesAndRenderers)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // A new folder for each row, so the item added below never leaks into the next kind.
        const std::unique_ptr<ZQFileOperator> folder = kind.make();
        EXPECT_EQ(folder->GetCapabilities(), kind.capabilities);
        // One item gives RenderLine(0) something to draw.
        AddTestItem(*folder, "a.txt");
        const std::unique_ptr<ZQRender> renderer = folder->NewRenderer();
        // typeid of a dereferenced polymorphic pointer yields the dynamic type, so NTFS must give
        // exactly ZQRenderNTFS and the other four plain ZQRender.
        EXPECT_EQ(typeid(*renderer), kind.renderer);
        // Bound to the folder: it renders the folder's item.
        FileInfoColumns record;
        renderer->Layout(record);
        std::string line;
        renderer->RenderLine(0, line, false);
        EXPECT_NE(line.find("a.txt"), std::string::npos);
        // Every row expects 0 for a T: path.
        EXPECT_EQ(folder->HandlesPath("T:\\x"), 0);
    }
    // A CD-ROM allows copying out and is a real folder, nothing else.
    EXPECT_EQ(ZQFileOperator::kCdromCapabilities,
              ZQFileOperator::kCopyFrom | ZQFileOperator::kReserved10 | ZQFileOperator::kRealFolder);
}

TEST(ZQFolderKinds, ClonesAndEmptyObjectsKeepTheKind)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<ZQFileOperator> folder = kind.make();
        // Path, real path, an item and a mark give the copies state to keep or drop.
        folder->SetPath("T:\\p");
        folder->SetRealPath("T:\\p");
        AddTestItem(*folder, "a.txt", 0, 3);
        folder->MarkAll(true);
        const std::unique_ptr<ZQFileList> clone = folder->Clone();
        const std::unique_ptr<ZQFileOperator> empty = folder->NewEmpty();
        const std::unique_ptr<ZQFileOperator> snapshot = folder->SnapshotTargets();
        // Each copy must be the folder's own kind, not merely a ZQFileList or ZQFileOperator.
        EXPECT_EQ(typeid(*clone), typeid(*folder));
        EXPECT_EQ(typeid(*empty), typeid(*folder));
        EXPECT_EQ(typeid(*snapshot), typeid(*folder));
        // The clone keeps the item and its mark, while the empty object keeps only the kind: no
        // items, no real path, not read.
        EXPECT_EQ(ItemNames(*clone), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(clone->GetMarkCount(), 1);
        EXPECT_EQ(empty->GetCount(), 0);
        EXPECT_TRUE(empty->GetRealPath().IsEmpty());
        EXPECT_FALSE(empty->IsRead());
    }
}

// Temporary tree with a cd folder and a dst folder holding one file. Drive T maps to its root, and
// the UI service and bodies record any message box or operator call.
class ZQLocalKinds : public ::testing::Test {
protected:
    ZQTempTree tree{{"cd/", "cd/disc.txt", "cd/sub/", "dst/", "dst/old.txt"}};
    // Declared after tree because it reads tree.Root(), and members are built in declaration
    // order.
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQScriptedUiService ui;
    ZQRecordingOperatorBodies bodies;
};

TEST_F(ZQLocalKinds, ReloadReadsExceptOnVfat)
{
    ZQNTFS_Files ntfs;
    // An NTFS read lists ".." ahead of the file.
    ASSERT_TRUE(ntfs.Reload("T:\\dst"));
    EXPECT_EQ(ItemNames(ntfs), (std::vector<std::string>{"..", "old.txt"}));

    ZQVFAT_Files vfat;
    // A stale item shows that Reload clears the list.
    AddTestItem(vfat, "stale.txt");
    ASSERT_TRUE(vfat.Reload("T:\\dst"));
    // VFAT Reload succeeds yet leaves no items, while still taking the new real path.
    EXPECT_EQ(vfat.GetCount(), 0);
    EXPECT_EQ(vfat.GetRealPath().GetText(), "T:\\dst");
}

TEST_F(ZQLocalKinds, NtfsSortWriteBackChangesNothing)
{
    ZQNTFS_Files ntfs;
    ASSERT_TRUE(ntfs.Read("T:\\dst"));
    // Returns kDone without calling any operator body. The folder still holds just its one
    // unchanged file.
    EXPECT_EQ(ntfs.WriteSortOrder(), ZQFileOperator::kDone);
    EXPECT_TRUE(bodies.calls.empty());
    EXPECT_EQ(tree.Read("dst/old.txt"), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Host("dst")),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST_F(ZQLocalKinds, CdromAllowsOnlyCopyingOut)
{
    ZQCDFS_Files cd;
    ASSERT_TRUE(cd.Read("T:\\cd"));
    // Puts the cursor on a file so the target-based calls have a target.
    cd.SetCursor(cd.IndexOfName("disc.txt"));
    // Each write-type call returns kFailed quietly: no box, no recorded body, and no folder
    // created on disk.
    EXPECT_EQ(cd.DeleteTargets(), ZQFileOperator::kFailed);
    EXPECT_EQ(cd.RecycleTargets(), ZQFileOperator::kFailed);
    EXPECT_EQ(cd.MakeDirectory("T:\\cd\\new"), ZQFileOperator::kFailed);
    EXPECT_EQ(cd.WriteSortOrder(), ZQFileOperator::kFailed);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(bodies.calls.empty());
    EXPECT_FALSE(tree.Exists("cd/new"));

    ZQNTFS_Files destination;
    // Only the real path is set. CopyTargets records CopyMarked with that path and the single
    // cursor target.
    destination.SetRealPath("T:\\dst");
    EXPECT_EQ(cd.CopyTargets(destination), ZQFileOperator::kDone);
    EXPECT_EQ(bodies.calls, std::vector<std::string>{"CopyMarked(T:\\dst) on 1 targets"});

    // StartWatch and StopWatch report success although no watch runs.
    EXPECT_TRUE(cd.StartWatch());
    EXPECT_FALSE(cd.IsWatching());
    EXPECT_TRUE(cd.StopWatch(true));
}

TEST(ZQNullFiles, APlaceholderShowsNothing)
{
    // A placeholder is unread until Read. It accepts any path with zero items, and every refresh,
    // watch and icon call succeeds while nothing runs.
    ZQNullFiles placeholder;
    EXPECT_FALSE(placeholder.IsRead());
    EXPECT_EQ(placeholder.GetDisplayPath(), "不明");
    EXPECT_TRUE(placeholder.Read("T:\\anything"));
    EXPECT_TRUE(placeholder.IsRead());
    EXPECT_EQ(placeholder.GetCount(), 0);
    // With no items the cursor name is empty.
    EXPECT_EQ(placeholder.GetCursorName().GetText(), "");
    EXPECT_TRUE(placeholder.Reread());
    EXPECT_TRUE(placeholder.Update());
    EXPECT_TRUE(placeholder.StartWatch());
    EXPECT_TRUE(placeholder.StartIconReader());
    EXPECT_FALSE(placeholder.IsWatching());
    EXPECT_FALSE(placeholder.IsIconReaderRunning());
    EXPECT_TRUE(placeholder.StopWatch(true));
    EXPECT_TRUE(placeholder.StopIconReader(true));
}

// Shares of network servers as gvfs mounts them in $XDG_RUNTIME_DIR/gvfs.
class ZQNetServerFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three shares on two servers, under the fixture's home in the smb-share naming form; only
        // the two on srv belong to a read of srv.
        for (const char* share : {"smb-share:server=srv,share=music", "smb-share:server=srv,share=Docs",
                                  "smb-share:server=other,share=pub"})
            std::filesystem::create_directories(home.Home() + "/run/gvfs/" + share);
        // A subfolder inside Docs lets the test open a share and see its contents.
        std::filesystem::create_directories(home.Home() + "/run/gvfs/smb-share:server=srv,share=Docs/inside");
    }

    ZQPrivateHome home;
    // No drive letters are mapped for these tests.
    ZQScopedDrives drives{{}};
    ZQNetServerFolders server;
};

TEST_F(ZQNetServerFoldersTest, ListsTheSharesAsDirectories)
{
    ASSERT_TRUE(server.Read("\\\\srv"));
    // Docs sorts before music, and the share on the other server is left out.
    EXPECT_EQ(ItemNames(server), (std::vector<std::string>{"Docs", "music"}));
    for (int i = 0; i < server.GetCount(); ++i) {
        const ZQFileItem& share = *server.ItemAt(i);
        EXPECT_TRUE(share.IsDirectory());
        // Shares have size 0, a zero write time and a fixed short display string.
        EXPECT_EQ(share.GetSize(), 0u);
        EXPECT_TRUE(share.GetWriteTime().IsZero());
        EXPECT_STREQ(share.GetShortDisplay(), "        .   ");
    }
    // Both shares count as directories.
    EXPECT_EQ(server.GetDirectoryCount(), 2);
    EXPECT_EQ(server.GetPath().GetText(), "\\\\srv");
    EXPECT_EQ(server.GetRealPath().GetText(), "\\\\srv");
    EXPECT_EQ(server.GetDisplayPath(), "\\\\srv");
    EXPECT_EQ(server.GetLastReadError(), 0u);
    EXPECT_TRUE(server.IsRead());
    EXPECT_EQ(server.GetCapabilities(), 0u);

    // A share opens as an ordinary folder.
    ZQNTFS_Files share;
    // Item 0 is Docs after sorting. IndexOfName returns GetCount when the name is missing, so this
    // checks that "inside" is listed.
    ASSERT_TRUE(share.Read(ZQPath("\\\\srv", server.ItemAt(0)->GetNameText())));
    EXPECT_NE(share.IndexOfName("inside"), share.GetCount());
}

TEST_F(ZQNetServerFoldersTest, AnUnknownServerListsNothingAndFails)
{
    ASSERT_TRUE(server.Read("\\\\srv"));
    // After a good read, an unknown server returns false, clears the earlier shares and sets
    // ERROR_BAD_NETPATH. It shows the failed path, still counts as read and is not busy.
    EXPECT_FALSE(server.Read("\\\\nobody"));
    EXPECT_EQ(server.GetCount(), 0);
    EXPECT_EQ(server.GetLastReadError(), plat::ERROR_BAD_NETPATH);
    EXPECT_EQ(server.GetDisplayPath(), "\\\\nobody");
    EXPECT_TRUE(server.IsRead());
    EXPECT_FALSE(server.IsBusy());
}

}  // namespace
