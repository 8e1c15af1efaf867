/*
 * Checks which list class the folder factory returns for a typed path. The choice depends on the
 * drive's file-system name, on a server path, or on archive and tray files. The fixture mounts
 * four temporary roots as drives, three of them with a file-system suffix, and installs fake
 * archive libraries. The factory is reached through a static instance, so the destructor shuts it
 * down after every test.
 */
#include "filelist/ZQFolderFactory.h"

#include "filelist/ZQCDFS_Files.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQNetServerFolders.h"
#include "filelist/ZQVFAT_Files.h"
#include "filelist/virtual/ZQFileTray.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"
#include "tests/filelist/ZQFakeArchivers.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

// `typeid(void)` stands for "no list", so a row can expect the factory to return nothing.
const std::type_index kNone = typeid(void);

// Applying typeid to the dereferenced list yields its most derived class, so the check can tell,
// for example, `ZQVFAT_Files` apart from a base class.
std::type_index KindOf(const ZQFileOperator* list)
{
    return list != nullptr ? std::type_index(typeid(*list)) : kNone;
}

class ZQFolderFactoryCreateTest : public ::testing::Test {
protected:
    ZQFolderFactoryCreateTest()
    {
        for (const char* folder : {"n", "f", "c", "e"})
            m_tree.Add(std::string(folder) + "/sub/");
    }

    // AllowNewInstance follows Shutdown so that a later GetInstance builds a fresh factory instead
    // of reusing this test's one.
    ~ZQFolderFactoryCreateTest() override
    {
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
    }

    ZQFolderFactory& Factory() { return *ZQFolderFactory::GetInstance(); }

    ZQScriptedUiService m_ui;
    ZQPrivateHome m_home;
    ZQTempTree m_tree{{"n/a.zip", "n/b.txt", "n/t.ftr", "n/dir.zip/", "n/setup.exe", "n/a.jar", "n/x.tar.gz"}};
    // The text after the host path names the volume's file system; T has no suffix.
    ZQScopedDrives m_drives{{{'T', m_tree.Host("n")},
                             {'U', m_tree.Host("f") + ":FAT32"},
                             {'V', m_tree.Host("c") + ":CDFS"},
                             {'W', m_tree.Host("e") + ":ext2"}}};
    // The first argument lists the loaded libraries and the second the self-extracting files; the
    // executable test clears each one in turn.
    ZQFakeArchivers m_archivers{{ZQArchiverCheck::kUnlha32}, {"T:\\setup.exe"}};
};

TEST_F(ZQFolderFactoryCreateTest, DirectoriesGetTheKindOfTheirVolumesFileSystem)
{
    struct Row {
        const char* path;
        std::type_index kind;
    };
    // "t:\\DIR.ZIP" is a folder that happens to be named like an archive, so it lists as a
    // directory. FAT32, ext2 and the unmapped Q: all fall to `ZQVFAT_Files`. The paths come back
    // exactly as typed, in case and trailing backslash.
    const Row rows[] = {
        {"T:\\", typeid(ZQNTFS_Files)},
        {"t:\\DIR.ZIP", typeid(ZQNTFS_Files)},
        {"U:\\sub", typeid(ZQVFAT_Files)},
        {"V:\\", typeid(ZQCDFS_Files)},
        {"V:\\sub\\", typeid(ZQCDFS_Files)},
        // A file-system name that is neither family, and a missing drive.
        {"W:\\sub", typeid(ZQVFAT_Files)},
        {"Q:\\", typeid(ZQVFAT_Files)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const std::unique_ptr<ZQFileOperator> list = Factory().CreateFolder(row.path);
        ASSERT_EQ(KindOf(list.get()), row.kind);
        EXPECT_EQ(list->GetPath().GetText(), row.path);
        EXPECT_EQ(list->GetRealPath().GetText(), row.path);
        EXPECT_FALSE(list->IsRead());
    }
}

TEST_F(ZQFolderFactoryCreateTest, ServerGetsTheShareListingWithoutPaths)
{
    const std::unique_ptr<ZQFileOperator> list = Factory().CreateFolder("\\\\server");
    ASSERT_EQ(KindOf(list.get()), std::type_index(typeid(ZQNetServerFolders)));
    EXPECT_TRUE(list->GetPath().IsEmpty());
}

TEST_F(ZQFolderFactoryCreateTest, ArchivesAndTraysGetTheirKinds)
{
    struct Row {
        const char* path;
        std::type_index kind;
        const char* logicalPath;
    };
    // The logical path is cut at the archive, keeping the typed case "A.ZIP". Archives are created
    // unread, and a tray's path is the whole typed path.
    const Row rows[] = {
        {"T:\\a.zip", typeid(ZQZIP_Files), "T:\\a.zip"},
        // What follows an archive that cannot be read is not looked for.
        {"T:\\A.ZIP\\docs\\readme.txt", typeid(ZQZIP_Files), "T:\\A.ZIP"},
        // Typed paths open archives that Enter would only view.
        {"T:\\a.jar\\META-INF", typeid(ZQZIP_Files), "T:\\a.jar"},
        {"T:\\x.tar.gz", typeid(ZQTarFiles), "T:\\x.tar.gz"},
        {"T:\\setup.exe", typeid(ZQLZH_Files), "T:\\setup.exe"},
        // An existing tray file opens as a tray.
        {"T:\\t.ftr", typeid(ZQFileTray), "T:\\t.ftr"},
        // Neither a folder nor an archive.
        {"T:\\b.txt", kNone, ""},
        {"T:\\b.txt\\inner", kNone, ""},
        {"T:\\missing", kNone, ""},
        {"T:\\missing.zip\\x", kNone, ""},
        {"T:\\gone.ftr", kNone, ""},
        {"", kNone, ""},
        // Names that could climb out of an archive are refused.
        {"T:\\a.zip\\..\\b.txt", kNone, ""},
        {"T:\\a.zip\\.\\x", kNone, ""},
        {"T:\\a.zip/../x", kNone, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const std::unique_ptr<ZQFileOperator> list = Factory().CreateFolder(row.path);
        ASSERT_EQ(KindOf(list.get()), row.kind);
        if (list) {
            EXPECT_EQ(list->GetPath().GetText(), row.logicalPath);
            EXPECT_FALSE(list->IsRead() && dynamic_cast<const ZQArchiveFiles*>(list.get()) != nullptr);
        }
        if (const auto* archive = dynamic_cast<const ZQArchiveFiles*>(list.get())) {
            EXPECT_EQ(archive->GetArchivePath().GetText(), row.logicalPath);
        }
        if (const auto* tray = dynamic_cast<const ZQFileTray*>(list.get())) {
            EXPECT_EQ(tray->GetTrayPath().GetText(), row.path);
        }
    }
    // None of the paths, the refused ones included, may put a status message on screen.
    EXPECT_TRUE(m_ui.StatusTexts().empty());
}

TEST_F(ZQFolderFactoryCreateTest, ExecutableIsAnArchiveOnlyWhenTheLzhLibraryTakesIt)
{
    // An executable is opened as an archive only when the LZH library is loaded and the file is
    // also known as self-extracting; removing either one gives null.
    m_archivers.loaded.clear();
    EXPECT_EQ(Factory().CreateFolder("T:\\setup.exe"), nullptr);
    m_archivers.loaded = {ZQArchiverCheck::kUnlha32};
    m_archivers.selfExtracting.clear();
    EXPECT_EQ(Factory().CreateFolder("T:\\setup.exe"), nullptr);
}

}  // namespace
