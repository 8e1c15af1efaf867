#pragma once
// An LZH archive (a self-extracting one too) as a folder that can be
// changed: besides listing, viewing and copying out, members are deleted,
// renamed and added, and members the user changed in the extraction folder
// are put back when the folder object closes.
//
// Copying out asks about every member whose name is taken at the
// destination, through the same-file question of the other file commands;
// the question and its "apply to all" belong to the folder object, which a
// command holds for its whole run. The library's member and rename
// callbacks find the folder object through this thread's current archive.

#include "filelist/virtual/ZQArchiveFiles.h"
#include "workers/ZQNameClashQuestion.h"

#include <cstdint>
#include <string>
#include <vector>

class ZQLZH_Files : public ZQArchiveFiles {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// Copy from, copy into, move from, delete, rename, archive, updatable.
    std::uint32_t GetCapabilities() const override;

    /// Extracts the targets straight into the destination's real path,
    /// asking about every name taken there; a member the user changed goes
    /// out as its changed copy is. Moving out leaves the members.
    int CopyTargets(const ZQFileOperator& destination) override;
    int MoveTargets(const ZQFileOperator& destination) override;
    /// Asks "書庫内ファイルの削除確認", then deletes the targets from the archive.
    int DeleteTargets() override;
    /// Renames the targets, asking for each new name (once for a folder,
    /// whose members follow it); kCancelled when the user cancels.
    int RenameTargets() override;
    /// Dropped or pasted files go straight into the archive, each file
    /// whose name a member has asked about first; a move deletes a source
    /// once the archive holds it. A link drop makes nothing.
    int DropFiles(const std::vector<std::string>& paths, plat::DWORD effect) override;
    int PasteFiles(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect) override;

    /// The user's changes put back, then the source's targets added to the
    /// archive (-lh5-), each file whose name a member has asked about first.
    int AddFilesFrom(ZQFileOperator& source) override;
    /// Puts back the extracted members the user changed; true when there
    /// was nothing to put back or it went back. One re-pack of the archive
    /// at a time.
    bool UpdateArchive() override;

protected:
    ZQArchiverAccess::Library GetLibrary() const override;
    std::string GetExtractOptions() const override;
    std::uint32_t GetListMode() const override;
    /// Backslashes between levels in the list file.
    char GetListSeparator() const override;
    /// The call with the progress callback, this object as the thread's
    /// current archive and, while copying out or renaming, the member or
    /// rename callback.
    int RunLibrary(const std::string& line) override;

private:
    enum class Asking { kNothing, kClashes, kNewNames };

    int TakeIn(const std::vector<std::string>& paths, plat::DWORD effect);
    /// The members among the targets (in a target folder too) whose copies
    /// hold the user's changes.
    std::vector<std::string> ChangedTargets();
    /// The targets as names for the library, without the members `changed`:
    /// a folder holding one of them is named member by member.
    std::vector<std::string> TargetsWithout(const std::vector<std::string>& changed);
    /// Copies the changed copy of the member `name` to its place below
    /// `destination`, asking as for a member taken out when the name is taken.
    void CopyChangedCopy(const std::string& name, const ZQPath& destination);
    /// An add (-lh5-) to this archive that asks about members first, under its re-pack lock.
    ZQArchiveRequest AddRequest() const;
    /// Adds `names` (relative to the extraction folder) to the archive.
    bool AddFromExtractionFolder(const std::vector<std::string>& names);
    static std::int32_t OnMember(ArchiverEnumMemberInfo* info);
    static std::int32_t OnRename(ArchiverWindow window, const char* oldName, char* newName, std::uint32_t size);
    /// 1 extracts the member (to the destination the record then holds), 0 skips it.
    std::int32_t AskAboutMember(ArchiverEnumMemberInfo& info);
    /// The answer to a taken name by the question's choice.
    std::int32_t ApplyChoice(ArchiverEnumMemberInfo& info, const std::string& destination);
    std::int32_t RenameTo(ArchiverEnumMemberInfo& info, const std::string& destination, const std::string& newName,
                          const std::string& reported);
    void CancelCommand() const;

    Asking m_asking = Asking::kNothing;
    /// Members the running copy or rename had to leave as they were for a
    /// reason of their own (a name too long, no free name): the command
    /// fails even though the library did its part.
    int m_failures = 0;
    /// The library's answer to the last call.
    int m_lastResult = 0;
    ZQSameFileQuestion m_question;
};
