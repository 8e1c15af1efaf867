#include "ui/views/CBaseView.h"

#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/views/DIBManager.h"
#include "ui/views/DIBSection.h"

#include <QColor>
#include <QImage>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class CBaseViewTest : public ::testing::Test {
protected:
    CBaseViewTest() : m_tree({"settings/"}), m_drives({{'T', m_tree.Root()}}) { EnsureTestApplication(); }

    void SetUp() override { DIBManager::AllowNewInstance(); }
    void TearDown() override
    {
        DIBManager::Destroy();
        DIBManager::AllowNewInstance();
    }

    /// A bitmap file of one colour; its write time set to `time` when given.
    void WriteBitmap(const std::string& name, QColor color, QSize size = QSize(4, 3))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString(m_tree.Host(name)), "BMP"));
    }
    void SetWriteTime(const std::string& name, fs::file_time_type time)
    {
        fs::last_write_time(m_tree.Host(name), time);
    }

    static QColor PixelOf(const CBaseView& view)
    {
        return view.GetWallpaper()->Image().pixelColor(0, 0);
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(CBaseViewTest, ViewsShareAnUnchangedFileAndReloadAChangedOne)
{
    WriteBitmap("wall.bmp", Qt::red);
    const auto second = fs::last_write_time(m_tree.Host("wall.bmp"));
    const auto whole = std::chrono::floor<std::chrono::seconds>(second);
    SetWriteTime("wall.bmp", whole + std::chrono::milliseconds(100));

    CBaseView first(0);
    CBaseView other(1);
    first.SetWallpaper("T:\\wall.bmp", 0);
    other.SetWallpaper("T:\\wall.bmp", 0);
    ASSERT_TRUE(first.HasWallpaper());
    EXPECT_EQ(first.GetWallpaper(), other.GetWallpaper());
    EXPECT_EQ(PixelOf(first), QColor(Qt::red));

    // Rewritten within the same second with a picture of the same size:
    // only the fraction of the second tells the two files apart.
    WriteBitmap("wall.bmp", Qt::green);
    SetWriteTime("wall.bmp", whole + std::chrono::milliseconds(600));
    other.SetWallpaper("T:\\wall.bmp", 0);
    EXPECT_NE(first.GetWallpaper(), other.GetWallpaper());
    EXPECT_EQ(PixelOf(other), QColor(Qt::green));
    EXPECT_EQ(PixelOf(first), QColor(Qt::red));

    // Same second, same fraction, another size.
    WriteBitmap("wall.bmp", Qt::blue, QSize(8, 8));
    SetWriteTime("wall.bmp", whole + std::chrono::milliseconds(600));
    first.SetWallpaper("T:\\wall.bmp", 0);
    EXPECT_EQ(PixelOf(first), QColor(Qt::blue));
}

TEST_F(CBaseViewTest, CacheKeyCarriesTimeFractionSizeAndPath)
{
    WriteBitmap("a.bmp", Qt::red);
    const std::string key = CBaseView::WallpaperKey("T:\\a.bmp");
    EXPECT_NE(key.find("T:\\a.bmp"), std::string::npos);
    const auto whole = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(m_tree.Host("a.bmp")));
    SetWriteTime("a.bmp", whole + std::chrono::milliseconds(250));
    const std::string quarter = CBaseView::WallpaperKey("T:\\a.bmp");
    SetWriteTime("a.bmp", whole + std::chrono::milliseconds(750));
    EXPECT_NE(CBaseView::WallpaperKey("T:\\a.bmp"), quarter);
    EXPECT_EQ(CBaseView::WallpaperKey("T:\\missing.bmp"), "");
}

TEST_F(CBaseViewTest, EmptyPathDropsThePictureAndClearsTheFlags)
{
    WriteBitmap("wall.bmp", Qt::red);
    CBaseView view(0);
    view.SetWallpaper("T:\\wall.bmp", 0x2 | 0x10);
    EXPECT_EQ(view.GetWallpaperFlags(), 0x12);
    view.SetWallpaper("", 0x2 | 0x10);
    EXPECT_EQ(view.GetWallpaperFlags(), 0);
    EXPECT_EQ(view.GetWallpaperPath(), "");
    EXPECT_EQ(view.GetWallpaper(), nullptr);
}

TEST_F(CBaseViewTest, FilesThatAreNoBitmapsShowNothing)
{
    m_tree.Add("note.bmp", "not a picture");
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QString::fromStdString(m_tree.Host("picture.bmp")), "PNG"));
    for (const char* path : {"T:\\note.bmp", "T:\\picture.bmp", "T:\\missing.bmp", "Q:\\nodrive.bmp"}) {
        SCOPED_TRACE(path);
        CBaseView view(0);
        view.SetWallpaper(path, 0);
        EXPECT_FALSE(view.HasWallpaper());
        EXPECT_EQ(view.GetWallpaperPath(), path);
    }
}

TEST_F(CBaseViewTest, FreshLoadsAreNotShared)
{
    WriteBitmap("wall.bmp", Qt::red);
    CBaseView first(0);
    CBaseView other(1);
    first.SetWallpaper("T:\\wall.bmp", 0x200);
    other.SetWallpaper("T:\\wall.bmp", 0x200);
    ASSERT_TRUE(first.HasWallpaper());
    EXPECT_NE(first.GetWallpaper(), other.GetWallpaper());
    EXPECT_EQ(DIBManager::GetInstance()->GetCount(), 0);
}

TEST_F(CBaseViewTest, PurgeKeepsWhatViewsHoldAndDropsTheRest)
{
    WriteBitmap("wall.bmp", Qt::red);
    DIBManager* cache = DIBManager::GetInstance();
    {
        CBaseView first(0);
        CBaseView other(1);
        first.SetWallpaper("T:\\wall.bmp", 0);
        other.SetWallpaper("T:\\wall.bmp", 0);
        first.SetWallpaper("", 0);
        cache->Purge();
        EXPECT_EQ(cache->GetCount(), 1);
    }
    cache->Purge();
    EXPECT_EQ(cache->GetCount(), 0);
}

TEST_F(CBaseViewTest, NoCacheAfterItWasDestroyed)
{
    WriteBitmap("wall.bmp", Qt::red);
    ASSERT_NE(DIBManager::GetInstance(), nullptr);
    EXPECT_TRUE(DIBManager::Destroy());
    EXPECT_EQ(DIBManager::GetInstance(), nullptr);
    EXPECT_FALSE(DIBManager::Destroy());
    // A view still shows its wallpaper, loaded for itself.
    CBaseView view(0);
    view.SetWallpaper("T:\\wall.bmp", 0);
    EXPECT_TRUE(view.HasWallpaper());
}

}  // namespace
