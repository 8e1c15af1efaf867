/*
 * Reads an extract command's words into leading switches, the archive, an optional folder and
 * names, reporting the first problem on the session and returning false.
 */
#include "archivers/core/ExtractLine.h"

namespace zqarc {

bool ReadExtractLine(const std::vector<std::string>& words, ExtractLine* line, Session& session)
{
    std::size_t at = 0;
    for (; at < words.size() && IsSwitchWord(words[at]); ++at) {
        if (!line->switches.Add(words[at])) {
            session.Line(words[at] + " ... 不明なスイッチです");
            return false;
        }
    }
    if (at == words.size()) {
        session.Line("書庫の名前がありません");
        return false;
    }
    line->archive = words[at++];
    if (at < words.size() && IsFolderWord(words[at]))
        line->folder = words[at++];
    if (!AppendNames(std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(at), words.end()), &line->names)) {
        session.Line("レスポンスファイルを読めません");
        return false;
    }
    return true;
}

}  // namespace zqarc
