#pragma once
// The operation bodies the operations layer builds: copying, moving,
// deleting and recycling the targets of a snapshot, giving them new
// attributes, time stamps and names, writing a directory's shown order
// back onto the disk, making, extracting and converting archives through
// the archiver libraries, and bringing pasted or dropped paths into a
// folder as copies, moves or shortcuts. The composition root installs one
// object (FileOperatorBodiesHook) at start-up. The bodies run on the command
// thread of the snapshot's slot and ask the user through ZQUi(),
// NameClashQuestion() and OptionQuestion().

#include "filelist/ZQFileOperatorBodies.h"

class ZQOperationBodies : public ZQFileOperatorBodies {
public:
    /// "コピー" then the source folder, "の選択ファイル → " and the
    /// destination in the report; then per target its name, "..." and the
    /// outcome. A folder is never copied into itself or below itself.
    int CopyMarked(ZQFileOperator& source, const std::string& destination) override;
    /// As CopyMarked, with "移動"; on one volume a target moves by one rename.
    int MoveMarked(ZQFileOperator& source, const std::string& destination) override;
    /// Asks before read-only and hidden items and before directories.
    int DeleteMarked(ZQFileOperator& source) override;
    /// Moves every target into the trash of its volume; never deletes instead.
    int RecycleMarked(ZQFileOperator& source) override;
    /// Rearranges the directory on disk into the listing's order, on a
    /// volume that keeps the order entries are made in; refuses any other.
    int WriteSortOrderOfDirectory(ZQFileOperator& source) override;
    /// Asks once for the new times and gives them to every file target;
    /// directories keep theirs ("ディレクトリは変更できません").
    int SetTimestampsOfMarked(ZQFileOperator& source) override;
    /// Asks once for the new attributes and gives them to every target
    /// and, when asked to, to everything inside the target directories.
    int SetAttributesOfMarked(ZQFileOperator& source) override;
    /// Asks for each target's new name and renames it in its folder.
    int RenameMarked(ZQFileOperator& source) override;
    /// An LZH (format codes 0, 1, 5, 6, 7) or TAR (8 to 10) archive of
    /// the targets; see detail/ZQCompressBody.h.
    int CompressMarked(ZQFileOperator& source, const ZQArchiveRequest& request) override;
    /// ISH encoding of the file targets into `destination`.
    int ConvertIsh(ZQFileOperator& source, const ZQPath& destination) override;
    /// Every target archive extracted by the first library that takes it.
    int ExtractMarked(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive,
                      bool overwrite) override;
    /// LZH targets made self-extracting in `destination`, others back into LZH.
    int SelfExtracting(ZQFileOperator& source, const ZQPath& destination) override;
    /// Pasted or dropped paths: see ZQCopyMovePathList.h.
    int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                         ZQFileOperator& folder) override;
    /// Pasted or dropped paths into an archive: see detail/ZQPathListIntoArchive.h.
    int AddPathListToArchive(const ZQArchiveRequest& request, plat::DWORD effect, const std::vector<std::string>& paths,
                             ZQFileOperator& folder) override;
    /// Shortcuts to pasted, dropped or marked paths: see ZQCreateShortcuts.h.
    int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                        ZQFileOperator& folder) override;
};
