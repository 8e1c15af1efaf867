#pragma once
// The bodies that delete the targets of a snapshot, or move them into the
// trash, on the command thread that holds the snapshot. One object serves
// one command: it keeps the sticky answers (Shift held at [はい] or
// [いいえ]) and the count of handled items.

#include "operations/detail/ZQEngineSlot.h"

#include <string>

class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQRemoveBody {
public:
    ZQRemoveBody(ZQFileOperator& source, bool recycle);
    /// 4 when every target was handled, 5 cancelled, 7 failed or no target.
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
    void SetPercent() const;
    void FollowCursor(int index);

    ZQFileOperator& m_source;
    ZQEngineSlot m_slot;
    bool m_recycle;
    int m_fileAnswer = kAsk;
    int m_dirAnswer = kAsk;
    int m_processed = 0;
    int m_result = 4;
    int m_cursorAtStart;
};

}  // namespace zqoperations::detail
