#pragma once
// What the copy, move and delete bodies and the tree walkers do to the
// command slot that holds their snapshot: pause and cancel polls, percent,
// current item, state and the report. A walker working for no command (a
// null operator, or a folder object no slot holds) gets none of these: it
// is never paused or cancelled and reports nothing.

#include <string>

class ZQCommandReport;
class ZQCommandThread;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQEngineSlot {
public:
    /// The slot of `op`; none for a null operator.
    explicit ZQEngineSlot(const ZQFileOperator* op);

    bool HasSlot() const { return m_slot != nullptr; }
    /// Sleeps in 500 ms steps while the command is paused; true when it is
    /// cancelled.
    bool WaitWhilePausedThenCancelled() const;
    bool IsCancelRequested() const;
    void RequestCancel() const;
    /// State 3 (running).
    void SetRunning() const;
    void SetPercent(int percent) const;
    void SetCurrentItem(const std::string& text) const;
    void Report(const std::string& text) const;
    /// Appends "\r\n".
    void ReportNewLine() const;
    /// The report, or null without a slot.
    ZQCommandReport* GetReport() const;

private:
    ZQCommandThread* m_slot;
};

}  // namespace zqoperations::detail
