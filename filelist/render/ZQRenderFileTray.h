#pragma once
// The renderer of file trays: two rows per item, the second holding the
// entry's comment, or its folder part when it has no comment.

#include "filelist/render/ZQRender.h"

class ZQRenderFileTray : public ZQRender {
public:
    /// The comment from the detail column on; without one, as every renderer.
    void RenderItem(int index, std::string& line) const override;
    /// 2.
    int LinesPerItem() const override;
};
