#pragma once
// The open-file dialog the program dialogs share: pick an existing file,
// shown by the program's own file dialog so that it behaves alike on every
// desktop (and can be driven in tests). User-interface thread.

#include <string>

class QWidget;

/// The file chosen (program grammar), or "" for Cancel. `filter` in the
/// framework's form, "実行ファイル|*.EXE;*.COM|全てのファイル|*.*||";
/// `start` a file or folder (program grammar) to begin at.
std::string ChooseFileToOpen(QWidget* parent, const std::string& title, const std::string& filter,
                             const std::string& start);
