/*
 * The option questions go through a hook whose default object answers both questions with IDCANCEL
 * after a status notice. OptionQuestion() returns whatever the hook currently holds.
 */
#include "operations/ZQOptionQuestion.h"

#include "common/ZQWinConstants.h"

namespace {

int SayNotBuilt(const std::string& what)
{
    SayNotBuiltYet(what);
    return IDCANCEL;
}

ZQOptionQuestionStandIn g_standIn;
ZQHook<ZQOptionQuestion> g_hook("ZQOptionQuestion", g_standIn);

}  // namespace

int ZQOptionQuestionStandIn::AskAttributes(ZQAttributesQuestion&)
{
    return SayNotBuilt("ファイル属性の変更ダイアログ");
}

int ZQOptionQuestionStandIn::AskTimestamps(ZQTimestampQuestion&)
{
    return SayNotBuilt("タイムスタンプ変更ダイアログ");
}

ZQOptionQuestion& OptionQuestion()
{
    return g_hook.Get();
}

ZQHook<ZQOptionQuestion>& OptionQuestionHook()
{
    return g_hook;
}
