#pragma once
// Asking the user for a destination directory before a copy, a move or a
// conversion starts, on the user-interface thread. Which of the two
// directory dialogs asks depends on the option "SelectDir"; the dialogs
// themselves belong to the user interface, which installs them with
// SetDestinationDialogs. Until then each says in the status bar that it is
// not built yet ("コピー先選択は未実装です") and answers as cancelled.

#include "common/ZQPath.h"

#include <string>

class ZQDestinationDialogs {
public:
    virtual ~ZQDestinationDialogs() = default;

    /// The direct-input dialog with the directory histories: captioned
    /// `title`, starting at `start`. IDOK with `chosen` set, or IDCANCEL.
    virtual int SelectWithHistory(const std::string& title, const ZQPath& start, std::string& chosen);
    /// The directory-tree dialog, the same way.
    virtual int SelectFromTree(const std::string& title, const ZQPath& start, std::string& chosen);
};

/// The installed dialogs, or the defaults.
ZQDestinationDialogs& DestinationDialogs();

/// Installs `dialogs` (null: the defaults) and returns what was installed
/// before (null: the defaults). The caller keeps ownership.
ZQDestinationDialogs* SetDestinationDialogs(ZQDestinationDialogs* dialogs);

/// Asks for a directory, starting at `start` (the current directory when
/// empty), with the history dialog when the option "SelectDir" is set and
/// the tree dialog otherwise. `out` is the directory chosen, "" when the
/// user cancelled; the answer is `out`.
std::string SelectDestination(const ZQPath& start, std::string& out, const std::string& title);
