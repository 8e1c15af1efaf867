#pragma once
// Where a change made inside an archive is kept when the archive cannot
// take it (a kind that cannot be written, a failed write, an archive
// replaced or gone since the copy was taken out, a start finding what an
// ended instance left): a new folder below the user's documents (the home
// when there are none), named after the archive and the time, holding the
// changed copies under their member paths:
//     …\書庫に戻せなかった変更\a.zip 20240305-090703\docs\a.txt
// The private temporary folder, where the copies live, is emptied at
// logout, so a change is never left only there when it can be copied out.
//
// Paths in program grammar. Any thread; the message goes through ZQUi.

#include "common/ZQPath.h"

#include <string>
#include <vector>

class ZQKeptChanges {
public:
    /// A new, empty keeping folder for the archive file named `archiveName`
    /// ("a.zip"); one made in the same second already gets "(2)", "(3)"…
    /// after the time. Empty when none could be made.
    static ZQPath NewFolder(const std::string& archiveName);
    /// Copies the files `names` (relative, "docs\a.txt") of the folder
    /// `from` into a new keeping folder for `archiveName`, keeping their
    /// paths; that folder, or empty when one could not be copied (nothing
    /// is left behind then: half a set of changes would only mislead).
    static ZQPath Copy(const std::string& archiveName, const ZQPath& from, const std::vector<std::string>& names);
    /// Tells the user that changes could not go back into the archive
    /// `archive` (as the user opened it), `why` (may be empty), and that
    /// they are kept in `place`, which ends the message.
    static void TellNotPutBack(const std::string& archive, const std::string& why, const std::string& place);
};
