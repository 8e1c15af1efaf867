#pragma once
// Makes the pictures of the icons that the icon readers hand to the items
// (ZQIconHandle): a MIME type's icon from the icon theme (its own icon,
// else its generic one), the way up and the unknown type from the theme as
// well, and a small drawn picture wherever the theme has none, so that
// every item shows an icon on any desktop. Icons are made once per key.
//
// User-interface thread only: pictures can be made nowhere else.

#include <QIcon>

#include <string>
#include <unordered_map>

class ZQIconHandle;

class ZQIconProvider {
public:
    /// The side of the drawn pictures, in pixels.
    static constexpr int kDrawnSize = 16;

    /// The icon of `handle`: its image when it holds one, else the icon of
    /// its key. Never a null icon.
    QIcon IconFor(const ZQIconHandle& handle);
    /// The icon of a key: a MIME type name or one of the icon reader's own
    /// keys (ZQDelayIconReader). An unknown key gets the unknown-type icon.
    QIcon IconForKey(const std::string& key);

    /// The drawn pictures, used where the icon theme has no icon.
    static QIcon DrawnFolder();
    static QIcon DrawnParentFolder();
    static QIcon DrawnDocument();
    static QIcon DrawnUnknown();

private:
    static QIcon MakeIcon(const std::string& key);

    std::unordered_map<std::string, QIcon> m_icons;
};
