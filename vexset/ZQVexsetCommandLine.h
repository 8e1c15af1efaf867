#pragma once
// The configuration program's command line: what this start is for. Each
// switch is a whole argument after "-" or "/", in any case:
// "RegServer" and "UnregServer" write or remove the bus's service file and
// end, and count only as the last argument (one followed by anything else
// starts the program normally); "Embedding" (what the service file starts
// the program with) and "Automation" run it without a window as the bus
// server; without any, it shows its launcher.

#include <string>
#include <vector>

class ZQVexsetCommandLine {
public:
    enum class Mode { Launcher, Server, Register, Unregister };

    /// The switch the bus starts the program with.
    static constexpr const char* kEmbedding = "-Embedding";

    /// From the arguments that follow the program name.
    explicit ZQVexsetCommandLine(const std::vector<std::string>& arguments);

    Mode GetMode() const { return m_mode; }

private:
    Mode m_mode = Mode::Launcher;
};
