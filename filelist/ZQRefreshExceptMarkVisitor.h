#pragma once
// Has the folder factory read listings again when their folder changed on
// disk: posted by the folder and file watches, by a command's finish and by
// the settings dialogs. Either it names one folder object, by its serial:
// the first tab showing that object is refreshed or updated, and nothing
// else; or it names a directory: every tab showing that directory is.
// A refresh reads the folder again (marks are lost); an update merges the
// changes and keeps the marks.

#include "common/ZQPath.h"
#include "filelist/ZQFolderFactoryVisitor.h"

#include <cstdint>

class ZQRefreshExceptMarkVisitor : public ZQFolderFactoryVisitor {
public:
    /// Every tab showing `directory`; with `reread` refreshed, else updated.
    /// An empty directory reaches the tabs that show none (new tabs).
    explicit ZQRefreshExceptMarkVisitor(const ZQPath& directory = ZQPath(), bool reread = false);
    /// Names one folder object instead, by its serial (ZQFileList::
    /// GetSerial): only the first tab showing it is reached; none when no
    /// tab shows it. 0 names none, which makes the directory count again.
    void SetListSerial(std::uint64_t listSerial) { m_listSerial = listSerial; }

    /// True when a tab was refreshed or updated.
    bool Visit(ZQFolderFactory& factory) override;

private:
    ZQPath m_directory;
    std::uint64_t m_listSerial = 0;
    bool m_reread;
};
