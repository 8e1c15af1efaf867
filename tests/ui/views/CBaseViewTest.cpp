#include "ui/views/CBaseView.h"

#include "platform/Profile.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/views/DIBManager.h"
#include "ui/views/DIBSection.h"

#include <QColor>
#include <QImage>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A named pipe for a test. A reader that opens it waits for a writer: after
// a few seconds one comes, so that the test ends, and says it had to.
class ZQPipeRelease {
public:
    explicit ZQPipeRelease(std::string host) : m_host(std::move(host))
    {
        EXPECT_EQ(::mkfifo(m_host.c_str(), 0600), 0);
        m_thread = std::thread([this] { Watch(); });
    }
    ~ZQPipeRelease()
    {
        m_done = true;
        m_thread.join();
    }
    ZQPipeRelease(const ZQPipeRelease&) = delete;
    ZQPipeRelease& operator=(const ZQPipeRelease&) = delete;

    bool Released() const { return m_released; }

private:
    void Watch()
    {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < patience)
                continue;
            // Opening to write succeeds only while a reader has it open.
            const int fd = ::open(m_host.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
        }
    }

    std::string m_host;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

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

    ZQPrivateHome m_home;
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

// A file the view cannot show is refused and the wallpaper it had stays:
// text, another format, nothing there, a file too short to be a bitmap, a
// folder, and a pipe, which a reader would wait on for ever. Both through
// the cache and loaded afresh.
TEST_F(CBaseViewTest, WhatIsNoBitmapFileIsRefusedAndChangesNothing)
{
    WriteBitmap("wall.bmp", Qt::red);
    m_tree.Add("note.bmp", "not a picture");
    m_tree.Add("short.bmp", "BM");
    m_tree.Add("folder.bmp/");
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QString::fromStdString(m_tree.Host("picture.bmp")), "PNG"));
    ZQPipeRelease pipe(m_tree.Host("pipe.bmp"));
    for (const int load : {0, int{ZQWallpaperPlacement::kNoCache}}) {
        CBaseView view(0);
        ASSERT_TRUE(view.SetWallpaper("T:\\wall.bmp", 0x12 | load));
        const DIBSection* shown = view.GetWallpaper();
        for (const char* path : {"T:\\note.bmp", "T:\\picture.bmp", "T:\\missing.bmp", "Q:\\nodrive.bmp",
                                 "T:\\short.bmp", "T:\\folder.bmp", "T:\\pipe.bmp"}) {
            SCOPED_TRACE(std::string(path) + " " + std::to_string(load));
            EXPECT_FALSE(view.SetWallpaper(path, load));
            EXPECT_EQ(view.GetWallpaper(), shown);
            EXPECT_EQ(view.GetWallpaperPath(), "T:\\wall.bmp");
            EXPECT_EQ(view.GetWallpaperFlags(), 0x12 | load);
        }
    }
    EXPECT_FALSE(pipe.Released()) << "a reader waited on the pipe";
}

// A stored wallpaper that cannot be shown now is passed over with a line
// on standard error; the setting stays for when the file is back.
TEST_F(CBaseViewTest, AStoredWallpaperThatCannotBeShownIsPassedOverAndKept)
{
    const std::string section = "Options\\Screen\\View0";
    ZQPipeRelease pipe(m_tree.Host("pipe.bmp"));
    plat::WriteProfileString(section, "WallPaper", "T:\\pipe.bmp");
    plat::WriteProfileInt(section, "WPFlags", 0x12);
    CBaseView view(0);
    testing::internal::CaptureStderr();
    view.LoadWallpaperSetting(section);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(view.HasWallpaper());
    EXPECT_NE(said.find("zqy: 壁紙 \"T:\\pipe.bmp\""), std::string::npos) << said;
    EXPECT_FALSE(pipe.Released()) << "a reader waited on the pipe";

    plat::WriteProfileString(section, "WallPaper", "");
    view.SaveWallpaperSetting(section);
    EXPECT_EQ(plat::GetProfileString(section, "WallPaper", ""), "T:\\pipe.bmp");
    EXPECT_EQ(plat::GetProfileInt(section, "WPFlags", 0), 0x12u);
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
