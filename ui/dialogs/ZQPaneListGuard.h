#pragma once
// Remembers which folder object a pane showed when a dialog opened, so
// that the dialog works on it only while the pane still shows it: a folder
// change or a refresh that installs a new object ends the dialog's work
// instead of letting it touch an object that has gone. Objects are known by
// their serial, which no other object of the process shares.
// User-interface thread only.

#include <cstdint>

class ZQFileOperator;

class ZQPaneListGuard {
public:
    ZQPaneListGuard() = default;
    /// Watches `list` as shown in `pane`.
    ZQPaneListGuard(int pane, const ZQFileOperator* list);

    /// The object, when the pane's current tab still shows it; else null.
    ZQFileOperator* Current() const;

private:
    int m_pane = -1;
    std::uint64_t m_serial = 0;
    bool m_valid = false;
};
