#pragma once
// What the command starters ask of the layers above them, on the
// user-interface thread: the destination selection, the dialogs of the
// archive, extraction and directory-creation commands, and the list of
// recently used destinations. The user interface and the services object
// install their implementation with SetCommandStarterServices.
//
// Until one is installed the destination is asked for with
// SelectDestination (whose dialogs are installed apart), every other dialog
// says in the status bar that it is not built yet and answers as
// cancelled, and no destination is recorded.
// Paths are in program grammar.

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
    virtual ZQPath SelectDestination(const ZQPath& initial, const std::string& title);
    /// The archive dialog: `request.archive` holds the proposed name; on OK
    /// the request holds the chosen path and options. False for Cancel.
    virtual bool AskArchive(const std::string& title, const std::string& filter, ZQArchiveRequest& request);
    /// The extraction dialog for `directory` (this pane) with `otherPath`
    /// (the other pane) offered. False for Cancel.
    virtual bool AskExtraction(const ZQPath& directory, const ZQPath& otherPath, ZQExtractionChoice& choice);
    /// The directory-creation dialog showing `folder`; `name` the name
    /// entered. False for Cancel.
    virtual bool AskDirectoryName(const ZQPath& folder, std::string& name);
    /// Puts `directory` first in the list of recent destinations; false
    /// when there is no such list.
    virtual bool RecordDestination(const ZQPath& directory);
};

/// The installed services, or the defaults.
ZQCommandStarterServices& CommandStarterServices();

/// Installs `services` (null: the defaults) and returns what was installed
/// before (null: the defaults). The caller keeps ownership.
ZQCommandStarterServices* SetCommandStarterServices(ZQCommandStarterServices* services);
