/*
 * Keeps one error text per thread and wraps the two path parsers so that their failure reason ends
 * up in it. SetError returns false, so a failing function can record its reason and return in one
 * statement.
 */
#include "korvel/detail/Errors.h"

#include "korvel/Component.h"

namespace korvel {

namespace {

// thread_local: each thread reads back only the errors that it set itself.
thread_local std::string t_lastError;

}  // namespace

const std::string& GetLastErrorText()
{
    return t_lastError;
}

namespace detail {

bool SetError(std::string text)
{
    t_lastError = std::move(text);
    return false;
}

bool ParseStep(std::string_view text, Step& step)
{
    std::string reason;
    if (Step::Parse(text, step, &reason))
        return true;
    return SetError("パス式 \"" + std::string(text) + "\" を読めません: " + reason);
}

bool ParsePath(std::string_view text, Path& path)
{
    std::string reason;
    if (Path::Parse(text, path, &reason))
        return true;
    return SetError("パス式 \"" + std::string(text) + "\" を読めません: " + reason);
}

}  // namespace detail

}  // namespace korvel
