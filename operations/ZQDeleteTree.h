#pragma once
// Deleting a directory with everything in it, on a command thread.

#include "common/ZQPath.h"

class ZQFileOperator;

/// Deletes `directory` and everything in it. Entries with the system
/// attribute stay (reported when there is a slot), so does their directory.
/// A link to a directory is removed itself: nothing below a link is ever
/// touched. A file that cannot be deleted asks through SystemErrorBox
/// (Retry, Ignore; Abort throws ZQLastErrorException with the code); a
/// link that cannot be removed asks the same, and Abort answers 7. 5 when
/// the command was cancelled (the directory then stays), 7 for an empty
/// path or a directory that cannot be listed, else 4. Throws
/// ZQLastErrorException when the directory itself cannot be removed.
/// `op` (may be null) gives the slot for pause, cancel, current item and
/// report.
int DeleteTree(const ZQPath& directory, ZQFileOperator* op);
