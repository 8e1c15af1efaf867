#pragma once
// The configuration object on the session bus: /ZQConfig with the
// interface vmr.zqy.Vexset.IZQConfig, as resources/vmr.zqy.Vexset.xml
// describes it. A thin door: it checks a call's arguments, runs the
// matching CZQConfig method and answers once that method returns, which
// for a dialog is when the user closes it.
//
// Calls run one at a time, in the order they came: one that arrives while
// a dialog is open (the dialog's loop serves the bus) waits until the call
// before it has answered. A dialog asked for from another display than
// this program's runs there, in a program of its own (ZQDisplayDialogs),
// beside the calls of this display, and is answered when it has closed.
// User-interface thread only.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class CZQConfig;
class ZQDisplayDialogs;

class ZQConfigBusObject final : public QDBusVirtualObject {
public:
    static constexpr const char* kService = "vmr.zqy.Vexset";
    static constexpr const char* kPath = "/ZQConfig";
    static constexpr const char* kInterface = "vmr.zqy.Vexset.IZQConfig";

    /// `config` runs the calls and outlives this object; `program` (host
    /// path) runs the dialogs for other displays, this program when empty.
    explicit ZQConfigBusObject(CZQConfig& config, const std::string& program = {});
    ~ZQConfigBusObject() override;

    /// Runs the settings method `method` of `config` with its windows kept
    /// above the caller's window `owner` (0 for none); false when `method`
    /// names no settings method.
    static bool RunDialog(CZQConfig& config, const std::string& method, unsigned long long owner);

    /// `busy` hears true when a call starts and there was none, and false
    /// once the last waiting call has answered.
    void SetBusyHandler(std::function<void(bool)> busy) { m_busy = std::move(busy); }
    /// A call runs or waits, here or on another display.
    bool IsBusy() const;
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
    /// Starts a dialog the call asks for on another display; false when the
    /// call is for this display.
    bool RunOnCallersDisplay(const QDBusMessage& call, const QDBusConnection& connection);
    /// Tells the busy handler when the object has become busy or idle.
    void ReportBusy();

    CZQConfig& m_config;
    std::function<void(bool)> m_busy;
    std::deque<Call> m_waiting;
    bool m_running = false;
    bool m_reportedBusy = false;
    std::unique_ptr<ZQDisplayDialogs> m_otherDisplays;
};
