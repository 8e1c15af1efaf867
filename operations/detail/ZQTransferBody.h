#pragma once
// The bodies that copy or move the targets of a snapshot into a folder, on
// the command thread that holds the snapshot. One object serves one
// command: it keeps the two clash questions (with their apply-to-all
// answers), the progress and the count of items that failed for the whole
// run. A report line says what happened to its item once it happened; a
// command in which any item failed or was refused ends with 7 and says how
// many.

#include "common/ZQPath.h"
#include "operations/detail/ZQEngineSlot.h"
#include "platform/FileApi.h"
#include "platform/TreeApi.h"
#include "workers/ZQNameClashQuestion.h"

#include <cstdint>
#include <string>

class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

struct ZQTransferWording;

class ZQTransferBody {
public:
    ZQTransferBody(ZQFileOperator& source, const std::string& destination, bool move);
    /// 4 when every target was handled, 5 cancelled, 7 failed, refused or no target.
    int Run();

private:
    int Item(const ZQFileItem& item, int index);
    int File(const ZQFileItem& item, const ZQPath& source, ZQPath destination, int index);
    ZQStepEnd CopyOne(const ZQFileItem& item, const ZQPath& source, const ZQPath& destination, plat::DWORD* error,
                      plat::SpecialEntry* special);
    ZQStepEnd MoveOne(const ZQFileItem& item, const ZQPath& source, const ZQPath& destination, plat::DWORD* error,
                      plat::SpecialEntry* special, plat::DWORD* lost);
    int DirectoryLink(const ZQPath& source, const ZQPath& destination, int index);
    int Directory(const ZQFileItem& item, const ZQPath& source, ZQPath destination, int index);
    int AnswerDirectoryClash(const ZQPath& source, ZQPath& destination, const std::string& name);
    int TransferDirectory(const ZQFileItem& item, const ZQPath& source, const ZQPath& destination);
    int Refused(const std::string& text);
    plat::CopyProgress Progress(const ZQFileItem& item);
    void SetPercent(std::uint64_t withinItem = 0) const;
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
