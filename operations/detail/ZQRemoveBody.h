#pragma once
// The bodies that delete the targets of a snapshot, or move them into the
// trash, on the command thread that holds the snapshot. One object serves
// one command: it keeps the sticky answers (Shift held at [はい] or
// [いいえ]), the count of handled items and the count of items that failed
// or were left; a command that left anything ends with 7 and says how many.

#include "operations/detail/ZQEngineSlot.h"
#include "platform/WinTypes.h"

#include <string>

class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQRemoveBody {
public:
    ZQRemoveBody(ZQFileOperator& source, bool recycle);
    /// 4 when every target went, 5 cancelled, 7 when anything failed or
    /// stayed against the user's wish, or there was no target.
    int Run();

private:
    /// The sticky answers: ask, skip, or go on without asking.
    enum Answer { kAsk = 0, kSkipAll = 1, kYesToAll = 2 };

    int Item(const ZQFileItem& item);
    int AskAboutFile(const ZQFileItem& item);
    int AskAboutDirectory(const ZQFileItem& item);
    int Ask(const std::string& text, const std::string& caption, unsigned int icon, int& sticky);
    int RemoveLink(const ZQFileItem& item, const std::string& path);
    int RemoveFile(const ZQFileItem& item, const std::string& path);
    int RemoveDirectory(const std::string& path, const std::string& name);
    int Recycle(const ZQFileItem& item, const std::string& path);
    int EndOfStep(ZQStepEnd end, plat::DWORD error, const std::string& name);
    int Refused(const std::string& text);
    void SetPercent() const;
    void FollowCursor(int index);

    ZQFileOperator& m_source;
    ZQEngineSlot m_slot;
    bool m_recycle;
    int m_fileAnswer = kAsk;
    int m_dirAnswer = kAsk;
    int m_processed = 0;
    int m_cursorAtStart;
};

}  // namespace zqoperations::detail
