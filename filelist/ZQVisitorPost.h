#pragma once
// Hands visitors from any thread to the user-interface thread (through
// ZQUiService's posting), where they are applied and deleted in posting
// order. Work that arrives when the folder factory does not exist (before
// start-up or after shut-down) is deleted without being applied.

#include <memory>

class ZQFileListVisitor;
class ZQFolderFactoryVisitor;

/// Pane codes of PostFileListVisitor and ZQChangeDirVisitor.
constexpr int kPaneBoth = 128;
constexpr int kPaneActive = 129;
constexpr int kPaneOther = 130;

/// Applies `visitor` to the current folder object of the pane(s) that
/// `paneCode` names when it runs: 0 or 1; kPaneBoth (pane 0, then pane 1);
/// kPaneActive; kPaneOther. Any other code applies it nowhere. False when
/// the post was dropped.
bool PostFileListVisitor(int paneCode, std::unique_ptr<ZQFileListVisitor> visitor);

/// Applies `visitor` to the folder factory. False when the post was dropped.
bool PostFolderFactoryVisitor(std::unique_ptr<ZQFolderFactoryVisitor> visitor);
