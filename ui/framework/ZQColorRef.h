#pragma once
// Colours stay COLORREF (0x00BBGGRR) in settings and between layers; they
// become Qt colours only where something is drawn.

#include "platform/WinTypes.h"

#include <QColor>

inline QColor ToQColor(plat::DWORD colorref)
{
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

inline plat::DWORD ToColorRef(const QColor& color)
{
    return static_cast<plat::DWORD>(color.red()) | (static_cast<plat::DWORD>(color.green()) << 8) |
           (static_cast<plat::DWORD>(color.blue()) << 16);
}
