#pragma once
// The calling thread's last error text, and the parsers that leave their
// reason there. Not for use outside korvel.

#include "korvel/Path.h"

#include <string>
#include <string_view>

namespace korvel::detail {

/// Sets the last error text; false, for `return SetError(...)`.
bool SetError(std::string text);

bool ParseStep(std::string_view text, Step& step);
bool ParsePath(std::string_view text, Path& path);

}  // namespace korvel::detail
