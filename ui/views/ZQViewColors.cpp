/*
 * Picks an item's colours from the view's colour set. TextColor applies the attribute rules, and
 * ItemColors pairs that colour with the folder background, swapped for the inverted cursor.
 */
#include "ui/views/ZQViewColors.h"

#include "filelist/ZQFileItem.h"

plat::DWORD ZQViewColors::TextColor(const ZQFileItem& item) const
{
    plat::DWORD color = normal;
    if (item.IsDirectory())
        color = directory;
    if (item.HasAttribute(plat::FILE_ATTRIBUTE_READONLY))
        color = readOnly;
    if (item.HasAttribute(plat::FILE_ATTRIBUTE_HIDDEN))
        color = hidden;
    if (item.HasAttribute(plat::FILE_ATTRIBUTE_SYSTEM))
        color = system;
    std::uint32_t extension = 0;
    // The extension colour applies only while the colour still equals normal. So an attribute
    // whose colour is set equal to normal also yields to it.
    if (color == normal && item.GetColor(extension))
        color = extension;
    return color;
}

ZQItemColors ZQViewColors::ItemColors(const ZQFileItem& item, bool realFolder, bool invertedCursor) const
{
    const ZQItemColors colors{TextColor(item), Background(realFolder)};
    return invertedCursor ? ZQItemColors{colors.back, colors.text} : colors;
}

plat::DWORD ZQViewColors::Average(plat::DWORD a, plat::DWORD b)
{
    plat::DWORD result = 0;
    // Only the three low bytes are averaged, and the top byte stays 0. Red 0xFF and 0x01 give
    // 0x80, since (255 + 1) / 2 is 128.
    for (int shift = 0; shift < 24; shift += 8) {
        const plat::DWORD channel = (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2;
        result |= channel << shift;
    }
    return result;
}
