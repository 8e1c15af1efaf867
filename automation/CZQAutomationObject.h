#pragma once
// The base of the six automation objects: a QObject that the bus exports
// with its generated adaptors, the host it asks (ZQAutomationHost), the
// events it sends (ZQAutomationEvents) and how a call fails. A call made
// over the bus fails with a D-Bus error reply; a call made in-process
// keeps the error for its caller (TakeError).
//
// The objects are thin: they check their arguments and hand the request
// to the host, as the user interface's own commands do. Made and called on
// the user-interface thread; the host and the events outlive them.

#include <QDBusContext>
#include <QObject>

#include <string>

class ZQAutomationEvents;
class ZQAutomationHost;
struct ZQAutomationError;

class CZQAutomationObject : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    /// The error of the last in-process call that failed, once; null
    /// when none failed since the last look.
    const ZQAutomationError* TakeError();
    /// The description the last failed call gave.
    const std::string& GetErrorMessage() const { return m_errorMessage; }

protected:
    CZQAutomationObject(ZQAutomationHost& host, ZQAutomationEvents& events);

    ZQAutomationHost& Host() { return m_host; }
    ZQAutomationEvents& Events() { return m_events; }

    /// The call fails with `error`; a `message` given replaces the error's
    /// own description.
    void Fail(const ZQAutomationError& error, const std::string& message = {});
    /// True for pane 0 or 1; otherwise the call fails with the pane error.
    /// Negative panes are invalid too.
    bool CheckPane(int pane);

    /// A text argument as a path in the program's form; host paths (/x,
    /// ~/x) are taken too.
    static std::string PathArgument(const QString& text);

private:
    ZQAutomationHost& m_host;
    ZQAutomationEvents& m_events;
    const ZQAutomationError* m_error = nullptr;
    std::string m_errorMessage;
};
