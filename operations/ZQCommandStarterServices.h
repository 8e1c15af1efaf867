#pragma once
// What the command starters ask of the layers above them, on the
// user-interface thread: the destination selection, the dialogs of the
// archive, extraction and directory-creation commands, and the list of
// recently used destinations. The composition root installs the user
// interface's dialogs with the services object's list
// (CommandStarterServicesHook).
//
// Until one is installed every dialog says in the status bar that it is
// not built yet and answers as cancelled, and no destination is recorded.
// Paths are in program grammar.

#include "common/ZQHook.h"
#include "common/ZQPath.h"

#include <string>

struct ZQArchiveRequest;

/// The extraction dialog's answer.
struct ZQExtractionChoice {
    ZQPath destination;
    /// A folder named after each archive.
    bool folderPerArchive = false;
    /// Overwrite instead of updating only newer files.
    bool overwrite = false;
};

class ZQCommandStarterServices {
public:
    virtual ~ZQCommandStarterServices() = default;

    /// Asks for a destination directory, starting at `initial`; "" when the
    /// user cancelled.
    virtual ZQPath SelectDestination(const ZQPath& initial, const std::string& title) = 0;
    /// The archive dialog: `request.archive` holds the proposed name; on OK
    /// the request holds the chosen path and options. False for Cancel.
    virtual bool AskArchive(const std::string& title, const std::string& filter, ZQArchiveRequest& request) = 0;
    /// The extraction dialog for `directory` (this pane) with `otherPath`
    /// (the other pane) offered. False for Cancel.
    virtual bool AskExtraction(const ZQPath& directory, const ZQPath& otherPath, ZQExtractionChoice& choice) = 0;
    /// The directory-creation dialog showing `folder`; `name` the name
    /// entered. False for Cancel.
    virtual bool AskDirectoryName(const ZQPath& folder, std::string& name) = 0;
    /// Puts `directory` first in the list of recent destinations; false
    /// when there is no such list.
    virtual bool RecordDestination(const ZQPath& directory) = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQCommandStarterServicesStandIn : public ZQCommandStarterServices {
public:
    ZQPath SelectDestination(const ZQPath& initial, const std::string& title) override;
    bool AskArchive(const std::string& title, const std::string& filter, ZQArchiveRequest& request) override;
    bool AskExtraction(const ZQPath& directory, const ZQPath& otherPath, ZQExtractionChoice& choice) override;
    bool AskDirectoryName(const ZQPath& folder, std::string& name) override;
    bool RecordDestination(const ZQPath& directory) override;
};

/// The installed services, or the stand-in.
ZQCommandStarterServices& CommandStarterServices();

ZQHook<ZQCommandStarterServices>& CommandStarterServicesHook();
