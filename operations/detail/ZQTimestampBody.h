#pragma once
// The body that gives the targets of a snapshot new time stamps, on the
// command thread that holds the snapshot. The dialog starts from the first
// file's three times and is asked once; its answer holds for every target.
// Directories are passed over with a report line. A read-only file is made
// writable for the change and read-only again afterwards.
//
// Report: the folder, then per target "\r\n", its name, "..." and, for a
// directory, "ディレクトリは変更できません\r\n".

#include "common/ZQFileTime.h"
#include "common/ZQPath.h"
#include "operations/ZQOptionQuestion.h"
#include "operations/detail/ZQEngineSlot.h"

class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQTimestampBody {
public:
    explicit ZQTimestampBody(ZQFileOperator& source);
    /// 4 done; 5 cancelled; 7 no target, or a file whose times could not
    /// be read or set (the others are still done).
    int Run();

private:
    /// 4 done, 5 cancel the command, 7 failed (after the message).
    int Item(const ZQFileItem& item);
    /// Asks for the new times; false when the user cancelled.
    bool Ask(const ZQFileItem& item, const ZQPath& path);
    bool SetTimes(const ZQFileItem& item, const ZQPath& path);

    ZQFileOperator& m_source;
    ZQEngineSlot m_slot;
    ZQTimestampQuestion m_question;
    /// Creation, last access and last write.
    ZQFileTime m_times[3];
    bool m_first = true;
    bool m_ntfs = false;
    int m_processed = 0;
};

}  // namespace zqoperations::detail
