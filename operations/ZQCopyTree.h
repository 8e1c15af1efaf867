#pragma once
// Copying and moving a whole directory tree, on a command thread.
//
// Either question may be null: then an existing destination file is
// overwritten and an existing directory merged without asking. `op` may be
// null: then there is no pause, cancel, current item or report. A link
// inside the tree is never followed: it is copied or moved as a link with
// its own target text, and one to a directory whose name is taken at the
// destination is reported ("ジャンクションまたはシンボリックリンク:" and its
// path) and left where it is; nor is a directory where another volume is
// mounted entered. A pipe, a socket or a device is passed over with a line
// that says what it is. A tree moved to another volume loses its source
// only once all of it arrived. A directory that is the copy being made
// (the destination lying inside the source) is passed over. A step that
// fails asks (Abort, Retry, Ignore), and after Ignore the walk goes on
// with the next entry. A directory made gets its source's permission bits
// and modification time.
//
// Results: 4 when everything was copied or moved; 5 cancelled; 7 when
// anything failed, was refused or the user aborted. The thread's last
// error then holds the code of a failure of the directory itself (the
// source cannot be listed, the destination not made), or 0.

#include "common/ZQPath.h"
#include "workers/ZQNameClashQuestion.h"

class ZQFileOperator;

/// Copies the contents of `source` into `destination`, creating it.
int CopyTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op);

/// Moves the directory `source` to `destination`: one rename when both lie
/// on one volume and the destination is free, else copying and deleting
/// what was copied. A source that keeps entries the user skipped stays
/// behind.
int MoveTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op);
