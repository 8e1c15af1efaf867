#pragma once
// The information view of the stacked frame: the drive in four rows (root
// and volume label in the proportional font, drive type and free space in
// the fixed one), then the listing and the cursor item one fact per row,
// the long name wrapped over two proportional lines.

#include "ui/views/CInfoView.h"

class CInfoViewHorizontal final : public CInfoView {
public:
    explicit CInfoViewHorizontal(int pane, QWidget* parent = nullptr) : CInfoView(pane, true, parent) {}

protected:
    void LayoutLines(std::vector<Row>& drive, std::vector<Row>& item) override;
};
