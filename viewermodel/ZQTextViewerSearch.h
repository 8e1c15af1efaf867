#pragma once
// Finding a text in the built-in viewer's display lines, ignoring the case
// of ASCII letters. A match may run across a wrap: a line is searched
// together with the display line it continues, but never across the end
// of a source line.
//
// No user interface.

#include <cstdint>
#include <string_view>

class ZQTextViewerModel;

class ZQTextViewerSearch {
public:
    ZQTextViewerSearch() = delete;

    /// The first line from `start` on that holds `text` or completes a
    /// match begun on the line before it (not for `start` itself); -1 when
    /// there is none up to the last line, or `text` is empty.
    static std::int64_t Forward(const ZQTextViewerModel& model, std::string_view text, std::int64_t start);

    /// The first line from `start` back to line 0 that holds `text` or
    /// begins a match completed on the line after it (not for `start`
    /// itself); -1 when there is none. A start past the last line counts
    /// as the last line.
    static std::int64_t Backward(const ZQTextViewerModel& model, std::string_view text, std::int64_t start);

    /// Forward over the lines `from` up to `to` (excluded) only, as part of
    /// a search begun at `start`: a search can so be run a slice at a time.
    static std::int64_t ForwardIn(const ZQTextViewerModel& model, std::string_view text, std::int64_t start,
                                  std::int64_t from, std::int64_t to);

    /// Backward over the lines `from` down to `to` (excluded) only, as part
    /// of a search begun at `start`.
    static std::int64_t BackwardIn(const ZQTextViewerModel& model, std::string_view text, std::int64_t start,
                                   std::int64_t from, std::int64_t to);
};
