/*
 * Holds what the file view and the information view share: a pane number, two fonts stored per
 * pane, and a wallpaper. The font settings live under the pane's section plus a slot suffix. A
 * wallpaper picture is loaded through DIBManager under a key made from the file's write time, size
 * and path. A picture that cannot be loaded leaves the view as it was, except when it comes from
 * the settings: then the path and flags are kept so they are saved back unchanged.
 */
#include "ui/views/CBaseView.h"

#include "common/ZQFileTime.h"
#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "ui/views/DIBManager.h"
#include "ui/views/DIBSection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>

#include <cstdint>
#include <cstdio>

namespace {

constexpr char kWallpaperKey[] = "WallPaper";
constexpr char kWallpaperFlagsKey[] = "WPFlags";

const char* SlotSuffix(CBaseView::FontSlot slot)
{
    return slot == CBaseView::FontSlot::kFirst ? "\\FF" : "\\PF";
}

// Joins the two 32-bit halves of a FILETIME into one 64-bit count of 100 ns units.
std::uint64_t Ticks(const plat::FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

// Only the lowest bit of `pane` is kept: 2 becomes 0 and 3 becomes 1.
CBaseView::CBaseView(int pane, QWidget* parent) : QWidget(parent), m_pane(pane & 1) {}

CBaseView::~CBaseView() = default;

bool CBaseView::SetFirstFont(const ZQFontSetting& setting)
{
    m_first.setting = setting;
    m_first.CreateFontFromSetting();
    return true;
}

bool CBaseView::SetSecondFont(const ZQFontSetting& setting)
{
    m_second.setting = setting;
    m_second.CreateFontFromSetting();
    return true;
}

std::string CBaseView::PaneSection(const std::string& prefix) const
{
    return prefix + std::to_string(m_pane);
}

bool CBaseView::LoadFont(FontSlot slot, const std::string& prefix, ZQFontSetting& setting) const
{
    return setting.LoadFontSetting(PaneSection(prefix) + SlotSuffix(slot));
}

void CBaseView::SaveFont(FontSlot slot, const std::string& prefix) const
{
    const ZQFontSetting& setting = slot == FontSlot::kFirst ? m_first.setting : m_second.setting;
    setting.SaveFontSetting(PaneSection(prefix) + SlotSuffix(slot));
}

// A failed load returns before any member changes, so the previous wallpaper stays.
bool CBaseView::SetWallpaper(const std::string& path, int flags)
{
    if (path.empty()) {
        m_wallpaper.reset();
        m_wallpaperPath.clear();
        m_wallpaperFlags = 0;
    } else {
        std::shared_ptr<const DIBSection> picture =
            (flags & ZQWallpaperPlacement::kNoCache) ? LoadFresh(path) : LoadShared(path);
        if (!picture)
            return false;
        m_wallpaper = std::move(picture);
        m_wallpaperPath = path;
        m_wallpaperFlags = flags;
    }
    // Purge runs after both dropping and replacing, once m_wallpaper has released the previous
    // picture.
    if (DIBManager* cache = DIBManager::GetInstance())
        cache->Purge();
    update();
    return true;
}

// An empty stored path succeeds in SetWallpaper as "no wallpaper". Only a path that cannot be
// loaded reaches the lines below.
void CBaseView::LoadWallpaperSetting(const std::string& section)
{
    const std::string path = plat::GetProfileString(section, kWallpaperKey, "");
    const int flags = static_cast<int>(plat::GetProfileInt(section, kWallpaperFlagsKey, 0));
    if (SetWallpaper(path, flags))
        return;
    // A file on a medium not inserted now shows again once it is back: the
    // setting stays, only the picture is not there.
    std::fprintf(stderr, "zqy: 壁紙 \"%s\" はビットマップファイルとして読めないため、表示しません\n", path.c_str());
    m_wallpaper.reset();
    m_wallpaperPath = path;
    m_wallpaperFlags = flags;
}

void CBaseView::SaveWallpaperSetting(const std::string& section) const
{
    plat::WriteProfileString(section, kWallpaperKey, m_wallpaperPath);
    plat::WriteProfileInt(section, kWallpaperFlagsKey, m_wallpaperFlags);
}

bool CBaseView::HasWallpaper() const
{
    return m_wallpaper && !m_wallpaper->IsEmpty();
}

// An empty key, for a file that cannot be examined, bypasses the cache both ways. The picture is
// then loaded but not shared.
std::shared_ptr<const DIBSection> CBaseView::LoadShared(const std::string& path)
{
    DIBManager* cache = DIBManager::GetInstance();
    const std::string key = WallpaperKey(path);
    if (cache && !key.empty()) {
        if (auto shared = cache->Find(key))
            return shared;
    }
    std::shared_ptr<const DIBSection> picture = LoadFresh(path);
    if (picture && cache && !key.empty())
        cache->Insert(key, picture);
    return picture;
}

std::shared_ptr<const DIBSection> CBaseView::LoadFresh(const std::string& path)
{
    auto picture = std::make_shared<DIBSection>();
    if (!picture->Load(path))
        return nullptr;
    return picture;
}

// The detail is the sub-second part of the write time in 100 ns units, as seven digits, then the
// size. Example: ticks ending in 0001234 and a 3000-byte file give ".0001234 3000 ", followed by
// the path.
std::string CBaseView::WallpaperKey(const std::string& path)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    if (!plat::GetFileAttributesEx(path, &data))
        return {};
    const ZQFileTime written(data.ftLastWriteTime);
    char detail[64];
    std::snprintf(detail, sizeof detail, ".%07u %llu ",
                  static_cast<unsigned>(Ticks(data.ftLastWriteTime) % 10000000),
                  (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    return written.FormatDate() + written.FormatTimeText() + detail + path;
}

QRect CBaseView::GetWallpaperRect(const ZQViewRects& rects, const QSize& bitmap) const
{
    return ZQWallpaperPlacement::BaseRect(m_wallpaperFlags, m_pane, ScreenRect(), rects, bitmap);
}

// With no source installed, both filer and both info rectangles are this view's own. The desktop
// is the virtual geometry of the view's screen, else of the primary screen, else the view's own
// rectangle.
ZQViewRects CBaseView::GetViewRects() const
{
    if (m_rectsSource)
        return m_rectsSource();
    ZQViewRects rects;
    const QRect own = ScreenRect();
    rects.filer[0] = rects.filer[1] = rects.info[0] = rects.info[1] = own;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    rects.desktop = screen ? screen->virtualGeometry() : own;
    return rects;
}

QRect CBaseView::ScreenRect() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void CBaseView::OnInitialUpdate()
{
    m_wallpaper.reset();
}

void CBaseView::wheelEvent(QWheelEvent* event)
{
    // An accepted wheel event is not passed on to the parent widgets.
    event->accept();
}
