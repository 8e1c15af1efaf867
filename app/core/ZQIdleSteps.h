#pragma once
// The work the file manager does when its event queue has run empty, in a
// fixed order. The framework's idle protocol numbers the calls of one idle
// period from 0; each step runs at its own count, so every step runs only
// after the queue stayed empty through all the lower ones, and the period
// ends at the services object's step. User-interface thread only.

class ZQIdleHost;

class ZQIdleSteps {
public:
    /// The counts at which a step runs, in order.
    static constexpr long kIconReaders = 10000;
    static constexpr long kPurgeThreads = 29300;
    static constexpr long kPurgeArchiveFolders = 29500;
    static constexpr long kPurgeBitmaps = 29700;
    static constexpr long kServices = 30000;
    /// From here on nothing is left to do in the period.
    static constexpr long kLast = 32001;

    explicit ZQIdleSteps(ZQIdleHost& host) : m_host(host) {}

    /// One idle call; true while the period wants more calls.
    bool OnIdle(long count);

    /// One whole idle period: the steps in order until one ends the period.
    void RunIdlePeriod();

private:
    ZQIdleHost& m_host;
};
