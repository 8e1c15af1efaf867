#pragma once
// While one call of the file manager runs: every window the program shows
// (its dialog, message boxes, pickers) is transient for the caller's main
// window, whose native id came with the call, so the window manager keeps
// it above that window and brings it up when the waiting window is clicked.
// Without an id, or off X (the id is an X window's), nothing changes.
//
// User-interface thread; one at a time.

#include <QObject>
#include <QWindow>

#include <memory>

class ZQDialogOwner final : public QObject {
public:
    explicit ZQDialogOwner(WId owner);
    ~ZQDialogOwner() override;
    ZQDialogOwner(const ZQDialogOwner&) = delete;
    ZQDialogOwner& operator=(const ZQDialogOwner&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The caller's window as this program sees it; null without one.
    std::unique_ptr<QWindow> m_owner;
};
