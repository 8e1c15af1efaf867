#pragma once
// What the screen settings pages read from and give to the live views,
// without knowing the view classes: the frame hands each page an object
// that stands for one of its views. User-interface thread only.

#include "options/ZQFontSetting.h"

/// An information view: its two fonts and display options.
class ZQInfoViewTarget {
public:
    virtual ~ZQInfoViewTarget() = default;
    virtual ZQFontSetting GetFixedFont() const = 0;
    virtual ZQFontSetting GetProportionalFont() const = 0;
    /// The "DrawOpt" bits.
    virtual int GetDrawOptions() const = 0;
    virtual void Apply(const ZQFontSetting& fixed, const ZQFontSetting& proportional, int options) = 0;
};

/// A file view: its font and where its scroll bar sits. Its display
/// record travels apart, since the file-information choice edits a
/// record that belongs to no view.
class ZQFilerViewTarget {
public:
    virtual ~ZQFilerViewTarget() = default;
    virtual ZQFontSetting GetFont() const = 0;
    /// The scroll bar runs along the bottom (paging sideways), else down the right.
    virtual bool IsScrollBarAtBottom() const = 0;
    /// Takes the font, the scroll-bar place and the display record the
    /// page wrote, and shows them.
    virtual void Apply(const ZQFontSetting& font, bool scrollBarAtBottom) = 0;
};
