#pragma once
// The directory selection dialogs' jump buttons and history button, on the
// services object's jump directories and directory history: the quick
// buttons read the active jump page, and the jump and history buttons open
// the same dialogs the file view opens. User-interface thread only.

#include "ui/dialogs/ZQSelectDirServices.h"

class ZQAppSelectDirServices final : public ZQSelectDirServices {
public:
    bool ReadJumpItem(int index, std::string& title, std::string& destination) override;
    std::string ChooseJumpDirectory() override;
    std::string ChooseHistoryDirectory() override;
};
