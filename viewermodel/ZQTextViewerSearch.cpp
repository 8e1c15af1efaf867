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

// `first` followed by `second` holds a match that neither holds alone.
bool HoldsAcross(std::string_view first, std::string_view second, std::string_view text)
{
    // Only the last bytes of `first` and the first of `second` can take
    // part in such a match.
    const std::size_t reach = text.size() - 1;
    std::string joined(first.substr(first.size() - std::min(first.size(), reach)));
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
    const std::int64_t end = std::min(to, model.GetLineCount());
    for (std::int64_t line = std::max<std::int64_t>(from, 0); line < end; ++line) {
        const std::string_view current = model.GetLine(line);
        if (Holds(current, text))
            return line;
        // Whether the line wraps costs its width: asked only of a join that
        // holds the text.
        if (line > start && HoldsAcross(model.GetLine(line - 1), current, text) && !model.EndsSourceLine(line - 1))
            return line;
    }
    return -1;
}

std::int64_t ZQTextViewerSearch::BackwardIn(const ZQTextViewerModel& model, std::string_view text, std::int64_t start,
                                            std::int64_t from, std::int64_t to)
{
    if (text.empty())
        return -1;
    const std::int64_t first = std::min(start, model.GetLineCount() - 1);
    for (std::int64_t line = std::min(from, first); line > to && line >= 0; --line) {
        const std::string_view current = model.GetLine(line);
        if (Holds(current, text))
            return line;
        if (line < first && HoldsAcross(current, model.GetLine(line + 1), text) && !model.EndsSourceLine(line))
            return line;
    }
    return -1;
}
