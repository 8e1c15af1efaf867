#pragma once
// The compact information view of the side-by-side frame: the drive in one
// proportional row, then the listing in one fixed row and the cursor item
// in two or three rows (attributes, size and names; time stamps).

#include "ui/views/CInfoView.h"

class CInfoViewVertical final : public CInfoView {
public:
    explicit CInfoViewVertical(int pane, QWidget* parent = nullptr) : CInfoView(pane, false, parent) {}

protected:
    void LayoutLines(std::vector<Row>& drive, std::vector<Row>& item) override;
};
