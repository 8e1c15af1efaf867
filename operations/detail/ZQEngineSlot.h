#pragma once
// What the copy, move and delete bodies and the tree walks of one command
// share: the command slot that holds the snapshot (pause and cancel polls,
// percent, current item, state, report), the one way a failed step asks
// the user, and the count of items that failed or were left. A walk
// working for no command (a null operator, or a folder object no slot
// holds) has no slot: it is never paused or cancelled and reports nothing,
// but it still asks and counts.
//
// One object serves one command and may be used from several threads at
// once (a tree deleted in parallel): the questions are asked one at a time.

#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class ZQCommandReport;
class ZQCommandThread;
class ZQFileOperator;

namespace zqoperations::detail {

/// How a step that may fail ended.
enum class ZQStepEnd {
    kDone,
    /// The user went past the failure (Ignore, or no box could show).
    kIgnored,
    /// The user gave up the command (Abort).
    kAborted,
    /// The command was cancelled meanwhile (also from inside a file copy).
    kCancelled,
};

class ZQEngineSlot {
public:
    /// The slot of `op`; none for a null operator.
    explicit ZQEngineSlot(const ZQFileOperator* op);
    ZQEngineSlot(const ZQEngineSlot&) = delete;
    ZQEngineSlot& operator=(const ZQEngineSlot&) = delete;

    bool HasSlot() const { return m_slot != nullptr; }
    /// Sleeps in 500 ms steps while the command is paused; true when it is
    /// cancelled or the user has aborted it.
    bool WaitWhilePausedThenCancelled() const;
    bool IsCancelRequested() const;
    /// IsCancelRequested as a callable, for a long search to poll.
    std::function<bool()> CancelPoll() const
    {
        return [this] { return IsCancelRequested(); };
    }
    void RequestCancel() const;
    /// State 3 (running).
    void SetRunning() const;
    void SetPercent(int percent) const;
    /// The percent while a large file is copied: stored, and the
    /// thread-information bar redrawn when it changed.
    void SetPercentWithinFile(int percent) const;
    void SetCurrentItem(const std::string& text) const;
    void Report(const std::string& text) const;
    /// Appends "\r\n".
    void ReportNewLine() const;

    /// Runs `step` (true on success, the thread's last error set on
    /// failure) until it succeeds or the user gives up. After a failure a
    /// cancel requested meanwhile ends it without a question; otherwise the
    /// system-error box with `caption` asks: Retry runs the step again,
    /// Abort ends it as kAborted (and every later step of the command
    /// too, without trying it), Ignore, or no box at all, as kIgnored.
    /// `*error` receives the last failure's code (0 when not tried).
    ZQStepEnd RunStep(const std::string& caption, const std::function<bool()>& step, plat::DWORD* error = nullptr);
    /// True once the user chose Abort in any step of the command.
    bool IsAborted() const { return m_aborted; }
    /// The step failed and is to be reported: the user went past it or
    /// aborted at it (a step not tried because of an earlier Abort has no error).
    static bool IsReported(ZQStepEnd end, plat::DWORD error)
    {
        return end == ZQStepEnd::kIgnored || (end == ZQStepEnd::kAborted && error != 0);
    }
    /// The code of the failure the user aborted at.
    plat::DWORD GetAbortCode() const { return m_abortCode; }

    /// Reports `line` (why an item failed or was left where the user did
    /// not ask for it) and counts the item. The first such line is kept,
    /// without its line ends, for the end of the command. The count is the
    /// command's (the slot's), whichever part of it counted before.
    void ReportFailure(const std::string& line);
    int GetFailureCount() const;
    /// The end of a command in which items failed: the closing words
    /// ("\r\n3 個の項目を処理できませんでした") go to the report, and the first
    /// failure's line becomes the current item, so that the
    /// thread-information bar says why next to "異常終了". Answers 7 for a
    /// command that would have ended with 4, else `result`.
    int EndWithFailures(int result);

    /// "コピー失敗(アクセスが拒否されました。)": what a report line says of a
    /// step that failed with `code`.
    static std::string FailureText(const std::string& verb, plat::DWORD code);

private:
    ZQCommandThread* m_slot;
    std::mutex m_askLock;  // one question at a time
    std::atomic<bool> m_aborted{false};
    std::atomic<plat::DWORD> m_abortCode{0};
    // Without a slot the count is this object's own.
    std::atomic<int> m_failures{0};
};

}  // namespace zqoperations::detail
