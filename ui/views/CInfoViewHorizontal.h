#pragma once
// The information view of the stacked frame: the drive in four rows (root
// and volume label in the proportional font, drive type and free space in
// the fixed one), then the listing and the cursor item one fact per row,
// the long name wrapped over two proportional lines. Its column is never
// narrower than its fixed rows: the marks of a six-digit listing, the
// marked size, the one-line time stamps.

#include "ui/views/CInfoView.h"

class CInfoViewHorizontal final : public CInfoView {
public:
    explicit CInfoViewHorizontal(int pane, QWidget* parent = nullptr) : CInfoView(pane, true, parent) {}

    /// Room for kColumns characters of the fixed font.
    QSize minimumSizeHint() const override;

    /// " " + a grouped size (13) + "Byte(s)", and "100000/100000 Mark(s)".
    static constexpr int kColumns = 21;

protected:
    void LayoutLines(std::vector<Row>& drive, std::vector<Row>& item) override;
};
