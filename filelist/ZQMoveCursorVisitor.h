#pragma once
// Puts a pane's cursor on a name that has just been made (a renamed item,
// a new directory, a new dated file) once the pane's listing holds it.
// Posted for the current pane (kPaneActive) by whoever made the name; the
// listing is updated once when the name is not in it yet, and nothing
// happens when the pane shows another folder by then or the name is still
// missing.

#include "common/ZQPath.h"
#include "filelist/ZQFileListVisitor.h"

#include <string>

class ZQMoveCursorVisitor : public ZQFileListVisitor {
public:
    ZQMoveCursorVisitor(const ZQPath& directory, const std::string& name);

    /// True when the cursor was put on the name.
    bool Visit(ZQFileList& list) override;

private:
    ZQPath m_directory;
    std::string m_name;
};
