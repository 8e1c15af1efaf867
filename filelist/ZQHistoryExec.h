#pragma once
// The execution history: the command lines the user ran, newest first,
// each with the folder it ran in, kept in page 1 of "history_exec.xml" in
// the settings folder. A page's "max" limits its items (120 when missing).
// The services object owns the one instance; the execution-history dialog
// reads and clears it. User-interface thread only.

#include "common/ZQPagedIni.h"

#include <string>

class ZQHistoryExec : public ZQPagedIni {
public:
    static constexpr const char* kFileName = "history_exec.xml";

    /// Items have no keys: "".
    std::string GetItemKey(int index) const override;
    std::string GetFileName() const override;
    korvel::Path GetRootPath() const override;
    /// Page 0 is the active page.
    korvel::Path GetPagePath(int page) const override;
    /// Item `index` (from 0) of the page.
    korvel::Path GetItemPath(int page, int index) const override;

    /// AddItem with `program` + " " + `arguments`.
    bool AddCommand(const std::string& program, const std::string& arguments, const std::string& directory);
    /// Puts (command, directory) first on page 1; when the page then holds
    /// more than its limit, its oldest item goes. False without page 1 or
    /// when no item could be made.
    bool AddItem(const std::string& command, const std::string& directory);
    /// The command line and folder of item `index` of page 1 (a host path
    /// stored as typed comes back in the program's form); false when there
    /// is no such item.
    bool ReadItem(int index, std::string& command, std::string& directory) const;
};
