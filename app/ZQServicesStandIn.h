#pragma once
// Stands in for the application services object: what start-up, idle time
// and shut-down need of it. It loads the options when made, ends each idle
// period, and at shut-down saves the options and has the thread registry
// wait for every thread and let go of them.

class ZQServicesStandIn {
public:
    /// Loads every option.
    ZQServicesStandIn();

    /// Idle work; false, which ends the idle period.
    bool OnIdle();

    /// Saves the options, purges the thread registry and shuts it down.
    void Shutdown();
};
