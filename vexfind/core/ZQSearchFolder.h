#pragma once
// The folder a search walks, from the text of the dialog's folder box, and
// the rule both of the dialog's path boxes follow for what is typed in
// them: either grammar, and a relative name taken from the folder the
// search program was started in. The walk joins each name it finds to the
// folder it walks, so only a full program path gives the tray lines that
// name the files wherever the tray is read. Any thread.

#include <string>

class ZQSearchFolder {
public:
    ZQSearchFolder() = delete;

    /// The folder to walk for the box's `text`: the start folder `start`
    /// for an empty box, else Resolve(text, start). Empty for a host path
    /// that no drive holds.
    /// ("", "T:\w") ⇒ "T:\w"; ("sub", "T:\w") ⇒ "T:\w\sub".
    static std::string FromTyped(const std::string& text, const std::string& start);

    /// The program path `text` names, in either grammar (a host path or ~
    /// too), relative to `base` unless absolute; "." and ".." steps are
    /// taken, and a drive-relative text hangs from `base` when that is on
    /// the drive, else from the drive's root. Empty for an empty text or a
    /// host path that no drive holds.
    /// ("sub\a", "T:\w") ⇒ "T:\w\sub\a"; ("..\v", "T:\w") ⇒ "T:\v";
    /// ("U:", "T:\w") ⇒ "U:\";
    /// ("/tmp/x/y", …) ⇒ "T:\y" (T=/tmp/x); ("U:\z", …) ⇒ "U:\z".
    static std::string Resolve(const std::string& text, const std::string& base);
};
