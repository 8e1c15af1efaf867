/*
 * Widens the attribute column from four letters to six, and AttributeColumns grows by two so
 * Layout reserves them.
 */
#include "filelist/render/ZQRenderNTFS.h"

#include "filelist/ZQFileItem.h"

void ZQRenderNTFS::RenderAttributes(std::string& out, const ZQFileItem& item) const
{
    ZQRender::RenderAttributes(out, item);
    // Drops the base column's closing blank, so the two letters follow "A".
    out.pop_back();
    out += item.HasAttribute(plat::FILE_ATTRIBUTE_COMPRESSED) ? 'C' : '_';
    out += item.HasAttribute(plat::FILE_ATTRIBUTE_REPARSE_POINT) ? 'L' : '_';
    out += ' ';
}

int ZQRenderNTFS::AttributeColumns() const
{
    return 7;
}
