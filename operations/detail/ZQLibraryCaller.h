#pragma once
// What the archive command bodies share: the folder object whose command
// runs them and its slot, the steps of every library call, the library's
// output in the report, and the quoting of paths on a command line.
//
// A path that holds a double quote, a CR or an LF cannot be passed to a
// library (the command line would split it or end its quoting): such a
// path is refused with a report line, and whatever needed it fails.

#include "archiverwrap/ZQArchiverAccess.h"
#include "common/ZQPath.h"
#include "filelist/ZQArchiverCall.h"
#include "operations/detail/ZQEngineSlot.h"

#include <optional>
#include <string>
#include <vector>

class ZQArchiver;
class ZQFileItem;
class ZQFileOperator;

namespace zqoperations::detail {

class ZQLibraryCaller {
public:
    explicit ZQLibraryCaller(ZQFileOperator& folder);
    ZQLibraryCaller(const ZQLibraryCaller&) = delete;
    ZQLibraryCaller& operator=(const ZQLibraryCaller&) = delete;

    ZQFileOperator& Folder() const { return m_folder; }
    ZQEngineSlot& Slot() { return m_slot; }
    /// The command's name ("圧縮"), the caption of its message boxes.
    const std::string& CommandName() const { return m_name; }
    /// Renames the command ("自己解凍書庫作成") for the calls that follow.
    void SetCommandName(const std::string& name);

    /// One library call: waits while the library runs, gives the slot the
    /// command's name as its title again, sets state 3 and, with a `family`,
    /// records the folder object and installs that family's progress
    /// callback for the call. The library's answer.
    int Call(ZQArchiver& archiver, std::optional<ZQArchiverFamily> family, const std::string& commandLine,
             ArchiverWindow window = nullptr);
    /// The library's output of the last call, its line ends made CRLF,
    /// appended to the report.
    void ReportOutput(ZQArchiver& archiver);

    /// Whether `path` can be passed to a library; else it is reported.
    bool IsPassable(const std::string& path);
    /// Whether `library` is usable; else the user is told
    /// ("UNLHA32.DLLは使用できません", with the command's name as caption).
    bool CheckUsable(ZQArchiverAccess::Library library, const std::string& dllName) const;
    /// The folder's targets, in order.
    std::vector<const ZQFileItem*> Targets() const;

private:
    ZQFileOperator& m_folder;
    ZQEngineSlot m_slot;
    std::string m_name;
};

/// A path as a command line takes it: quoted when needed.
std::string QuotedPath(const std::string& path);
/// A directory as a command line takes it: with a final "\", quoted when needed.
std::string QuotedFolder(const std::string& directory);

}  // namespace zqoperations::detail
