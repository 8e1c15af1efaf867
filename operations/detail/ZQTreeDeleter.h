#pragma once
// Deletes one directory tree for a command, relative to open folders, on
// up to four threads: independent subfolders are emptied at the same time,
// which is what lets a deletion keep up with `rm -rf` although it reads
// every entry's attributes to spare system files.
//
// Nothing is ever deleted through a link or on another volume: a link is
// removed itself, a mount point inside the tree is left as it is and
// reported ("マウントポイントのため削除しません:" and its path), and so is
// an entry with the system attribute ("システム属性のため削除しません:" and
// its name). The directory itself is opened as every folder below it: one
// that is a link or a mount point is not entered. A step that fails asks
// through the command's slot (Abort, Retry, Ignore); whatever is left
// (refused, or failed and ignored) is counted in the slot and keeps its
// folders, which are then not tried.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <string>

namespace zqoperations::detail {

class ZQEngineSlot;

/// Where a deletion's report lines stand: each ends a line of its own (a
/// delete command's report is nothing but them), or each starts a line of
/// its own below the line of the item a copy or move is replacing.
enum class ZQReportLines { kEnded, kBelowItem };

class ZQTreeDeleter {
public:
    explicit ZQTreeDeleter(ZQEngineSlot& slot, ZQReportLines lines = ZQReportLines::kEnded)
        : m_slot(slot), m_lines(lines)
    {
    }

    /// Deletes everything in `directory` and then the directory itself.
    /// ZQFileOperator::kDone when it is gone; kCancelled when the command
    /// was cancelled (what is left stays); kFailed when the user aborted
    /// (TopError 0) or the directory itself could not be listed or removed
    /// (TopError holds the code; entries left inside are counted already).
    int Run(const ZQPath& directory);
    plat::DWORD TopError() const { return m_topError; }
    /// The directory itself could be listed (so a TopError is about removing it).
    bool Listed() const { return m_listed; }

    /// `text` as one line of the report, laid out as the deletion's lines are.
    static std::string Line(ZQReportLines lines, const std::string& text);

private:
    ZQEngineSlot& m_slot;
    ZQReportLines m_lines;
    plat::DWORD m_topError = 0;
    bool m_listed = false;
};

/// Deletes a destination folder that a copy or move is about to replace,
/// as what it is: a link is removed as a link (what it leads to stays as
/// it is), and a folder where another volume or a bind mount is mounted is
/// not touched ("マウントポイントのため削除しません:" and its path). What
/// cannot be deleted inside a folder is merged into: the deletion reports
/// what stayed inside, and the folder itself is reported (and counted) only
/// when nothing inside explains why it stayed. Every line stands below the
/// item's line and is counted. A real folder that holds `source`, or lies
/// in it, is not deleted (kDone: it is added to). ZQFileOperator::kDone to
/// go on, kSkipped when nothing may be written there (a mount point, a link
/// that stayed), kCancelled, or kFailed when the user aborted.
int DeleteBeforeReplacing(ZQEngineSlot& slot, const ZQPath& folder, const ZQPath& source);

}  // namespace zqoperations::detail
