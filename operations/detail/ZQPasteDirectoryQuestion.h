#pragma once
// What a paste or a drop asks before it copies or moves a folder
// ("ディレクトリ操作の確認"): an answer given with Shift held stands for the
// rest of the list. The box is shown straight from the command thread.

#include "common/ZQPath.h"

#include <string>
#include <utility>

namespace zqoperations::detail {

class ZQPasteDirectoryQuestion {
public:
    /// `verb`: "コピー" or "移動".
    explicit ZQPasteDirectoryQuestion(std::string verb) : m_verb(std::move(verb)) {}

    /// Whether the folder `source` is to go into `destination`: 4 (yes),
    /// 6 (no) or 5 (cancel, the command ends).
    int Ask(const ZQPath& source, const ZQPath& destination);

private:
    std::string m_verb;
    /// The answer given with Shift held; 0 none yet.
    int m_stickyAnswer = 0;
};

}  // namespace zqoperations::detail
