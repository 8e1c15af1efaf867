#pragma once
// Deleting a directory with everything in it, on a command thread.

#include "common/ZQPath.h"

class ZQFileOperator;

/// Deletes `directory` and everything in it, emptying independent
/// subdirectories on several threads. Entries with the system attribute
/// stay (reported when there is a slot), and so does a directory where
/// another volume is mounted: nothing on another volume is ever deleted.
/// A link to a directory is removed itself: nothing below a link is ever
/// touched. A step that fails asks through SystemErrorBox: Retry repeats
/// it, Ignore goes on with the next entry, Abort stops everything and
/// throws ZQLastErrorException with the code. 5 when the command was
/// cancelled (what is left stays), 7 for an empty path or a directory that
/// cannot be listed, else 4. Throws ZQLastErrorException when the
/// directory itself cannot be removed (also because something inside
/// stayed). `op` (may be null) gives the slot for pause, cancel, current
/// item and report.
int DeleteTree(const ZQPath& directory, ZQFileOperator* op);
