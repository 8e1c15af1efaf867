#pragma once
// Holds the place of a pane's information view: it shows the pane's folder
// and the number of its entries in the frame's colours, and is refreshed
// whenever the information view is.

#include "platform/WinTypes.h"

#include <QWidget>

class ZQInfoViewStandIn final : public QWidget {
public:
    explicit ZQInfoViewStandIn(int pane, QWidget* parent = nullptr);

    int GetPane() const { return m_pane; }
    /// Background, text, normal-file and directory colours (COLORREF).
    void SetColors(plat::DWORD back, plat::DWORD info, plat::DWORD normal, plat::DWORD directory);

    /// The drive and item parts are drawn again.
    void InvalidateDriveBlock() { update(); }
    void InvalidateItemBlock() { update(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pane;
    plat::DWORD m_back = 0x800000;
    plat::DWORD m_info = 0xFFFFFF;
    plat::DWORD m_normal = 0xFFFF;
    plat::DWORD m_directory = 0xFFFF00;
};
