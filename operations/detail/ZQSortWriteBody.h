#pragma once
// Rewrites a directory so that its entries follow the order the listing
// shows: every entry moves out into a temporary folder on the same volume
// and back in the shown order, then the listed time stamps and attributes
// are written back onto the files. Only a volume that keeps the order in
// which entries were made (the FAT family) is touched; any other is
// refused.
//
// One object serves one command on the command thread that holds the
// snapshot. The snapshot's items are taken in their order, the sort stack
// included (after the question, its items count as listed).

#include "common/ZQPath.h"

#include <string>
#include <vector>

class ZQCommandThread;
class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQSortWriteBody {
public:
    explicit ZQSortWriteBody(ZQFileOperator& source);
    /// 4 done; 5 a question answered so, or cancelled while waiting for
    /// the temporary folder's lock; 7 refused, not possible, or entries
    /// left in the temporary folder.
    int Run();

private:
    int Refuse(const std::string& text) const;
    bool IsRefusedDirectory() const;
    bool MakeTempFolder();
    bool LockTempFolder();
    void UnlockTempFolder();
    void ReservePlaceholders() const;
    void MoveOut();
    void MoveBack();
    void RestoreTimes();
    /// True when the item stays where it is, with a report line saying why.
    bool StaysInPlace(const ZQFileItem& item) const;
    void Step();
    void Report(const std::string& text) const;
    void SetCurrentItem(const std::string& text) const;
    void SetState(int state) const;

    ZQFileOperator& m_source;
    ZQCommandThread* m_slot;
    std::string m_caption;
    ZQPath m_directory;
    ZQPath m_temp;
    int m_total = 0;
    int m_done = 0;
    /// Names that left the directory in pass 1 and did not come back.
    std::vector<std::string> m_strayed;
};

}  // namespace zqoperations::detail
