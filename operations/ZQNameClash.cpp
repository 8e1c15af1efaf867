#include "operations/ZQNameClash.h"

#include "common/ZQFileTime.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "workers/ZQCommandReport.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/LastError.h"

namespace {

using namespace zqoperations::detail;

void Say(ZQCommandReport* report, const std::string& text)
{
    if (report)
        report->AppendText(text);
}

bool IsSingleName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

std::string TakenText(bool directory)
{
    const std::string kind = directory ? "ディレクトリ" : "ファイル";
    return "既に同名の" + kind + "が存在しました。違う名前を入れ直しますか？\n\n[はい]入れ直す  [いいえ]この" + kind +
           "をスキップ　[キャンセル]全て中止";
}

int RenameClash(const ZQSameFileQuestion& question, const std::string& verb, ZQPath& destination,
                ZQCommandReport* report)
{
    if (question.applyToAll) {
        ZQPath unique;
        if (!MakeUniqueFileName(destination, unique)) {
            Say(report, "これ以上自動で名前を付けられません");
            return 7;
        }
        destination = unique;
        Say(report, "自動リネーム → " + destination.GetFileName());
        return 4;
    }
    ZQPath renamed;
    switch (AskNewName(destination.GetParent(), destination.GetFileName(), "同名のファイルが存在します/" + verb,
                       renamed)) {
    case 6:
        destination = renamed;
        Say(report, "リネーム → " + destination.GetFileName());
        return 4;
    case 7:
        Say(report, "スキップ");
        return 6;
    default:
        Say(report, "キャンセル");
        return 5;
    }
}

}  // namespace

int ResolveNameClash(const ZQPath& source, ZQSameFileQuestion& question, const std::string& verb,
                     ZQPath& destination, ZQCommandReport* report)
{
    if (!EntryExists(destination)) {
        Say(report, verb);
        return 4;
    }
    question.sourcePath = source;
    question.destinationPath = destination;
    if (!question.applyToAll && NameClashQuestion().AskSameFile(question) != IDOK)
        return 5;
    switch (question.choice) {
    case 0:
        if (GetFileLastWriteTime(destination) < GetFileLastWriteTime(source)) {
            Say(report, "新しいため上書き");
            return 4;
        }
        Say(report, "同じ日時または古いため処理せず");
        return 6;
    case 1:
        Say(report, "無条件に上書き");
        return 4;
    case 2:
        return RenameClash(question, verb, destination, report);
    default:
        Say(report, "スキップ");
        return 6;
    }
}

int AskNewName(const ZQPath& directory, const std::string& sourceName, const std::string& caption,
               ZQPath& newPath)
{
    const ZQPath target(directory, ZQPath(sourceName).GetFileName());
    ZQRenameQuestion question;
    question.caption = caption;
    ZQPath proposal;
    question.newName = MakeUniqueFileName(target, proposal) ? proposal.GetFileName() : target.GetFileName();
    for (;;) {
        question.currentName = target.GetFileName();
        const int answer = NameClashQuestion().AskNewName(question);
        if (answer == IDCANCEL)
            return 7;
        if (answer != IDOK)
            return answer;
        if (!IsSingleName(question.newName)) {
            ThreadMessageBox(plat::FormatMessage(plat::ERROR_INVALID_NAME), question.newName,
                             MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        const ZQPath candidate(directory, question.newName);
        const plat::DWORD attributes = AttributesOf(candidate);
        if (attributes == plat::INVALID_FILE_ATTRIBUTES) {
            newPath = candidate;
            return 6;
        }
        const int choice = ThreadMessageBox(TakenText(IsDirectoryEntry(attributes)), question.newName,
                                            MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (choice != IDYES)
            return choice;
    }
}
