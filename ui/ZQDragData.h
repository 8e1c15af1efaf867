#pragma once
// The data of files handed out by a drag and the files taken in by a drop.
// Out: plain text with the paths as the program shows them, and the host
// files as a URI list and as the GNOME file-manager list, which other
// programs read. In: the files of a URI list, else of the GNOME list, in
// the program's path grammar. Read on the user-interface thread only; what
// leaves it is plain paths.

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

class ZQFileList;

class ZQDragData {
public:
    static constexpr const char* kGnomeCopiedFiles = "x-special/gnome-copied-files";

    /// The full paths (real path joined with the name) of the list's
    /// targets in order: the marked items, else the cursor item. Items a
    /// running command write-locks are left out.
    static std::vector<std::string> TargetPaths(const ZQFileList& list);

    /// Data offering `paths` (program grammar) for copying.
    static std::unique_ptr<QMimeData> Make(const std::vector<std::string>& paths);

    /// Whether the data offers files at all.
    static bool HasFiles(const QMimeData& data);
    /// The local files the data offers, in program grammar; remote
    /// addresses and files no drive holds are left out.
    static std::vector<std::string> PathsFrom(const QMimeData& data);
};
