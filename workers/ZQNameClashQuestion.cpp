/*
 * Supplies the fallback for name-clash questions: until a real implementation is installed in
 * g_hook, every question answers IDCANCEL, and the asking command is cancelled.
 */
#include "workers/ZQNameClashQuestion.h"

#include "common/ZQWinConstants.h"


namespace {

class ZQCancellingQuestion final : public ZQNameClashQuestion {
public:
    int AskSameFile(ZQSameFileQuestion&) override { return IDCANCEL; }
    int AskSameDir(ZQSameDirQuestion&) override { return IDCANCEL; }
    int AskNewName(ZQRenameQuestion&) override { return IDCANCEL; }
};

ZQCancellingQuestion g_default;
// g_default outlives every Get, as the fallback needs.
ZQHook<ZQNameClashQuestion> g_hook("ZQNameClashQuestion", g_default);

}  // namespace

ZQNameClashQuestion& NameClashQuestion()
{
    return g_hook.Get();
}

ZQHook<ZQNameClashQuestion>& NameClashQuestionHook()
{
    return g_hook;
}
