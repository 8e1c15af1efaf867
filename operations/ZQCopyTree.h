#pragma once
// Copying and moving a whole directory tree, on a command thread.
//
// Either question may be null: then an existing destination file is
// overwritten and an existing directory merged without asking. `op` may be
// null: then there is no pause, cancel, current item or report. A link to
// a directory inside the tree is never followed: it is reported
// ("ジャンクションまたはシンボリックリンク:" and its path) and left where it
// is. A directory that is the copy being made (the destination lying inside
// the source) is passed over.
//
// Results: 4 done, 5 cancelled, 7 failed (the thread's last error then
// holds the failing call's code, or 0).

#include "common/ZQPath.h"
#include "workers/ZQNameClashQuestion.h"

class ZQFileOperator;

/// Copies the contents of `source` into `destination`, creating it.
int CopyTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op);

/// Moves the directory `source` to `destination`: one rename when both lie
/// on one volume and the destination is free, else copying and deleting
/// what was copied. A source that keeps skipped or refused entries stays
/// behind; the result is still 4. A cancel inside a subdirectory gives 7.
int MoveTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op);
