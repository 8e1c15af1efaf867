#pragma once
// The list files an archiver command reads its names from ("@" followed by
// the file's path on the command line): the targets of a folder object,
// or a given list of names. A list file is a new temporary file (prefix
// "ZQR") that the caller deletes once the library call is over.
//
// A library takes every line as one name and drops the double quotes
// around a line, so a name holding a double quote, a CR or an LF cannot
// be passed: such a name is said in the report ("a"b.txt ... 名前に「"」か
// 改行が含まれているため書庫に渡せません") and no list is written, so that
// the command stops rather than leave the name out unnoticed. Any thread.

#include <string>
#include <vector>

class ZQCommandReport;
class ZQFileOperator;

/// Whether `text` can travel in an archiver command line or list file:
/// no double quote, CR or LF.
bool IsArchiverSafeText(const std::string& text);

/// The report line of a name or path that cannot be passed to a library.
std::string UnsafeNameLine(const std::string& name);

/// The targets of `folder`, one name (relative to its folder) per line: a
/// directory as "name\*.*"; with a `separator` other than "\" every
/// backslash becomes the separator; a line is quoted when a blank or
/// another special character needs it (never trimmed). Refused names go
/// to the report of the folder's command slot. The file's path; empty
/// without a target, after a refused name, or when the file cannot be made
/// or written (the user is told "テンポラリファイルを作成できません"): the
/// command then stops.
std::string WriteResponseFile(const ZQFileOperator& folder, char separator);

/// The same for `names` as they are (a name ending in "\" gets "*.*"),
/// neither quoted nor with another separator; refusals go to `report`
/// when one is given. Empty also when `names` is empty.
std::string WriteNameListFile(const std::vector<std::string>& names, ZQCommandReport* report = nullptr);
