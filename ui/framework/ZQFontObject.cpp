/*
 * Makes a QFont from the stored font setting after fixing some of its record fields, drops it
 * again, and measures a font's character cell; a new font replaces any held one.
 */
#include "ui/framework/ZQFontObject.h"

#include "ui/framework/ZQFontSubstitution.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// The values of the system's font record that the program asks for.
constexpr plat::BYTE kDefaultCharset = 1;
constexpr plat::BYTE kOutDevicePrecision = 5;

}  // namespace

void ZQFontObject::CreateFontFromSetting()
{
    DeleteFontObject();
    // A reference, so these fixed values stay written into the stored setting after the call.
    ZQLogFont& logFont = setting.logFont;
    logFont.lfCharSet = kDefaultCharset;
    logFont.lfOutPrecision = kOutDevicePrecision;
    logFont.lfClipPrecision = 0;
    logFont.lfQuality = 0;
    logFont.lfPitchAndFamily = 0;
    m_font = ZQFontSubstitution::FontFor(logFont);
    m_made = true;
}

void ZQFontObject::DeleteFontObject()
{
    m_font = QFont();
    m_made = false;
}

QSize GetFontCharSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    // A metric of 0 still gives 1, so the size is never empty.
    return {std::max(metrics.averageCharWidth(), 1), std::max(metrics.height(), 1)};
}
