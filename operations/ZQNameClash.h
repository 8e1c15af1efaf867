#pragma once
// What happens to one file whose name is taken where a command writes it,
// and the question for a free name. Both run on a command thread and ask
// the user through NameClashQuestion() and ZQUi().

#include "common/ZQPath.h"
#include "platform/WinTypes.h"
#include "workers/ZQNameClashQuestion.h"

#include <functional>
#include <string>

/// Asked during a long search for a free name: true once the command is
/// cancelled.
using ZQCancelPoll = std::function<bool()>;

/// Where the names a command writes are taken: by entries on disk, or,
/// for a command that adds files to an archive, by its members. The base
/// answers for the disk.
class ZQNamePlace {
public:
    virtual ~ZQNamePlace() = default;
    /// The attributes of what has exactly the name `path`;
    /// INVALID_FILE_ATTRIBUTES when the name is free.
    virtual plat::DWORD AttributesOf(const ZQPath& path) const;
    virtual ZQFileTime WriteTimeOf(const ZQPath& path) const;
    /// The first free numbered name, as MakeUniqueFileName finds one.
    virtual bool MakeUnique(const ZQPath& path, ZQPath& unique, const ZQCancelPoll& cancelled) const;
    /// Fills in what the question cannot read from `path` on disk.
    virtual void Describe(const ZQPath& path, ZQSameFileQuestion& question) const;
};

/// The disk.
const ZQNamePlace& DiskNames();

/// Changes `destination` to its first free numbered name
/// (MakeUniqueFileName), polling `cancelled` while it looks: 4; 5 with
/// "キャンセル" in `why`; 7 with "これ以上自動で名前を付けられません" in `why`,
/// followed by the system's words in parentheses when the name has become
/// too long for the file system.
int AutoRename(ZQPath& destination, const ZQCancelPoll& cancelled, std::string& why,
               const ZQNamePlace& place = DiskNames());

/// Asks `question` about writing `source` over what is at `destination`,
/// unless an answer for all stands: IDOK with the choice for this clash in
/// `*choice` and whether it stands for all in `*forAll`, or IDCANCEL. A
/// folder at the destination can be neither updated nor overwritten by a
/// file: the question says it is a folder, and a standing "newer only" or
/// "overwrite" does not hold for it; that one clash is asked, and the
/// standing answer holds again for the files after it unless the user gave
/// another one for all.
int AskSameFile(ZQSameFileQuestion& question, const ZQPath& source, const ZQPath& destination, int* choice,
                bool* forAll, const ZQNamePlace& place = DiskNames());

/// Decides about writing `source` to `destination` (results as
/// ZQFileOperator::Result). Nothing there: 4 with the verb as outcome.
/// Otherwise the same-file question (AskSameFile; IDCANCEL gives 5 and no
/// outcome) chooses: newer only (4 with
/// "新しいため上書き", or 6 with "同じ日時または古いため処理せず"),
/// overwrite (4, "無条件に上書き"), rename (4 with `destination` changed
/// and "自動リネーム → " or "リネーム → " and the new name; 6 "スキップ";
/// 5 "キャンセル"; 7 when no automatic name is left) or skip (6,
/// "スキップ"). The words go to `outcome`: a caller reports an outcome of 4
/// only once the file was written, since the step may yet fail. An
/// automatic name is looked for as AutoRename does.
int ResolveNameClash(const ZQPath& source, ZQSameFileQuestion& question, const std::string& verb,
                     const ZQCancelPoll& cancelled, ZQPath& destination, std::string& outcome,
                     const ZQNamePlace& place = DiskNames());

/// What AskNewName answers besides the dialog's and the box's own answers.
constexpr int kNewNameChosen = 6;
constexpr int kNewNameSkipped = 7;

/// Asks for a free name for `sourceName` in `directory`, proposing the
/// first free numbered name. kNewNameChosen with `newPath` set;
/// kNewNameSkipped when the user skips (Cancel in the rename dialog, or
/// [いいえ] when the typed name is taken); IDCANCEL for [キャンセル] there,
/// which cancels the command; another answer of the dialog or the box as
/// it came. A typed name that is not a single name ("", ".", "..", or one
/// holding "\" or "/") is refused and asked again.
int AskNewName(const ZQPath& directory, const std::string& sourceName, const std::string& caption,
               ZQPath& newPath, const ZQNamePlace& place = DiskNames());
