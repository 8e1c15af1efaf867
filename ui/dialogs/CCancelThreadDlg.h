#pragma once
// Ends one or both command threads: lists both command slots, idle ones
// included, by their display texts, and asks the chosen slot (or every
// slot) to cancel. The opener pauses the busy slots while it is open.
// User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <memory>
#include <vector>

class ZQCommandThread;

class CCancelThreadDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 186;

    CCancelThreadDlg();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void CancelSelected();
    void CancelAll();

    /// The slots as listed, line by line.
    std::vector<std::shared_ptr<ZQCommandThread>> m_slots;
};
