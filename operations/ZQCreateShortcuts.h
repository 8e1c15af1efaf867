#pragma once
// Shortcut files (.lnk) to a list of paths, made in one folder: the body of
// the shortcut commands and of a drop or paste that asks for links. Runs on
// the command thread of `folder`'s slot, or on the user-interface thread
// for a folder object no slot holds (then without pause, cancel or
// progress).

#include "common/ZQPath.h"

#include <string>
#include <vector>

class ZQFileOperator;

/// Makes in `destination`, for every path of `paths` (program or host form;
/// empty entries are passed over), the shortcut named after it with ".lnk"
/// added ("a.txt" ⇒ "a.txt.lnk"; a shortcut keeps its name), or the next
/// free name when that is taken. Its working directory is the file's folder,
/// or the directory itself; its description the path + "へのショートカット".
/// 4 when every shortcut was made, 5 when cancelled, 7 for an empty list or
/// after "ショートカットの作成に失敗しました".
int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths, ZQFileOperator& folder);
