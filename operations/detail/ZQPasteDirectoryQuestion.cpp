/*
 * Asks whether a folder is to be copied or moved during a paste, and remembers an answer given
 * with Shift held so that later folders take it without a box.
 */
#include "operations/detail/ZQPasteDirectoryQuestion.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"

namespace zqoperations::detail {

namespace {

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

int ZQPasteDirectoryQuestion::Ask(const ZQPath& source, const ZQPath& destination)
{
    // A stored answer skips the box entirely, so after a Shift+No every later folder is skipped
    // silently.
    int answer = m_stickyAnswer;
    if (answer == 0) {
        const std::string text = Quoted(source.GetParent()) + "のサブディレクトリ" + Quoted(source.GetFileName()) +
                                 "を、\n" + Quoted(destination) + "に、" + m_verb +
                                 "しますか？\n\n（[Shift]＋ボタンで、他のディレクトリも同様に処理）";
        const ZQUiService::BoxAnswer box =
            ZQUi().MessageBox(text, "ディレクトリ操作の確認", MB_YESNOCANCEL | MB_ICONQUESTION);
        answer = box.id;
        // Cancel is never stored: it returns before the Shift check.
        if (answer == IDCANCEL)
            return ZQFileOperator::kCancelled;
        if (box.keys & MK_SHIFT)
            m_stickyAnswer = answer;
    }
    // Anything but Yes, including a stored No, counts as skipped.
    return answer == IDYES ? ZQFileOperator::kDone : ZQFileOperator::kSkipped;
}

}  // namespace zqoperations::detail
