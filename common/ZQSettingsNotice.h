#pragma once
// What the user is told about a settings file that could not be read. The
// file is never lost: korvel keeps it as "<file>.bak" before anything is
// saved over it, and the settings it held start from their defaults.
// User-interface thread.

#include <string>

/// The box saying that `file` could not be read (`reason`: why, as korvel
/// put it) and that it is kept as "<file>.bak" while a new one is made.
void ReportUnreadableSettings(const std::string& file, const std::string& reason);
