#pragma once
// The folder picker of the configuration program's dialogs: the program's
// own directory dialog, so that it behaves alike on every desktop and can
// be driven in tests. User-interface thread.

#include <string>

class QWidget;

/// The folder chosen (program grammar), or "" for Cancel. `start` (program
/// grammar or a host path) is where the dialog begins.
std::string ChooseFolder(QWidget* parent, const std::string& title, const std::string& start);
