/*
 * Tests the icon provider, which turns type keys and pixel handles into QIcons, and the MIME type
 * source the icon readers ask by file name. The fixture saves the process-wide icon theme name and
 * search paths and restores them after each test, because UseNoTheme changes them for the whole
 * application. Icons are compared as 16x16 images, since QIcon has no equality of its own.
 */
#include "ui/views/ZQIconProvider.h"

#include "filelist/ZQDelayIconReader.h"
#include "filelist/ZQIconHandle.h"
#include "tests/app/ZQTestApplication.h"
#include "ui/shell/ZQQtMimeTypeSource.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ZQIconProviderTest : public ::testing::Test {
protected:
    // QIcon and QPixmap need an application object, so one is ensured before any test of the suite
    // runs.
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override
    {
        m_themeName = QIcon::themeName();
        m_searchPaths = QIcon::themeSearchPaths();
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_themeName);
    }

    /// No icon theme at all: every icon must come from the drawn pictures.
    static void UseNoTheme()
    {
        QIcon::setThemeSearchPaths({});
        // With no search paths and a theme name that none provides, every lookup falls back to the
        // drawn pictures.
        QIcon::setThemeName(QStringLiteral("zqy-no-such-theme"));
    }

    static QImage ImageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

private:
    QString m_themeName;
    QStringList m_searchPaths;
};

TEST_F(ZQIconProviderTest, EveryKeyGetsAPictureEvenWithoutAnIconTheme)
{
    UseNoTheme();
    ZQIconProvider provider;
    // Empty and unrecognised keys both get the unknown picture. Any MIME type, even one with a
    // specific type, gets the document picture when no theme is present.
    const struct {
        std::string key;
        QIcon drawn;
    } cases[] = {
        {ZQDelayIconReader::kParentFolderKey, ZQIconProvider::DrawnParentFolder()},
        {ZQDelayIconReader::kDirectoryKey, ZQIconProvider::DrawnFolder()},
        {ZQDelayIconReader::kUnknownKey, ZQIconProvider::DrawnUnknown()},
        {"", ZQIconProvider::DrawnUnknown()},
        {"not a type", ZQIconProvider::DrawnUnknown()},
        {"text/plain", ZQIconProvider::DrawnDocument()},
        {"application/x-compressed-tar", ZQIconProvider::DrawnDocument()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key);
        const QIcon icon = provider.IconForKey(row.key);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(ImageOf(icon), ImageOf(row.drawn));
    }
    // The four drawn pictures differ from one another.
    EXPECT_NE(ImageOf(ZQIconProvider::DrawnFolder()), ImageOf(ZQIconProvider::DrawnParentFolder()));
    EXPECT_NE(ImageOf(ZQIconProvider::DrawnFolder()), ImageOf(ZQIconProvider::DrawnDocument()));
    EXPECT_NE(ImageOf(ZQIconProvider::DrawnDocument()), ImageOf(ZQIconProvider::DrawnUnknown()));
}

TEST_F(ZQIconProviderTest, IconsAreMadeOncePerKey)
{
    ZQIconProvider provider;
    const QIcon first = provider.IconForKey("text/plain");
    // An equal cacheKey means the provider handed back the same icon it made for the first
    // request; another key makes another icon.
    EXPECT_EQ(provider.IconForKey("text/plain").cacheKey(), first.cacheKey());
    EXPECT_NE(provider.IconForKey("image/png").cacheKey(), first.cacheKey());
}

TEST_F(ZQIconProviderTest, HandlesWithAnImageShowIt)
{
    ZQIconProvider provider;
    // Pixels are stored row by row, so index 5 in a 4-wide image is row 1, column 1 (1 * 4 + 1).
    std::vector<std::uint32_t> pixels(4 * 4, 0xFFFF0000u);
    pixels[5] = 0xFF00FF00u;
    const QImage image = provider.IconFor(ZQIconHandle(4, 4, pixels)).pixmap(4, 4).toImage();
    ASSERT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(1, 1), 0xFF00FF00u);
    // An image whose pixels do not fill it is not trusted: the key's icon instead.
    UseNoTheme();
    // A 4x4 handle with no pixels falls back to the key's icon, which here is the drawn unknown
    // picture.
    const QIcon broken = provider.IconFor(ZQIconHandle(4, 4, {}));
    EXPECT_EQ(ImageOf(broken), ImageOf(ZQIconProvider::DrawnUnknown()));
}

TEST(ZQQtMimeTypeSourceTest, TypesByNameFromAnyThread)
{
    const ZQQtMimeTypeSource source;
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"notes.txt", "text/plain"},
        {"NOTES.TXT", "text/plain"},
        {"写真.png", "image/png"},
        {"backup.tar.gz", "application/x-compressed-tar"},
        {"Makefile", "text/x-makefile"},
        {"no-pattern-matches-this", "application/octet-stream"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(source.MimeTypeForName(row.name), row.type);
    }
    // The icon readers ask from their own threads at once.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Four threads each make 200 passes over six names, 4800 lookups in all. Mismatches are
    // counted atomically, and all threads are joined before the count is checked.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                for (const auto& row : cases) {
                    if (source.MimeTypeForName(row.name) != row.type)
                        ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
