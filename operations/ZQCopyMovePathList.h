#pragma once
// Copying or moving a list of paths into a folder: the body behind pasting
// the clipboard's files and dropping files on a folder. Runs on the
// command thread of `folder`'s slot (a folder object no slot holds runs
// without pause, cancel, progress or report).

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class ZQFileOperator;

/// Copies `paths` (program or host form) into `destination`, or moves them
/// when `effect` has the move bit 2. Per path the report shows the path,
/// "..." and the outcome. A file pasted into its own folder is copied
/// beside itself under the next free name ("a(2).txt"); moved there it
/// stays ("移動元・先が同じ場所です", counted), and so does a link moved or
/// copied onto the file it leads to. A link goes as a link, never as what
/// it leads to; one to a directory is refused when its name is taken
/// ("ジャンクションまたはシンボリックリンク:"). A directory is never copied
/// or moved into itself or below it; any other is asked about first
/// ("ディレクトリ操作の確認"; Shift held at the answer gives the same answer
/// for the rest of the list), then about a directory of the same name,
/// which "delete first" deletes as what it is (a link as a link, a mount
/// point not at all). Name clashes of files ask as every copy does; a
/// pipe, a socket or a device is passed over with a line that says what it
/// is. A file or directory that fails has its line with
/// the reason, and the list goes on. 4 when every path went, 5 when
/// cancelled, 7 for an empty list, an effect of 0, the user's Abort, or a
/// path that failed, was refused or passed over (the report then counts
/// them, with what the walk of a directory or the deletion of the one it
/// replaces passed over or failed at).
int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                     ZQFileOperator& folder);

/// Whether an entry of a pasted list names a local file: a whole path in
/// program or host form. A remote address ("smb://server/share/x",
/// "file://otherhost/etc/passwd") or a relative path is no file to take.
bool IsLocalPath(const std::string& entry);

/// What a paste's report says of an entry that is no local path.
extern const char kNotALocalPath[];
