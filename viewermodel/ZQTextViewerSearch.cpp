/*
 * Searches the model's display lines for a text, folding ASCII case through ZQCaseFold, one line
 * at a time. Each line is tested alone, then joined with the display line it wraps into or from,
 * so a match split by a wrap is still found. Forward and Backward are the In variants run over
 * every line. The In variants cover only a slice, while `start` still limits which neighbour may
 * be joined.
 */
#include "viewermodel/ZQTextViewerSearch.h"

#include "common/text/ZQCaseFold.h"
#include "viewermodel/ZQTextViewerModel.h"

#include <algorithm>
#include <string>

namespace {

bool Holds(std::string_view line, std::string_view text)
{
    return ZQCaseFold::Find(line, text) != std::string_view::npos;
}

// `first` followed by `second` holds a match that neither holds alone;
// `joined` is room for the two joined.
bool HoldsAcross(std::string_view first, std::string_view second, std::string_view text, std::string& joined)
{
    // Only the last bytes of `first` and the first of `second` can take
    // part in such a match.
    const std::size_t reach = text.size() - 1;
    joined.assign(first.substr(first.size() - std::min(first.size(), reach)));
    joined.append(second.substr(0, std::min(second.size(), reach)));
    return Holds(joined, text);
}

}  // namespace

std::int64_t ZQTextViewerSearch::Forward(const ZQTextViewerModel& model, std::string_view text, std::int64_t start)
{
    return ForwardIn(model, text, start, start, model.GetLineCount());
}

std::int64_t ZQTextViewerSearch::Backward(const ZQTextViewerModel& model, std::string_view text, std::int64_t start)
{
    return BackwardIn(model, text, start, start, -1);
}

std::int64_t ZQTextViewerSearch::ForwardIn(const ZQTextViewerModel& model, std::string_view text, std::int64_t start,
                                           std::int64_t from, std::int64_t to)
{
    if (text.empty())
        return -1;
    // `to` is clamped to the line count; `from` is clamped to 0 in the loop.
    const std::int64_t end = std::min(to, model.GetLineCount());
    std::string joined;
    for (std::int64_t line = std::max<std::int64_t>(from, 0); line < end; ++line) {
        const std::string_view current = model.GetLine(line);
        if (Holds(current, text))
            return line;
        // The line before `start` is never joined. EndsSourceLine false means line-1 wraps into
        // this line.
        if (line > start && !model.EndsSourceLine(line - 1) &&
            HoldsAcross(model.GetLine(line - 1), current, text, joined))
            return line;
    }
    return -1;
}

std::int64_t ZQTextViewerSearch::BackwardIn(const ZQTextViewerModel& model, std::string_view text, std::int64_t start,
                                            std::int64_t from, std::int64_t to)
{
    if (text.empty())
        return -1;
    // The clamped start also bounds joining with line+1, so nothing past `start` is read.
    const std::int64_t first = std::min(start, model.GetLineCount() - 1);
    std::string joined;
    for (std::int64_t line = std::min(from, first); line > to && line >= 0; --line) {
        const std::string_view current = model.GetLine(line);
        if (Holds(current, text))
            return line;
        // A match across the wrap is reported at the line where it begins.
        if (line < first && !model.EndsSourceLine(line) && HoldsAcross(current, model.GetLine(line + 1), text, joined))
            return line;
    }
    return -1;
}
