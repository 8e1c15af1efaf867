#pragma once
// A font record as the views and option pages keep it: the stored setting
// (ZQFontSetting) and the font made from it. User-interface thread only.

#include "options/ZQFontSetting.h"

#include <QFont>
#include <QSize>

class ZQFontObject {
public:
    ZQFontSetting setting;

    /// Drops the font held, gives the record the default character set,
    /// output precision, clip precision, quality and pitch, and makes the
    /// font from the record.
    void CreateFontFromSetting();
    /// Drops the font.
    void DeleteFontObject();

    bool HasFont() const { return m_made; }
    /// The font made last; the application's default font when none is.
    const QFont& GetFont() const { return m_font; }

private:
    QFont m_font;
    bool m_made = false;
};

/// The average character width and the height of `font`, each at least 1.
QSize GetFontCharSize(const QFont& font);
