#pragma once
// Pasting or dropping files onto an archive folder (LZH): the paths go
// straight into the archive. As a paste onto a folder on disk does, it asks
// before each folder pasted ("ディレクトリ操作の確認"; Shift held gives the
// same answer for the rest), and about every file whose name is taken, here
// by a member of the archive (ZQIntoArchive: newer only, overwrite, rename,
// skip); then it adds what the answers leave, under the names chosen.
//
// The archive is read back at the end: a file the add did not take (the
// library may leave one out and still answer success) gets a line that
// says so, and the command does not end as done. A move deletes a source
// only once the archive holds it as it is on disk; what it does not hold
// stays where it was. A folder moved goes once it is empty.

#include "operations/detail/ZQIntoArchive.h"
#include "operations/detail/ZQLibraryCaller.h"
#include "operations/detail/ZQPasteDirectoryQuestion.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class ZQFileOperator;
struct ZQArchiveRequest;

namespace zqoperations::detail {

class ZQPathListIntoArchive {
public:
    /// Into `request.archive` (an LZH add, -lh5- for format 5), for the
    /// command of the archive folder `folder`; with `move` the sources go.
    ZQPathListIntoArchive(ZQFileOperator& folder, const ZQArchiveRequest& request, bool move);

    /// 4 when the list was worked through, 5 when cancelled (nothing is
    /// added, no source goes), 7 when a path was refused or failed, an add
    /// failed, or a source of a move stays.
    int Run(const std::vector<std::string>& paths);

private:
    /// Notes `source` for the add: 4, or 6 (refused or passed over) or 5.
    int Take(const ZQPath& source);
    /// Reads the archive back: a file sent that it does not hold is
    /// reported; with a move, a source it holds is deleted, then each
    /// folder moved that is left empty.
    void Settle(ZQArchiver& archiver);
    /// Deletes the moved file or link `file` of the open `folder`; a line
    /// says so when it cannot go.
    void DeleteSource(plat::HANDLE folder, const ZQIntoArchive::Placed& file);

    ZQLibraryCaller m_caller;
    const ZQArchiveRequest& m_request;
    bool m_move;
    std::string m_verb;
    ZQPasteDirectoryQuestion m_directories;
    ZQIntoArchive m_into;
};

}  // namespace zqoperations::detail
