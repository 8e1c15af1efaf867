/*
 * Changes the four basic attribute bits of each path of a command. The first call asks the user
 * through OptionQuestion and stores the chosen modes and the subdirectory check. Later paths of a
 * multi-target command reuse those modes without asking. Every other attribute bit is written back
 * unchanged.
 */
#include "operations/AttributreChanger.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"

namespace {

// Index i of this table is the bit that question.current[i] and m_modes[i] refer to.
constexpr plat::DWORD kBits[ZQAttributesQuestion::kCount] = {
    plat::FILE_ATTRIBUTE_READONLY,
    plat::FILE_ATTRIBUTE_HIDDEN,
    plat::FILE_ATTRIBUTE_SYSTEM,
    plat::FILE_ATTRIBUTE_ARCHIVE,
};

constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

int SayFailed()
{
    ThreadMessageBox("属性の変更に失敗しました", "属性変更", MB_ICONEXCLAMATION);
    return kFailed;
}

}  // namespace

int AttributreChanger::Execute(const ZQPath& path, bool several)
{
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    // A target that went away since it was listed has nothing to change.
    if (attributes == plat::INVALID_FILE_ATTRIBUTES)
        return SayFailed();
    // A single target is always asked about. Of several targets only the first is asked about,
    // because Ask clears m_first.
    if ((!several || m_first) && !Ask(path, attributes, several))
        return kCancelled;
    if (!plat::SetFileAttributes(path, Apply(attributes, m_modes)))
        return SayFailed();
    return kDone;
}

bool AttributreChanger::Ask(const ZQPath& path, plat::DWORD attributes, bool several)
{
    m_first = false;
    ZQAttributesQuestion question;
    // For one item each mode starts at that item's current state, so an unchanged dialog keeps
    // every bit as it is.
    question.targetText = several ? "マークされた項目" : path.GetFileName();
    question.singleItem = !several;
    for (int i = 0; i < ZQAttributesQuestion::kCount; ++i) {
        question.current[i] = (attributes & kBits[i]) ? 1 : 0;
        if (question.singleItem)
            question.modes[i] = question.current[i];
    }
    if (OptionQuestion().AskAttributes(question) != IDOK)
        return false;
    for (int i = 0; i < ZQAttributesQuestion::kCount; ++i)
        m_modes[i] = question.modes[i];
    m_recurse = question.recurse != 0;
    return true;
}

// Example: 0x21 with {clear, keep, keep, set} gives 0x21&~0x01=0x20, then 0x20|0x20=0x20. Modes
// other than kClear and kSet leave their bit alone.
plat::DWORD AttributreChanger::Apply(plat::DWORD attributes, const int (&modes)[ZQAttributesQuestion::kCount])
{
    for (int i = 0; i < ZQAttributesQuestion::kCount; ++i) {
        if (modes[i] == ZQAttributesQuestion::kClear)
            attributes &= ~kBits[i];
        else if (modes[i] == ZQAttributesQuestion::kSet)
            attributes |= kBits[i];
    }
    return attributes;
}
