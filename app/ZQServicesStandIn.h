#pragma once
// Stands in for the application services object until it exists: what
// start-up, idle time and shut-down need of it that can be done now. It
// loads the options when made, ends each idle period, and at shut-down
// saves the options and lets the thread registry go.

class ZQServicesStandIn {
public:
    /// Loads every option.
    ZQServicesStandIn();

    /// Idle work; false, which ends the idle period.
    bool OnIdle();

    /// Saves the options, purges the thread registry and shuts it down.
    void Shutdown();
};
