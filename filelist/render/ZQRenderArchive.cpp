/*
 * Forces long names, never 8.3 names, into the caller's own record before the common layout.
 */
#include "filelist/render/ZQRenderArchive.h"

int ZQRenderArchive::Layout(FileInfoColumns& record)
{
    record.FileInfo = (record.FileInfo & ~kShortName) | kLongName;
    return ZQRender::Layout(record);
}

int ZQRenderArchive::LinesPerItem() const
{
    return 2;
}
