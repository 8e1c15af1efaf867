#pragma once
// A command id on its way to the main window, as a posted WM_COMMAND
// carries it: the frame routes it as it routes a menu command.

#include <QEvent>

class ZQCommandEvent final : public QEvent {
public:
    explicit ZQCommandEvent(int id) : QEvent(EventType()), m_id(id) {}

    /// The event type, registered with Qt once.
    static QEvent::Type EventType();

    int Id() const { return m_id; }

private:
    int m_id;
};
