#pragma once
// The file manager's place on the session bus: it owns the automation
// server's name while it runs. Without a session bus the program runs
// without automation and says so once.

#include <functional>
#include <string>

class ZQAutomationBus {
public:
    /// The notice given when there is no session bus.
    static constexpr char kNoBusNotice[] =
        "セッションバスに接続できません。オートメーションを使わずに起動します。";

    ZQAutomationBus() = default;
    ~ZQAutomationBus();
    ZQAutomationBus(const ZQAutomationBus&) = delete;
    ZQAutomationBus& operator=(const ZQAutomationBus&) = delete;

    /// Takes the server's name; true when this process now owns it.
    /// Without a bus, `notice` gets kNoBusNotice. Another instance owning
    /// the name leaves this one without automation, silently.
    bool Register(const std::function<void(const std::string&)>& notice);
    /// Gives the name back.
    void Revoke();
    bool IsRegistered() const { return m_registered; }

private:
    bool m_registered = false;
};
