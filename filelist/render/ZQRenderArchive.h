#pragma once
// The renderer of archive folders: members are always shown by their long
// names, two rows per item, the second row holding the member's folder
// inside the archive.

#include "filelist/render/ZQRender.h"

class ZQRenderArchive : public ZQRender {
public:
    /// Turns the 8.3 bit of the caller's record off and its long-name bit
    /// on, then lays out as every renderer.
    int Layout(FileInfoColumns& record) override;
    /// 2.
    int LinesPerItem() const override;
};
