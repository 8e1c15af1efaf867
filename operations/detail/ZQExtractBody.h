#pragma once
// Extracting the marked archives of a snapshot, each by the first library
// that is usable and takes it, in the order UNLHA32, UNZIP32, UNARJ32J,
// TAR32, CAB32, UNRAR32, ISH32. Directories among the targets are passed
// over. An archive no library takes, or whose extraction fails, is
// reported ("a.bin ... 解凍できませんでした") after what its library said
// (each member extracted, each one refused and why), and makes the command
// fail; the other archives are still extracted.

#include "archiverwrap/ZQArchiverAccess.h"
#include "operations/detail/ZQLibraryCaller.h"

class ZQFileItem;

namespace zqoperations::detail {

class ZQExtractBody {
public:
    ZQExtractBody(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive, bool overwrite);

    /// 4 when every archive was extracted; 5 once cancelled; 7 when an
    /// archive failed or there was no target.
    int Run();

    /// The command line of `library` for `archive` into `destination`.
    static std::string CommandLine(ZQArchiverAccess::Library library, const std::string& archive,
                                   const std::string& destination, bool overwrite);

private:
    /// Whether the archive was extracted.
    bool ExtractArchive(const ZQFileItem& item);
    /// The destination of one archive: its own folder, made here, with
    /// folderPerArchive.
    std::string DestinationOf(const ZQFileItem& item) const;
    bool Extract(ZQArchiverAccess::Library library, const std::string& archive, const std::string& destination);

    ZQLibraryCaller m_caller;
    ZQPath m_destination;
    bool m_folderPerArchive;
    bool m_overwrite;
};

}  // namespace zqoperations::detail
