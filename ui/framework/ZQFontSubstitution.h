#pragma once
// Stands the Japanese fonts that settings name by their Windows names in
// for fonts this system has: "ＭＳ ゴシック" is IPAGothic and "ＭＳ Ｐゴシック"
// IPAPGothic. A fixed-width view asks for its font by name, never for the
// generic monospace family, whose Japanese fallback breaks the 1:2 grid of
// half- and full-width characters. User-interface thread only.

#include <QFont>

#include <string>

struct ZQLogFont;

class ZQFontSubstitution {
public:
    /// Makes Qt's font matching use the substitutes. Needs the Qt
    /// application; a second call does nothing.
    static void Install();
    /// True when Qt's font matching uses the substitutes.
    static bool IsInstalled();

    /// The family that shows `face` here: its substitute, or `face` itself.
    static std::string FamilyFor(const std::string& face);

    /// The font a logical-font record asks for: family by name, pixel height
    /// from the record's height (either sign), weight and italic; kerning
    /// off so that every character keeps its own advance.
    static QFont FontFor(const ZQLogFont& logFont);
};
