#include "filelist/ZQFolderFactory.h"

#include "filelist/ZQCDFS_Files.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQNetServerFolders.h"
#include "filelist/ZQNullFiles.h"
#include "filelist/ZQVFAT_Files.h"
#include "filelist/virtual/ZQFileTray.h"
#include "tests/filelist/ZQFakeArchivers.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

const std::type_index kNone = typeid(void);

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

    ~ZQFolderFactoryCreateTest() override
    {
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
    }

    ZQFolderFactory& Factory() { return *ZQFolderFactory::GetInstance(); }

    ZQScriptedUiService m_ui;
    ZQPrivateHome m_home;
    ZQTempTree m_tree{{"n/a.zip", "n/b.txt", "n/t.ftr", "n/dir.zip/", "n/setup.exe", "n/a.jar", "n/x.tar.gz"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Host("n")},
                             {'U', m_tree.Host("f") + ":FAT32"},
                             {'V', m_tree.Host("c") + ":CDFS"},
                             {'W', m_tree.Host("e") + ":ext2"}}};
    ZQFakeArchivers m_archivers{{ZQArchiverCheck::kUnlha32}, {"T:\\setup.exe"}};
};

TEST_F(ZQFolderFactoryCreateTest, DirectoriesGetTheKindOfTheirVolumesFileSystem)
{
    struct Row {
        const char* path;
        std::type_index kind;
    };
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

TEST_F(ZQFolderFactoryCreateTest, ArchivesAndTraysGetThePlaceholderAndSaySo)
{
    const std::string archiveText = "書庫フォルダは未実装です";
    struct Row {
        const char* path;
        std::type_index kind;
        const char* logicalPath;
        const std::string* status;
    };
    const Row rows[] = {
        {"T:\\a.zip", typeid(ZQNullFiles), "T:\\a.zip", &archiveText},
        {"T:\\A.ZIP\\docs\\readme.txt", typeid(ZQNullFiles), "T:\\A.ZIP", &archiveText},
        // Typed paths open archives that Enter would only view.
        {"T:\\a.jar\\META-INF", typeid(ZQNullFiles), "T:\\a.jar", &archiveText},
        {"T:\\x.tar.gz", typeid(ZQNullFiles), "T:\\x.tar.gz", &archiveText},
        {"T:\\setup.exe", typeid(ZQNullFiles), "T:\\setup.exe", &archiveText},
        // An existing tray file opens as a tray.
        {"T:\\t.ftr", typeid(ZQFileTray), "T:\\t.ftr", nullptr},
        // Neither a folder nor an archive.
        {"T:\\b.txt", kNone, "", nullptr},
        {"T:\\b.txt\\inner", kNone, "", nullptr},
        {"T:\\missing", kNone, "", nullptr},
        {"T:\\missing.zip\\x", kNone, "", nullptr},
        {"T:\\gone.ftr", kNone, "", nullptr},
        {"", kNone, "", nullptr},
        // Names that could climb out of an archive are refused.
        {"T:\\a.zip\\..\\b.txt", kNone, "", nullptr},
        {"T:\\a.zip\\.\\x", kNone, "", nullptr},
        {"T:\\a.zip/../x", kNone, "", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const std::size_t before = m_ui.StatusTexts().size();
        const std::unique_ptr<ZQFileOperator> list = Factory().CreateFolder(row.path);
        ASSERT_EQ(KindOf(list.get()), row.kind);
        const std::vector<std::string> texts = m_ui.StatusTexts();
        if (row.status) {
            EXPECT_EQ(list->GetPath().GetText(), row.logicalPath);
            ASSERT_EQ(texts.size(), before + 1);
            EXPECT_EQ(texts.back(), *row.status);
        } else {
            EXPECT_EQ(texts.size(), before);
        }
        if (const auto* tray = dynamic_cast<const ZQFileTray*>(list.get())) {
            EXPECT_EQ(tray->GetTrayPath().GetText(), row.path);
            EXPECT_EQ(tray->GetPath().GetText(), row.path);
        }
    }
}

TEST_F(ZQFolderFactoryCreateTest, ExecutableIsAnArchiveOnlyWhenTheLzhLibraryTakesIt)
{
    m_archivers.loaded.clear();
    EXPECT_EQ(Factory().CreateFolder("T:\\setup.exe"), nullptr);
    m_archivers.loaded = {ZQArchiverCheck::kUnlha32};
    m_archivers.selfExtracting.clear();
    EXPECT_EQ(Factory().CreateFolder("T:\\setup.exe"), nullptr);
}

}  // namespace
