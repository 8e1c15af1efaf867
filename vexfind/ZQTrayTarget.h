#pragma once
// The tray a search writes into: the one offered when the dialog opens and
// the one a typed path names. Any thread.

#include "common/ZQPath.h"

#include <functional>
#include <string>

class ZQTrayTarget {
public:
    /// The file manager's settings folder, or "" when it does not answer.
    using SettingsFolder = std::function<std::string()>;

    /// The tray offered at start: `saved` (the last one used), or
    /// "検索結果.FTR" in the file manager's settings folder (the private
    /// temporary folder when it does not answer); either made unique, so
    /// that a new search never empties an earlier result unasked.
    static ZQPath Initial(const std::string& saved, const SettingsFolder& settingsFolder);

    /// The tray a typed `text` names: relative to `base` unless absolute,
    /// with ".ftr" added when it has no extension.
    static ZQPath FromTyped(const std::string& text, const std::string& base);

    /// An existing file whose extension is not FTR: emptying it for the
    /// search would destroy something else.
    static bool IsOtherFile(const ZQPath& tray);
};
