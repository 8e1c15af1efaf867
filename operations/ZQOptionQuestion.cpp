#include "operations/ZQOptionQuestion.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"

#include <atomic>

namespace {

ZQOptionQuestion g_default;
std::atomic<ZQOptionQuestion*> g_installed{nullptr};

int SayNotBuilt(const std::string& what)
{
    ZQUi().SetStatusText(what + "は未実装です");
    return IDCANCEL;
}

}  // namespace

int ZQOptionQuestion::AskAttributes(ZQAttributesQuestion&)
{
    return SayNotBuilt("ファイル属性の変更ダイアログ");
}

int ZQOptionQuestion::AskTimestamps(ZQTimestampQuestion&)
{
    return SayNotBuilt("タイムスタンプ変更ダイアログ");
}

ZQOptionQuestion& OptionQuestion()
{
    ZQOptionQuestion* question = g_installed.load(std::memory_order_acquire);
    return question ? *question : g_default;
}

ZQOptionQuestion* SetOptionQuestion(ZQOptionQuestion* question)
{
    return g_installed.exchange(question, std::memory_order_acq_rel);
}
