#include "workers/ZQNameClashQuestion.h"

#include "common/ZQWinConstants.h"

#include <atomic>

namespace {

class ZQCancellingQuestion : public ZQNameClashQuestion {
public:
    int AskSameFile(ZQSameFileQuestion&) override { return IDCANCEL; }
    int AskSameDir(ZQSameDirQuestion&) override { return IDCANCEL; }
    int AskNewName(ZQRenameQuestion&) override { return IDCANCEL; }
};

ZQCancellingQuestion g_default;
std::atomic<ZQNameClashQuestion*> g_installed{nullptr};

}  // namespace

ZQNameClashQuestion& NameClashQuestion()
{
    ZQNameClashQuestion* question = g_installed.load(std::memory_order_acquire);
    return question ? *question : g_default;
}

ZQNameClashQuestion* SetNameClashQuestion(ZQNameClashQuestion* question)
{
    return g_installed.exchange(question, std::memory_order_acq_rel);
}
