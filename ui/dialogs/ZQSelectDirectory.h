#pragma once
// Asks for a directory with the dialog the option "SelectDir" chooses: the
// direct input with histories (CSelectDirHistoryDlg) when it is set, else
// the tree (CSelectDirDlg). This is the destination choice of copy, move,
// extraction and of the dialogs that browse for a folder.
// User-interface thread only.

#include "common/ZQPath.h"

#include <string>

/// The directory chosen, starting at `start` (empty: the process's current
/// directory), with `caption` as the dialog's title; "" when cancelled.
ZQPath SelectDirectory(const ZQPath& start, const std::string& caption);
