#pragma once
// The dialogs the command starters open on the user-interface thread: the
// destination choice (SelectDirectory), the archive dialog (CFilePackDlg),
// the extraction dialog (CUnpackArchiveDlg) and the directory-creation
// dialog (CMakeDirDlg). The list of recent destinations belongs to the
// services object, which the application's class adds
// (ZQAppCommandStarterServices).

#include "operations/ZQCommandStarterServices.h"

class ZQQtCommandStarterServices : public ZQCommandStarterServices {
public:
    ZQPath SelectDestination(const ZQPath& initial, const std::string& title) override;
    bool AskArchive(const std::string& title, const std::string& filter, ZQArchiveRequest& request) override;
    bool AskExtraction(const ZQPath& directory, const ZQPath& otherPath, ZQExtractionChoice& choice) override;
    bool AskDirectoryName(const ZQPath& folder, std::string& name) override;
};
