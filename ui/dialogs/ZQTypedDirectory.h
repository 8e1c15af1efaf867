#pragma once
// A destination directory typed into a path box of the directory dialogs,
// in the program's form or as a host path (/tmp/x, ~/x):
// - one character: a letter (or 1 to 9 for A to I) stands for that drive's
//   remembered directory, which is shown for another OK;
// - a drive-relative path (D: or D:work) is resolved against the drive's
//   remembered directory and shown the same way;
// - any other text is applied to the base directory ("..\other"); a
//   directory that is missing is made after a Yes to "ディレクトリ "..."
//   は、存在しません。作成しますか？"; an existing file is taken as it is; a
//   share that cannot be reached is told ("アクセスできませんでした").
// A folder that a dialog keeps (a jump folder, a working folder) is taken
// in the same forms and kept in the program's form.
// User-interface thread only: it may ask and tell through message boxes.

#include "common/ZQPath.h"

#include <string>

class ZQDialog;

class ZQTypedDirectory {
public:
    ZQTypedDirectory() = delete;

    enum class Outcome {
        /// `path` is the directory to take (with the real case of its names).
        kTaken,
        /// `path` is what the box should show now; the dialog stays.
        kShown,
        /// The user was told or said no; the dialog stays as it is.
        kRefused,
    };

    /// What `typed` (trimmed, not empty) stands for; `caption` titles the
    /// questions and messages.
    static Outcome Take(const std::string& typed, const ZQPath& base, const std::string& caption, ZQPath& path);

    /// A folder typed into a box that keeps it (a jump folder, a working
    /// folder) in the one form the settings hold: trimmed, and a host path
    /// in the program's form, as the path box takes it. False, after
    /// telling the user under `caption`, for a host folder no drive holds;
    /// `folder` then stays as typed. "  ~/x " ⇒ "H:\x" (H=home).
    static bool ForStoring(std::string& folder, const std::string& caption);
    /// OK of `dialog`, whose box `edit` holds `folder`: the boxes are read,
    /// the folder is taken as ForStoring takes it and the dialog ends with
    /// IDOK; a refused folder leaves the dialog open at its box.
    static void EndWithFolder(ZQDialog& dialog, std::string& folder, int edit);

private:
    /// True when `path` may be taken: it exists, or was made after asking.
    static bool Accepts(const ZQPath& path, const std::string& caption);
};
