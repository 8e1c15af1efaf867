#pragma once
// A folder the user typed or pasted (a path box, a dialog that takes a
// path, the command line) in either form: the program's own (C:\x,
// \\server\share, a relative name) or the host's (/tmp/x, ~, ~/x, where ~
// is the home folder). The program works in its own form only, so a host
// path is turned into it here, once, where the text comes in.

#include <string>

class ZQTypedPath {
public:
    ZQTypedPath() = delete;

    /// The typed text in the program's form. A host path (one leading
    /// slash, or ~ alone or before a slash) becomes the program path of that
    /// host folder, or the empty text when no drive holds it; every other
    /// text comes back as typed.
    /// "/tmp/x" ⇒ "T:\x" (T=/tmp); "~/a b" ⇒ "C:\root\a b" (home /root);
    /// "C:\x" ⇒ "C:\x"; "//srv/share" ⇒ "//srv/share"; "~x" ⇒ "~x".
    static std::string ToProgram(const std::string& typed);

    /// Whether `typed` is a host path as ToProgram takes it.
    static bool IsHostPath(const std::string& typed);

    /// A folder read back from settings (jump folders, histories), in the
    /// program's form: a host path stored as typed before the places that
    /// take folders turned it into the program's form becomes that form;
    /// every other text, and a host folder no drive holds, comes back as
    /// stored. "/tmp/x/a" ⇒ "T:\a" (T=/tmp/x); "T:\a" ⇒ "T:\a".
    static std::string FromStored(const std::string& stored);
};
