#pragma once
// The body that renames the targets of a snapshot one by one, on the
// command thread that holds the snapshot. Each target gets the rename
// dialog (with its name history); a name that is taken or cannot be given
// is said in a message box and the dialog comes again with the name typed.
// The folder's directory lock is taken only after the first answer, so
// that the user can think while other commands run. A change of letter
// case alone works too. After each rename the current pane's cursor goes
// to the new name once the folder is read again.
//
// Report: per target "\r\n", its name and "...".

#include "operations/detail/ZQEngineSlot.h"
#include "workers/ZQNameClashQuestion.h"

#include <string>

class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQRenameBody {
public:
    explicit ZQRenameBody(ZQFileOperator& source);
    /// 4 done, 5 cancelled, 7 no target. A cancel while waiting for the
    /// directory lock throws ZQCancelException to the thread's procedure.
    int Run();

    /// Whether `name` can be a file's new name in its folder: not empty,
    /// not "." or "..", and free of path separators, ":", the wildcard and
    /// quoting characters the program's paths cannot carry (* ? " < > |)
    /// and control characters. "a.txt" ⇒ true; "..\a.txt", "c:a", "a*" ⇒ false.
    static bool IsNewName(const std::string& name);

private:
    /// True once renamed; false when the user cancelled.
    bool RenameItem(const ZQFileItem& item);
    bool Rename(const std::string& name, const std::string& newName);
    void TakeLocks();

    ZQFileOperator& m_source;
    ZQEngineSlot m_slot;
    ZQRenameQuestion m_question;
    bool m_lockPending = true;
    int m_processed = 0;
};

}  // namespace zqoperations::detail
