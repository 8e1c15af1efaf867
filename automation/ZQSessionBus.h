#pragma once
// A program's place on the session bus: it exports its objects and then
// owns its service name while it runs, so that a client the bus started
// for the name finds the objects there. Without a session bus the program
// runs without automation and says so once. Another instance owning the
// name (on another display that shares the bus, or one the user allowed on
// this display) leaves this one without it, and the notice names that
// instance's display and process. User-interface thread only.

#include <QDBusConnection>

#include <functional>
#include <string>

class ZQSessionBus {
public:
    /// The notice given when there is no session bus.
    static constexpr char kNoBusNotice[] =
        "セッションバスに接続できません。オートメーションを使わずに起動します。";

    /// `service`: the bus name to own ("vmr.zqy.Quillzap").
    explicit ZQSessionBus(std::string service);
    /// Gives the name back.
    ~ZQSessionBus();
    ZQSessionBus(const ZQSessionBus&) = delete;
    ZQSessionBus& operator=(const ZQSessionBus&) = delete;

    /// Connects, lets `exportObjects` put the objects on the connection,
    /// then takes the name; true when this process now owns it. Without a
    /// bus `notice` gets kNoBusNotice and nothing is exported; when another
    /// process owns the name, `notice` is told which.
    bool Register(const std::function<void(const std::string&)>& notice,
                  const std::function<void(const QDBusConnection&)>& exportObjects = {});
    /// Gives the name back.
    void Revoke();
    bool IsRegistered() const { return m_registered; }

private:
    std::string OwnerNotice(const QDBusConnection& bus) const;

    std::string m_service;
    bool m_registered = false;
};
