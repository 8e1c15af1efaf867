#pragma once
// A font choice kept under a registry section of the caller's choosing
// ("FontName", "FontSize", "FontWeight", "FontItalic"): the logical-font
// record that the user interface builds its font object from. The font
// object itself belongs to the user-interface layer.

#include "platform/WinTypes.h"

#include <string>

/// The fields of the system's logical-font record that the program uses.
struct ZQLogFont {
    /// The face name holds at most this many bytes in the system's code
    /// page (CP932: one column of display width per byte).
    static constexpr int kFaceNameMax = 31;

    plat::LONG lfHeight = 0;
    plat::LONG lfWidth = 0;
    plat::LONG lfWeight = 0;
    plat::BYTE lfItalic = 0;
    plat::BYTE lfCharSet = 0;
    plat::BYTE lfOutPrecision = 0;
    plat::BYTE lfClipPrecision = 0;
    plat::BYTE lfQuality = 0;
    plat::BYTE lfPitchAndFamily = 0;
    std::string lfFaceName;
};

struct ZQFontSetting {
    ZQLogFont logFont;

    /// Clears the record and reads face name (default "ＭＳ ゴシック"),
    /// height, weight (200) and italic (0). A missing "FontSize" gives the
    /// height 14 and the result false. A face name longer than the record
    /// holds is cut at a character boundary.
    bool LoadFontSetting(const std::string& section);
    void SaveFontSetting(const std::string& section) const;
};
