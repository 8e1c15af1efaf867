#pragma once
// The bodies that copy or move the targets of a snapshot into a folder, on
// the command thread that holds the snapshot. One object serves one
// command: it keeps the two clash questions (with their apply-to-all
// answers) and the progress for the whole run.

#include "common/ZQPath.h"
#include "workers/ZQNameClashQuestion.h"
#include "operations/detail/ZQEngineSlot.h"

#include <string>

class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

struct ZQTransferWording;

class ZQTransferBody {
public:
    ZQTransferBody(ZQFileOperator& source, const std::string& destination, bool move);
    /// 4 when every target was handled, 5 cancelled, 7 failed or no target.
    int Run();

private:
    int Item(const ZQFileItem& item, int index);
    int File(const ZQFileItem& item, const ZQPath& source, ZQPath destination, int index);
    bool CopyOne(const ZQPath& source, const ZQPath& destination, int& result);
    bool MoveOne(const ZQPath& source, const ZQPath& destination, int& result);
    int DirectoryLink(const ZQPath& source, const ZQPath& destination, int index);
    int Directory(const ZQPath& source, ZQPath destination, const std::string& name, int index);
    int AnswerDirectoryClash(const ZQPath& source, ZQPath& destination, const std::string& name);
    int TransferDirectory(const ZQPath& source, const ZQPath& destination);
    void SetPercent() const;
    void FollowCursor(int index);

    ZQFileOperator& m_source;
    ZQEngineSlot m_slot;
    ZQPath m_destination;
    const ZQTransferWording& m_wording;
    ZQSameFileQuestion m_fileQuestion;
    ZQSameDirQuestion m_dirQuestion;
    double m_bytesDone = 0;
    double m_total;
    bool m_hasMarks;
    int m_cursorAtStart;
};

}  // namespace zqoperations::detail
