#pragma once
// Runs the idle steps once per idle period of the main event loop: each
// time the loop is about to wait for input, that is after every batch of
// events. Nested loops (modal dialogs) have no idle period of their own.

#include <QObject>

class ZQIdleSteps;

class ZQIdleDriver final : public QObject {
public:
    /// Made on the user-interface thread, which must have an application.
    explicit ZQIdleDriver(ZQIdleSteps& steps);

private:
    void OnAboutToBlock();

    ZQIdleSteps& m_steps;
};
