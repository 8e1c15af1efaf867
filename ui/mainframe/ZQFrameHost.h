#pragma once
// What the main window needs of the application, which stands above the
// user interface: the key table, the options as a whole, the application's
// own commands and its part of the shut-down. The application gives the
// frame an implementation; without one the frame runs without a key table
// and leaves those steps out.

#include "ui/framework/ZQKeyMap.h"

class ZQFrameHost {
public:
    virtual ~ZQFrameHost() = default;

    /// The command a key is bound to; 0 when it runs none.
    virtual int TranslateAccelerator(const ZQKeyCode& key) = 0;
    /// Reads the key table again after the key bindings changed.
    virtual void ReloadKeyTable() = 0;
    /// Writes every option, before another program changes the settings.
    virtual void SaveOptions() = 0;
    /// Reads every option again, after another program changed them.
    virtual void ReloadOptions() = 0;
    /// A command of the application itself (the About box); false when it
    /// is not one.
    virtual bool OnAppCommand(int id) = 0;
    /// True while a command slot runs a command.
    virtual bool AnyCommandBusy() = 0;
    /// Shuts the application's services down; the window calls it once,
    /// while it is being destroyed, before the folder factory goes.
    virtual void ShutdownServices() = 0;
};
