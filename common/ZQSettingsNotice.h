#pragma once
// What the user is told about a settings file that could not be read. The
// file is never lost: korvel keeps what it held in a copy of its own before
// anything is saved over it, and the settings it held start from their
// defaults. User-interface thread.

#include <string>

/// The box saying that `file` could not be read (`reason`: why, as korvel
/// put it) and naming the copy korvel kept of it while a new one is made;
/// while no copy could be made, that the file is not saved over.
void ReportUnreadableSettings(const std::string& file, const std::string& reason);

/// The box saying that `file` could not be saved (`reason`: why, as korvel
/// put it); the file stays as it was.
void ReportUnsavedSettings(const std::string& file, const std::string& reason);
