/*
 * Settles a clash between a source and an existing destination name for copy and move.
 * ResolveNameClash looks up the destination through a ZQNamePlace and gets an answer from
 * AskSameFile, either asked or standing. It then overwrites when newer, overwrites always, renames
 * or skips. A rename is automatic through AutoRename or asked through AskNewName, which loops
 * until a free single name is typed.
 */
#include "operations/ZQNameClash.h"

#include "common/ZQFileTime.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/LastError.h"

namespace {

using namespace zqoperations::detail;
using enum ZQFileOperator::Result;

// Accepts only a name that stays in the directory: "a.txt" passes; "", ".", "..", "sub/a" and
// "sub\a" do not.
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

// When automatic, no dialog is shown; on failure outcome keeps AutoRename's reason instead of the
// new name.
int RenameClash(bool automatic, const std::string& verb, const ZQCancelPoll& cancelled, ZQPath& destination,
                std::string& outcome, const ZQNamePlace& place)
{
    if (automatic) {
        const int renamed = AutoRename(destination, cancelled, outcome, place);
        if (renamed == kDone)
            outcome = "自動リネーム → " + destination.GetFileName();
        return renamed;
    }
    ZQPath renamed;
    switch (AskNewName(destination.GetParent(), destination.GetFileName(), "同名のファイルが存在します/" + verb,
                       renamed, place)) {
    case kNewNameChosen:
        destination = renamed;
        outcome = "リネーム → " + destination.GetFileName();
        return kDone;
    case kNewNameSkipped:
        outcome = "スキップ";
        return kSkipped;
    // Any other answer ends the whole command as cancelled.
    default:
        outcome = "キャンセル";
        return kCancelled;
    }
}

}  // namespace

plat::DWORD ZQNamePlace::AttributesOf(const ZQPath& path) const
{
    return zqoperations::detail::AttributesOf(path);
}

ZQFileTime ZQNamePlace::WriteTimeOf(const ZQPath& path) const
{
    return GetFileLastWriteTime(path);
}

bool ZQNamePlace::MakeUnique(const ZQPath& path, ZQPath& unique, const ZQCancelPoll& cancelled) const
{
    return MakeUniqueFileName(path, unique, cancelled);
}

void ZQNamePlace::Describe(const ZQPath&, ZQSameFileQuestion& question) const
{
    question.destinationTimesGiven = false;
}

const ZQNamePlace& DiskNames()
{
    static const ZQNamePlace disk;
    return disk;
}

int AutoRename(ZQPath& destination, const ZQCancelPoll& cancelled, std::string& why, const ZQNamePlace& place)
{
    ZQPath unique;
    if (place.MakeUnique(destination, unique, cancelled)) {
        destination = unique;
        return kDone;
    }
    // The last error of the failed MakeUnique tells a cancel from running out of names; a name too
    // long adds the system text.
    const plat::DWORD error = plat::GetLastError();
    if (error == plat::ERROR_CANCELLED) {
        why = "キャンセル";
        return kCancelled;
    }
    why = "これ以上自動で名前を付けられません";
    if (error == plat::ERROR_FILENAME_EXCED_RANGE)
        why += "(" + plat::FormatMessage(error) + ")";
    return kFailed;
}

int AskSameFile(ZQSameFileQuestion& question, const ZQPath& source, const ZQPath& destination, int* choice,
                bool* forAll, const ZQNamePlace& place)
{
    question.sourcePath = source;
    question.destinationPath = destination;
    question.destinationIsFolder = IsDirectoryEntry(place.AttributesOf(destination));
    place.Describe(destination, question);
    // A standing answer is not reused when the destination is a folder and the choice is an
    // overwrite (0 or 1); the user is asked again.
    const bool standing = question.applyToAll && !(question.destinationIsFolder && question.choice < 2);
    if (!standing) {
        // The dialog works on a copy; the shared question takes the answer only if it is newly for
        // all or nothing stood, so a one-off answer keeps the standing one.
        ZQSameFileQuestion asked = question;
        asked.applyToAll = 0;
        if (NameClashQuestion().AskSameFile(asked) != IDOK)
            return IDCANCEL;
        if (asked.applyToAll || !question.applyToAll) {
            question.choice = asked.choice;
            question.applyToAll = asked.applyToAll;
        }
        *choice = asked.choice;
        *forAll = asked.applyToAll != 0;
        return IDOK;
    }
    *choice = question.choice;
    *forAll = true;
    return IDOK;
}

int ResolveNameClash(const ZQPath& source, ZQSameFileQuestion& question, const std::string& verb,
                     const ZQCancelPoll& cancelled, ZQPath& destination, std::string& outcome,
                     const ZQNamePlace& place)
{
    outcome.clear();
    // No destination entry means no clash: outcome is just the verb and the path stays as given.
    if (place.AttributesOf(destination) == plat::INVALID_FILE_ATTRIBUTES) {
        outcome = verb;
        return kDone;
    }
    int choice = 0;
    bool forAll = false;
    if (AskSameFile(question, source, destination, &choice, &forAll, place) != IDOK)
        return kCancelled;
    switch (choice) {
    case 0:
        // Only a strictly older destination is overwritten; equal times skip.
        if (place.WriteTimeOf(destination) < GetFileLastWriteTime(source)) {
            outcome = "新しいため上書き";
            return kDone;
        }
        outcome = "同じ日時または古いため処理せず";
        return kSkipped;
    case 1:
        outcome = "無条件に上書き";
        return kDone;
    case 2:
        return RenameClash(forAll, verb, cancelled, destination, outcome, place);
    default:
        outcome = "スキップ";
        return kSkipped;
    }
}

int AskNewName(const ZQPath& directory, const std::string& sourceName, const std::string& caption,
               ZQPath& newPath, const ZQNamePlace& place)
{
    const ZQPath target(directory, ZQPath(sourceName).GetFileName());
    ZQRenameQuestion question;
    question.caption = caption;
    ZQPath proposal;
    // The dialog opens with the next free name proposed, or the original when none is found.
    question.newName = place.MakeUnique(target, proposal, {}) ? proposal.GetFileName() : target.GetFileName();
    for (;;) {
        question.currentName = target.GetFileName();
        const int answer = NameClashQuestion().AskNewName(question);
        // The dialog's Cancel skips this entry only.
        if (answer == IDCANCEL)
            return kNewNameSkipped;
        if (answer != IDOK)
            return answer;
        if (!IsSingleName(question.newName)) {
            ThreadMessageBox(plat::FormatMessage(plat::ERROR_INVALID_NAME), question.newName,
                             MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        const ZQPath candidate(directory, question.newName);
        const plat::DWORD attributes = place.AttributesOf(candidate);
        if (attributes == plat::INVALID_FILE_ATTRIBUTES) {
            newPath = candidate;
            return kNewNameChosen;
        }
        const int choice = ThreadMessageBox(TakenText(IsDirectoryEntry(attributes)), question.newName,
                                            MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        // Yes asks again; No or Cancel from the box goes back to the caller unchanged.
        if (choice != IDYES)
            return choice;
    }
}
