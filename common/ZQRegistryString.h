#pragma once
// One text value of the registry store, read in a single call.

#include "platform/Registry.h"

#include <string>

/// Reads value `name` of `root`\`subKey` into `text` (unchanged on
/// failure); returns ERROR_SUCCESS or the registry's error code.
plat::LONG ReadRegistryString(plat::HKEY root, const std::string& subKey, const std::string& name,
                              std::string& text);
