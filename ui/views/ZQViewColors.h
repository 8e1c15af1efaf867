#pragma once
// The seven colours of a file view (COLORREF, 0x00BBGGRR) as the frame
// hands them over, and the choice of an item's text and background colour
// from its attributes, its extension colour and the folder kind. Pure; a
// value type.

#include "platform/WinTypes.h"

class ZQFileItem;

struct ZQItemColors {
    plat::DWORD text = 0;
    plat::DWORD back = 0;
    bool operator==(const ZQItemColors&) const = default;
};

struct ZQViewColors {
    plat::DWORD normal = 0xFFFF;
    plat::DWORD back = 0x800000;
    plat::DWORD directory = 0xFFFF00;
    plat::DWORD hidden = 0xFF0000;
    plat::DWORD readOnly = 0xFF00;
    plat::DWORD system = 0xFF00FF;
    plat::DWORD virtualBack = 0;

    /// The background of a folder: the back colour for a real folder, the
    /// virtual colour for the others (archives, file trays, servers).
    plat::DWORD Background(bool realFolder) const { return realFolder ? back : virtualBack; }

    /// The text colour of an item: directory, then read-only, then hidden,
    /// then system, the later test winning; an item none of them applies to
    /// takes its extension colour when it has one, else the normal colour.
    plat::DWORD TextColor(const ZQFileItem& item) const;

    /// The colours an item is drawn in; the inverted cursor (of an active
    /// view) swaps them.
    ZQItemColors ItemColors(const ZQFileItem& item, bool realFolder, bool invertedCursor) const;

    /// Each of red, green and blue the average of the two colours': the
    /// colour of the second row of a two-row item.
    static plat::DWORD Average(plat::DWORD a, plat::DWORD b);
};
