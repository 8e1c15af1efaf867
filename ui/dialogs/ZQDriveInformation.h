#pragma once
// The drive report of a folder's drive, shown in the report dialog.
// User-interface thread only.

#include <string>

/// Shows the report of the drive holding `path` modally.
void ShowDriveInformation(const std::string& path);
