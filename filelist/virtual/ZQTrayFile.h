#pragma once
// The text of a file tray (".FTR"): one entry a line, the path alone or the
// path, a blank, "//" and a comment. The list ends at the end of the file
// or at the first line that is empty once trimmed. The one reader and
// writer of the format, shared by the file manager's trays and the search
// program.
//
// A tray is the user's list: every line of it is kept, also those the file
// manager does not show (a file not made yet, a drive not mounted, a line
// that names no absolute path, an empty line and what follows it, a line
// in another encoding). A writer changes the lines it means to change and
// leaves the bytes of every other line as they were.
//
// Each line is read as UTF-8, or as CP932 when its bytes are not valid
// UTF-8 (trays written by older programs, or put together by hand); new
// lines are written in UTF-8 and end in CRLF. A tray is replaced
// atomically (a failed save keeps the old file), and only a regular file
// is ever opened as one: a pipe or a device in a tray's place is refused
// at once instead of being waited on.
//
// The file manager and the search program write one tray at the same time:
// every write takes the tray's change lock (plat::LockFileForChange) and
// applies its change to the lines the file holds then, so that neither
// loses the other's lines. Reading needs no lock.
// Paths are in program grammar. Any thread.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// What one line of a tray says.
struct ZQTrayLine {
    std::string path;
    std::string comment;
    bool operator==(const ZQTrayLine&) const = default;
};

/// One line of a tray file as it lies on disk.
struct ZQTrayFileLine {
    enum class End : char { kCrLf, kLf, kNone };
    /// The line's bytes, without its line end.
    std::string text;
    /// How it ends; kNone only for a last line without a line end.
    End end = End::kCrLf;
    bool operator==(const ZQTrayFileLine&) const = default;
};

/// A line of a tray as a tray folder knows it: whether it became one of
/// the folder's entries when it was read.
struct ZQTrayKnownLine : ZQTrayFileLine {
    bool entry = false;
};

class ZQTrayFile {
public:
    /// How long a write waits for another writer of the tray to finish.
    static constexpr plat::DWORD kLockWaitMs = 5000;
    /// The largest tray the file manager lists. Each line becomes an entry
    /// of a few hundred bytes of memory, so a larger file would hold more
    /// entries than a pane can keep; it is refused with its size named.
    static constexpr std::uint64_t kMaxListedBytes = 64u << 20;

    using Lines = std::vector<ZQTrayFileLine>;

    // Lines.

    /// The lines of a tray's bytes, each with its own line end.
    /// "a\r\nb\nc" ⇒ {"a", CRLF}, {"b", LF}, {"c", none}.
    static Lines Split(std::string_view bytes);
    /// The bytes of `lines`; a line that had no line end gets CRLF when a
    /// line follows it.
    static std::string Join(const Lines& lines);
    /// What the line `text` says, trimmed of blanks (ideographic blanks
    /// too): the text before the first "//" is the path, the text after it
    /// the comment. Nullopt for a line that is empty once trimmed, which
    /// ends the list. "C:\a.txt //note" ⇒ {"C:\a.txt", "note"}.
    static std::optional<ZQTrayLine> ParseLine(std::string_view text);
    /// The index of the line that ends the list; the count when none does.
    template <class Line>
    static std::size_t ListEnd(const std::vector<Line>& lines);
    /// `line` as the tray writes it: "path //comment" or "path" in UTF-8,
    /// ending in CRLF. For a line CanHold takes; a comment is cut at its
    /// first line break.
    static ZQTrayFileLine FormatLine(const ZQTrayLine& line);

    /// The lines of the list of `bytes`, up to the first empty line.
    /// "C:\a.txt //note\r\nC:\b.txt" ⇒ {{"C:\a.txt", "note"}, {"C:\b.txt", ""}}.
    static std::vector<ZQTrayLine> Parse(std::string_view bytes);
    /// The text of `lines`, each ending in CRLF. A line CanHold refuses is
    /// left out, so that it can never end the list early or split into two
    /// entries.
    static std::string Format(const std::vector<ZQTrayLine>& lines);
    /// Whether `path` can be written as a tray line: not empty, no line
    /// break, no "//" (which would cut it), and no blank at either end
    /// (which reading would trim off).
    static bool CanHold(const std::string& path);

    /// The entry a tray line's path names: the path with "." and ".."
    /// applied ("C:\d\." is C:\d, "C:\x\..\y" is C:\y), a drive or share
    /// root upper-cased. Nullopt for a path that names nothing a tray
    /// lists: not absolute, climbing above its drive or share, holding a
    /// wildcard or a NUL. A tray never holds an entry named "." or "..".
    static std::optional<std::string> EntryName(const std::string& path);
    /// Whether `lines` are a tray: every line that is not empty names an
    /// entry (EntryName). An empty file is one.
    static bool HoldsTray(const Lines& lines);

    // Files.

    /// Reads the lines of the tray `file`; while it cannot be opened it is
    /// tried again after 10 ms, ten times in all. Only a regular file (a
    /// link followed) is opened, and none larger than `maxBytes`
    /// (ERROR_FILE_TOO_LARGE). False, with the last error set and `lines`
    /// untouched, when it could not be read.
    static bool ReadLines(const ZQPath& file, Lines& lines, std::uint64_t maxBytes = UINT64_MAX);
    /// Whether something is at `file` (a link followed), asked of the file
    /// itself: a tray in a folder that may be passed through but not
    /// listed is there all the same.
    static bool Exists(const ZQPath& file);
    /// Why the file manager cannot list the tray `file`, for the user (the
    /// path named): not a regular file, larger than kMaxListedBytes (the
    /// size named), or what the system says (`error`). "" for a file it
    /// can read.
    static std::string ExplainUnlistable(const ZQPath& file, plat::DWORD error);

    /// The list of the tray `file` (Parse of its bytes); false as ReadLines.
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
    /// Adds `lines` at the end of the list of the tray `file` (before the
    /// empty line that ends it, so that they are listed); Change's result.
    static bool Append(const ZQPath& file, const std::vector<ZQTrayLine>& lines);

    /// What becomes of a tray that one writer, who knew it as `base`, wants
    /// to hold `ours`, while it now holds `theirs`: `ours`, less the lines
    /// others removed since `base`, with the lines others added since
    /// `base` at the end of its list. Lines are equal when their texts are;
    /// equal lines count. `Line` is ZQTrayFileLine or derives from it.
    /// (base {a,b}, theirs {a,b,c}, ours {b}) ⇒ {b,c};
    /// (base {a,b}, theirs {b}, ours {b,a}) ⇒ {b}.
    template <class Line>
    static std::vector<Line> Merge(const std::vector<Line>& base, const std::vector<Line>& theirs,
                                   const std::vector<Line>& ours);

private:
    /// How many times each text occurs among `lines`.
    template <class Line>
    static std::unordered_map<std::string_view, int> Count(const std::vector<Line>& lines);
    /// True the first `counts[text]` times it is asked about a text.
    static bool TakeOne(std::unordered_map<std::string_view, int>& counts, std::string_view text);
};

template <class Line>
std::size_t ZQTrayFile::ListEnd(const std::vector<Line>& lines)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (!ParseLine(lines[index].text))
            return index;
    }
    return lines.size();
}

template <class Line>
std::unordered_map<std::string_view, int> ZQTrayFile::Count(const std::vector<Line>& lines)
{
    std::unordered_map<std::string_view, int> counts;
    for (const Line& line : lines)
        ++counts[line.text];
    return counts;
}

template <class Line>
std::vector<Line> ZQTrayFile::Merge(const std::vector<Line>& base, const std::vector<Line>& theirs,
                                    const std::vector<Line>& ours)
{
    // What base holds and theirs no longer does was removed by others;
    // what theirs holds beyond base was added by others.
    std::unordered_map<std::string_view, int> removed = Count(base);
    std::unordered_map<std::string_view, int> fromBase = Count(base);
    for (const Line& line : theirs)
        TakeOne(removed, line.text);
    std::vector<Line> merged;
    merged.reserve(ours.size());
    for (const Line& line : ours) {
        if (!TakeOne(removed, line.text))
            merged.push_back(line);
    }
    std::vector<Line> added;
    for (const Line& line : theirs) {
        if (!TakeOne(fromBase, line.text))
            added.push_back(line);
    }
    const auto end = merged.begin() + static_cast<std::ptrdiff_t>(ListEnd(merged));
    merged.insert(end, added.begin(), added.end());
    return merged;
}
