#pragma once
// The text of a file tray (".FTR"): one entry a line, the path alone or the
// path, a blank, "//" and a comment. The list ends at the end of the file
// or at the first line that is empty once trimmed; lines after it are not
// read, and the next save drops them. The one reader and writer of the
// format, shared by the file manager's trays and the search program.
//
// Trays are written in UTF-8 with CRLF line ends and replaced atomically
// (a failed save keeps the old file); they are read as UTF-8, or as CP932
// when the bytes are not valid UTF-8 (trays written by older programs).
// The file manager and the search program write one tray at the same time:
// every write takes the tray's change lock (plat::LockFileForChange) and
// applies its change to the lines the file holds then, so that neither
// loses the other's lines. Reading needs no lock.
// Paths are in program grammar. Any thread.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One line of a tray.
struct ZQTrayLine {
    std::string path;
    std::string comment;
    bool operator==(const ZQTrayLine&) const = default;
};

class ZQTrayFile {
public:
    /// How long a write waits for another writer of the tray to finish.
    static constexpr plat::DWORD kLockWaitMs = 5000;

    using Lines = std::vector<ZQTrayLine>;

    /// The lines of a tray's bytes, trimmed of blanks (ideographic blanks
    /// too), up to the first empty line. The text before the first "//" is
    /// the path, the text after it the comment.
    /// "C:\a.txt //note" ⇒ {"C:\a.txt", "note"}; "C:\b.txt" ⇒ {"C:\b.txt", ""}.
    static std::vector<ZQTrayLine> Parse(std::string_view bytes);

    /// The text of `lines`: "path //comment" or "path", each ending in CRLF.
    /// A line CanHold refuses is left out, so that it can never end the
    /// list early or split into two entries.
    static std::string Format(const std::vector<ZQTrayLine>& lines);

    /// Whether `path` can be written as a tray line: not empty, no line
    /// break, no "//" (which would cut it), and no blank at either end
    /// (which reading would trim off).
    static bool CanHold(const std::string& path);

    /// Reads the tray `file`; while it cannot be opened it is tried again
    /// after 10 ms, ten times in all. False (and `lines` untouched) when it
    /// could not be read.
    static bool Load(const ZQPath& file, std::vector<ZQTrayLine>& lines);

    /// Replaces the tray `file` with `lines`; false when it could not be
    /// written (the old file then stays as it was).
    static bool Save(const ZQPath& file, const std::vector<ZQTrayLine>& lines);

    /// Hands `change` the lines the tray `file` holds now (none when it
    /// does not exist yet) and saves what it makes of them, all under the
    /// tray's change lock. False when the lock could not be had within
    /// kLockWaitMs, an existing tray could not be read or the tray could
    /// not be written; the file then stays as it was.
    static bool Change(const ZQPath& file, const std::function<void(Lines& lines)>& change);

    /// Adds `lines` after the lines the tray `file` holds now; Change's result.
    static bool Append(const ZQPath& file, const std::vector<ZQTrayLine>& lines);

    /// What becomes of a tray that one writer, who knew it as `base`, wants
    /// to hold `ours`, while it now holds `theirs`: `ours`, less the lines
    /// others removed since `base`, followed by the lines others added
    /// since `base`. A line is its path and comment; equal lines count.
    /// (base {a,b}, theirs {a,b,c}, ours {b}) ⇒ {b,c};
    /// (base {a,b}, theirs {b}, ours {b,a}) ⇒ {b}.
    static Lines Merge(const Lines& base, const Lines& theirs, const Lines& ours);
};
