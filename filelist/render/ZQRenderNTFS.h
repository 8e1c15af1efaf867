#pragma once
// The renderer of folders on NTFS-like volumes: the attribute column also
// shows compression ("C") and reparse points such as symbolic links ("L").

#include "filelist/render/ZQRender.h"

class ZQRenderNTFS : public ZQRender {
public:
    /// "R", "H", "S", "A", "C", "L", each "_" when clear, and a blank.
    void RenderAttributes(std::string& out, const ZQFileItem& item) const override;

protected:
    int AttributeColumns() const override;
};
