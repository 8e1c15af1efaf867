/*
 * Loads and saves a logical-font record under a section the caller names. Load resets every field
 * first, so the fields it does not read stay zero, and its result tells whether a size was stored.
 */
#include "options/ZQFontSetting.h"

#include "common/text/ZQTextWidth.h"
#include "platform/Profile.h"

namespace {

// A stored FontSize of -1 reads the same as a missing one: it gives height 14 and the result
// false.
constexpr int kMissingSize = -1;
constexpr int kHeightWhenMissing = 14;

}  // namespace

bool ZQFontSetting::LoadFontSetting(const std::string& section)
{
    const std::string face = plat::GetProfileString(section, "FontName", "ＭＳ ゴシック");
    const auto size = static_cast<int>(plat::GetProfileInt(section, "FontSize", kMissingSize));
    logFont = ZQLogFont{};
    // A name edited by hand may be longer than the record holds: keep the
    // whole characters that fit.
    logFont.lfFaceName = face.substr(0, ZQTextWidth::OffsetOfColumn(face, ZQLogFont::kFaceNameMax));
    logFont.lfHeight = size == kMissingSize ? kHeightWhenMissing : size;
    logFont.lfWeight = static_cast<plat::LONG>(plat::GetProfileInt(section, "FontWeight", 200));
    logFont.lfItalic = static_cast<plat::BYTE>(plat::GetProfileInt(section, "FontItalic", 0));
    return size != kMissingSize;
}

void ZQFontSetting::SaveFontSetting(const std::string& section) const
{
    // Only the face name, height, weight and italic are written; Load leaves the other fields
    // zero.
    plat::WriteProfileString(section, "FontName", logFont.lfFaceName);
    plat::WriteProfileInt(section, "FontSize", logFont.lfHeight);
    plat::WriteProfileInt(section, "FontWeight", logFont.lfWeight);
    plat::WriteProfileInt(section, "FontItalic", logFont.lfItalic);
}
