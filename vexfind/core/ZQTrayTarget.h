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

    /// The tray offered at start: `saved` (the last one typed), or
    /// "検索結果.FTR" in the file manager's settings folder (the private
    /// temporary folder when it does not answer); named as a search would
    /// write it (".ftr" added when there is no extension) and then made
    /// unique, so that a new search never empties an earlier result unasked.
    /// ("T:\a\jp" with jp.ftr there) ⇒ "T:\a\jp(2).ftr".
    static ZQPath Initial(const std::string& saved, const SettingsFolder& settingsFolder);

    /// The tray a typed `text` names, in either grammar (a host path or ~
    /// too): relative to `base` unless absolute, with ".ftr" added when it
    /// has no extension. Empty for a host path that no drive holds.
    /// ("/tmp/x/found", …) ⇒ "T:\found.ftr" (T=/tmp/x); ("r", "T:\a") ⇒ "T:\a\r.ftr".
    static ZQPath FromTyped(const std::string& text, const std::string& base);

    /// What a search that empties `tray` first would empty.
    enum class Kind {
        /// Nothing yet (or nothing that can be looked at: the write says why).
        kNone,
        /// A tray, by what it holds: its lines are paths (or it is empty).
        kTray,
        /// A file that holds something else, or that cannot be read to
        /// tell: emptying it would destroy it. Its name or a link's name
        /// ending in ".ftr" changes nothing.
        kOtherFile,
        /// A folder, a pipe or a device: no file to write a tray into.
        kNoFile,
    };
    static Kind Examine(const ZQPath& tray);
};
