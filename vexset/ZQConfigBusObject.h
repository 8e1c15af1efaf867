#pragma once
// The configuration object on the session bus: /ZQConfig with the
// interface vmr.zqy.Vexset.IZQConfig, as resources/vmr.zqy.Vexset.xml
// describes it. A thin door: it checks a call's arguments, runs the
// matching CZQConfig method and answers once that method returns, which
// for a dialog is when the user closes it.
//
// Calls run one at a time, in the order they came: one that arrives while
// a dialog is open (the dialog's loop serves the bus) waits until the call
// before it has answered. User-interface thread only.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

class CZQConfig;

class ZQConfigBusObject final : public QDBusVirtualObject {
public:
    static constexpr const char* kService = "vmr.zqy.Vexset";
    static constexpr const char* kPath = "/ZQConfig";
    static constexpr const char* kInterface = "vmr.zqy.Vexset.IZQConfig";

    /// `config` runs the calls and outlives this object.
    explicit ZQConfigBusObject(CZQConfig& config);

    /// `busy` hears true when a call starts and there was none, and false
    /// once the last waiting call has answered.
    void SetBusyHandler(std::function<void(bool)> busy) { m_busy = std::move(busy); }
    /// A call runs or waits.
    bool IsBusy() const { return m_running; }
    /// The calls waiting for the one that runs.
    std::size_t WaitingCalls() const { return m_waiting.size(); }

    /// The interface part of the shipped introspection.
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Call {
        QDBusMessage message;
        QDBusConnection connection;
    };

    /// Runs the call and makes its answer: the reply, or an error for a
    /// method that is not there or arguments that do not fit it.
    QDBusMessage Answer(const QDBusMessage& call);

    CZQConfig& m_config;
    std::function<void(bool)> m_busy;
    std::deque<Call> m_waiting;
    bool m_running = false;
};
