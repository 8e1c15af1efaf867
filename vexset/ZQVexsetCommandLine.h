#pragma once
// The configuration program's command line: what this start is for. Each
// switch is a whole argument after "-" or "/", in any case:
// "RegServer" and "UnregServer" write or remove the bus's service file and
// end, and count only as the last argument (one followed by anything else
// starts the program normally); "Embedding" (what the service file starts
// the program with) and "Automation" run it without a window as the bus
// server; "Dialog" followed by a settings method's name and the caller's
// window (what the bus server starts on a caller's other display) shows
// that one dialog and ends; without any, it shows its launcher.

#include <string>
#include <vector>

class ZQVexsetCommandLine {
public:
    enum class Mode { Launcher, Server, Register, Unregister, Dialog };

    /// The switch the bus starts the program with.
    static constexpr const char* kEmbedding = "-Embedding";
    /// The switch for one dialog: "-Dialog METHOD WINDOW".
    static constexpr const char* kDialog = "-Dialog";

    /// From the arguments that follow the program name.
    explicit ZQVexsetCommandLine(const std::vector<std::string>& arguments);

    Mode GetMode() const { return m_mode; }
    /// With Mode::Dialog: the settings method to run.
    const std::string& GetDialogMethod() const { return m_method; }
    /// With Mode::Dialog: the caller's X window, 0 for none.
    unsigned long long GetOwnerWindow() const { return m_owner; }

private:
    Mode m_mode = Mode::Launcher;
    std::string m_method;
    unsigned long long m_owner = 0;
};
