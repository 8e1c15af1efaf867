#pragma once
// Applies an action to everything inside a directory, depth first, on the
// command thread of `op` (null: no pause, cancel or current item). Links
// are passed over; a directory where another volume is mounted gets the
// action itself but is never entered.
//
// Results: 4 everything done; 5 cancelled (the walk stops at once); 7 a
// failure. An action that fails stops the walk of that directory level;
// a subdirectory whose walk failed does not stop its parent's walk, but
// the failure is carried up, so the whole walk answers 7.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

class ExecuteParts;
class ZQFileOperator;

int ApplyToTree(const ZQPath& directory, const ZQFileOperator* op, ExecuteParts& action);

/// Whether a walk goes into `directory`, an entry of `parent` whose listed
/// attributes are `attributes`: a directory that is neither a link nor a
/// mount point (an entry on another device than its parent).
bool WalkEnters(const ZQPath& parent, const ZQPath& directory, plat::DWORD attributes);
