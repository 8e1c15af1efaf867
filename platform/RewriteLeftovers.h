#pragma once
// What a rewrite (FileRewrite.h) leaves when its process dies halfway: the
// new file beside the one it was to replace, hidden and named after it and
// after the process ("…/.big.lzh.zqy-1234-0-5f3a…"). Only the process that
// made one knows it is unfinished, so it is removed for a process known to
// have ended.
//
// Paths in program grammar. Any thread.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// Removes the files a rewrite of `path` (beside a link's target, as the
/// rewrite puts them) by the process `processId`, which has ended, left
/// unfinished. How many were removed; 0 also when the folder cannot be read.
int RemoveRewriteLeftovers(const std::string& path, DWORD processId);

}  // namespace plat
