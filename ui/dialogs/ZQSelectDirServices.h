#pragma once
// What the directory selection dialogs ask of the services object: the
// first nine jump directories (the quick buttons 1 to 9), and the jump and
// directory-history dialogs that lead to a folder. The composition root
// installs the application's implementation (SelectDirServicesHook); until
// then there are no jump entries and each dialog says in the status bar
// that it is not built yet. User-interface thread only.

#include "common/ZQHook.h"

#include <string>

class ZQSelectDirServices {
public:
    virtual ~ZQSelectDirServices() = default;

    /// Entry `index` (0 to 8: "C1" to "C9") of the active jump page; false
    /// when there is none.
    virtual bool ReadJumpItem(int index, std::string& title, std::string& destination) = 0;
    /// The jump-directory dialog: the folder chosen, "" when cancelled.
    virtual std::string ChooseJumpDirectory() = 0;
    /// The directory-history dialog: the folder chosen, "" when cancelled.
    virtual std::string ChooseHistoryDirectory() = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQSelectDirServicesStandIn : public ZQSelectDirServices {
public:
    bool ReadJumpItem(int index, std::string& title, std::string& destination) override;
    std::string ChooseJumpDirectory() override;
    std::string ChooseHistoryDirectory() override;
};

/// The installed services, or the stand-in.
ZQSelectDirServices& SelectDirServices();

ZQHook<ZQSelectDirServices>& SelectDirServicesHook();
