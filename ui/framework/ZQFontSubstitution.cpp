/*
 * Maps the Windows Japanese face names found in logical-font records onto families installed here,
 * in two ways: as Qt font substitutions and by naming the substitute family directly. FontFor
 * calls Install first, so Qt's matching is set up before any font is built, and then turns the
 * record's face, height, weight and italic into a QFont. Install, IsInstalled and FamilyFor all
 * read the same table.
 */
#include "ui/framework/ZQFontSubstitution.h"

#include "options/ZQFontSetting.h"

#include <QStringList>

#include <cstdlib>

namespace {

struct Substitute {
    const char* windowsFace;
    const char* family;
};

// Each row pairs one Windows face with the family used in its place, so a row added here reaches
// Install, IsInstalled and FamilyFor alike.
constexpr Substitute kSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
};

}  // namespace

void ZQFontSubstitution::Install()
{
    for (const Substitute& substitute : kSubstitutes) {
        const QString face = QString::fromUtf8(substitute.windowsFace);
        // Checking first keeps repeated calls, one per FontFor, from adding the family to the
        // substitution list again.
        if (!QFont::substitutes(face).contains(QString::fromUtf8(substitute.family), Qt::CaseInsensitive))
            QFont::insertSubstitution(face, QString::fromUtf8(substitute.family));
    }
}

bool ZQFontSubstitution::IsInstalled()
{
    for (const Substitute& substitute : kSubstitutes) {
        // Qt keeps the names it is given in lower case.
        const QStringList substitutes = QFont::substitutes(QString::fromUtf8(substitute.windowsFace));
        if (!substitutes.contains(QString::fromUtf8(substitute.family), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

std::string ZQFontSubstitution::FamilyFor(const std::string& face)
{
    // The comparison is exact on the UTF-8 bytes, and a face not in the table comes back
    // unchanged.
    for (const Substitute& substitute : kSubstitutes)
        if (face == substitute.windowsFace)
            return substitute.family;
    return face;
}

QFont ZQFontSubstitution::FontFor(const ZQLogFont& logFont)
{
    Install();
    QFont font(QString::fromStdString(FamilyFor(logFont.lfFaceName)));
    // Either sign gives the same pixel size (-16 and 16 both give 16), and 0 leaves Qt's default
    // size.
    if (logFont.lfHeight != 0)
        font.setPixelSize(std::abs(logFont.lfHeight));
    // Weights outside 1..1000, 0 included, keep Qt's default; within range the number passes
    // unchanged, so 700 gives bold.
    if (logFont.lfWeight > 0 && logFont.lfWeight <= 1000)
        font.setWeight(static_cast<QFont::Weight>(logFont.lfWeight));
    font.setItalic(logFont.lfItalic != 0);
    font.setKerning(false);
    return font;
}
