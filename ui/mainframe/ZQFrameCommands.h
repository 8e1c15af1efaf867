#pragma once
// The main frame's own commands: showing and hiding its bars, the screen
// settings, the settings dialogs of the archivers and virtual folders and
// those of the configuration program, the environment file, help and the
// web page, the command slots' reports and cancelling, the split bars, the
// window's size and leaving. It registers a handler for each of their ids
// with the frame's dispatcher and runs them on the frame and the host
// given to it.
//
// Owned by the main frame; user-interface thread only.

#include "ui/commands/ZQCommandDispatcher.h"

#include <string>

class CMainFrame;
class ZQFrameHost;

class ZQFrameCommands {
public:
    /// Registers the frame's handlers with `commands`. `host` may be null
    /// (tests); the frame and the dispatcher outlive the commands.
    ZQFrameCommands(CMainFrame& frame, ZQFrameHost* host, ZQCommandDispatcher& commands);
    /// Takes the handlers out again.
    ~ZQFrameCommands();
    ZQFrameCommands(const ZQFrameCommands&) = delete;
    ZQFrameCommands& operator=(const ZQFrameCommands&) = delete;

private:
    void Register(int id, const ZQCommandDispatcher::Handler& handler);
    /// A settings dialog of the configuration program.
    void OnConfigCommand(int id);
    void OnEnvironmentFile();
    void OnExit(bool ask);
    /// A help page of the program's folder, or what is missing.
    void OpenHelpPage(const std::string& page);
    void OpenInBackground(const std::string& target);

    CMainFrame& m_frame;
    ZQFrameHost* m_host;
    ZQCommandDispatcher& m_commands;
};
