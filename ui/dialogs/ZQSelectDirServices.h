#pragma once
// What the directory selection dialogs ask of the services object: the
// first nine jump directories (the quick buttons 1 to 9), and the jump and
// directory-history dialogs that lead to a folder. The application
// installs its implementation with SetSelectDirServices; until then there
// are no jump entries and each dialog says in the status bar that it is
// not built yet. User-interface thread only.

#include <string>

class ZQSelectDirServices {
public:
    virtual ~ZQSelectDirServices() = default;

    /// Entry `index` (0 to 8: "C1" to "C9") of the active jump page; false
    /// when there is none.
    virtual bool ReadJumpItem(int index, std::string& title, std::string& destination);
    /// The jump-directory dialog: the folder chosen, "" when cancelled.
    virtual std::string ChooseJumpDirectory();
    /// The directory-history dialog: the folder chosen, "" when cancelled.
    virtual std::string ChooseHistoryDirectory();
};

/// The installed services, or the defaults.
ZQSelectDirServices& SelectDirServices();

/// Installs `services` (null: the defaults) and returns what was installed
/// before (null: the defaults). The caller keeps ownership.
ZQSelectDirServices* SetSelectDirServices(ZQSelectDirServices* services);
