#pragma once
// An action applied to one path at a time, by a command body and, for the
// actions that want it, to everything inside a directory (ApplyToTree).
// One object serves one command on its command thread.

#include "common/ZQPath.h"

class ExecuteParts {
public:
    virtual ~ExecuteParts() = default;

    /// Applies the action to `path`; `several` tells that it is one of many
    /// paths of the same command. An operation result: 4 done, 5
    /// cancelled, 7 failed.
    virtual int Execute(const ZQPath& path, bool several) = 0;
    /// Whether the action wants to go into subdirectories.
    virtual bool Recurse() const = 0;
};
