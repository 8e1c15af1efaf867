#pragma once
// The common base of the two kinds of pane window, the file view and the
// information view: the pane number, two fonts with their stored settings,
// and an optional wallpaper drawn behind the view's contents, shared with
// the other views that show the same file through the bitmap cache.
//
// Qt paints every widget into a back buffer of its own, so no off-screen
// bitmap is kept here. User-interface thread only.

#include "options/ZQFontSetting.h"
#include "ui/framework/ZQFontObject.h"
#include "ui/views/ZQWallpaperPlacement.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class DIBSection;

class CBaseView : public QWidget {
public:
    enum class FontSlot {
        /// Kept under the pane's section + "\FF".
        kFirst,
        /// Kept under the pane's section + "\PF".
        kSecond,
    };

    explicit CBaseView(int pane, QWidget* parent = nullptr);
    ~CBaseView() override;

    /// 0 or 1.
    int GetPane() const { return m_pane; }
    void SetPane(int pane) { m_pane = pane & 1; }

    /// Makes the font from `setting`; true. Derived views re-measure and redraw.
    virtual bool SetFirstFont(const ZQFontSetting& setting);
    virtual bool SetSecondFont(const ZQFontSetting& setting);
    const QFont& GetFirstFont() const { return m_first.GetFont(); }
    const ZQFontSetting& GetFirstFontSetting() const { return m_first.setting; }
    const QFont& GetSecondFont() const { return m_second.GetFont(); }
    const ZQFontSetting& GetSecondFontSetting() const { return m_second.setting; }

    /// The pane's section under `prefix`: "Options\Screen\View" ⇒
    /// "Options\Screen\View0" for pane 0.
    std::string PaneSection(const std::string& prefix) const;
    /// Reads the font setting of `slot` under the pane's section of
    /// `prefix` into `setting`; false when no size is stored.
    bool LoadFont(FontSlot slot, const std::string& prefix, ZQFontSetting& setting) const;
    void SaveFont(FontSlot slot, const std::string& prefix) const;

    /// Shows the bitmap file `path` (program grammar) as wallpaper placed
    /// by `flags` (ZQWallpaperPlacement bits); an empty path drops it and
    /// clears the flags. The picture is shared through the bitmap cache
    /// unless kNoCache is set. False, and the view as it was, when `path`
    /// is no bitmap file that can be shown (DIBSection::Load).
    bool SetWallpaper(const std::string& path, int flags);
    /// The wallpaper stored in the settings under `section` ("WallPaper",
    /// "WPFlags"), as SetWallpaper shows it. One that cannot be shown is
    /// passed over with a line on standard error, and kept as the setting.
    void LoadWallpaperSetting(const std::string& section);
    /// Writes the wallpaper's setting under `section`.
    void SaveWallpaperSetting(const std::string& section) const;
    const std::string& GetWallpaperPath() const { return m_wallpaperPath; }
    int GetWallpaperFlags() const { return m_wallpaperFlags; }
    /// The picture; null without a wallpaper.
    const DIBSection* GetWallpaper() const { return m_wallpaper.get(); }
    bool HasWallpaper() const;

    /// Where the wallpaper goes, in this view's coordinates.
    virtual QRect GetWallpaperRect(const ZQViewRects& rects, const QSize& bitmap) const;

    /// The cache key of a wallpaper file: its last-write date and time
    /// (to the 100 ns), its size and its path, so that a rewritten file
    /// gets a new entry even within the same second. Empty when the file
    /// cannot be examined.
    static std::string WallpaperKey(const std::string& path);

    /// Where the frame's pane windows are on the screen; without a source
    /// every rectangle is this view's own.
    void SetViewRectsSource(std::function<ZQViewRects()> source) { m_rectsSource = std::move(source); }
    ZQViewRects GetViewRects() const;
    /// This view's rectangle on the screen.
    QRect ScreenRect() const;

protected:
    /// Drops the wallpaper; the derived view loads its own afterwards.
    void OnInitialUpdate();
    /// The wheel is taken and does nothing here.
    void wheelEvent(QWheelEvent* event) override;

private:
    /// The picture of `path`, from the bitmap cache or loaded into it;
    /// null when it cannot be shown.
    static std::shared_ptr<const DIBSection> LoadShared(const std::string& path);
    /// The picture of `path` loaded afresh; null when it cannot be shown.
    static std::shared_ptr<const DIBSection> LoadFresh(const std::string& path);

    int m_pane;
    ZQFontObject m_first;
    ZQFontObject m_second;
    std::string m_wallpaperPath;
    int m_wallpaperFlags = 0;
    std::shared_ptr<const DIBSection> m_wallpaper;
    std::function<ZQViewRects()> m_rectsSource;
};
