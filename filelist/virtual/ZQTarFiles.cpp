/*
 * Supplies the TAR-specific parts of an archive folder: the library, the extract options, the list
 * mode handed to the library, and how an extract command line is built. RunCommandLine turns the
 * archive path and the destination to forward slashes before handing them to the base class's
 * RunWithList.
 */
#include "filelist/virtual/ZQTarFiles.h"

#include <algorithm>

std::unique_ptr<ZQFileList> ZQTarFiles::Clone() const
{
    return CloneAs<ZQTarFiles>();
}

std::unique_ptr<ZQFileOperator> ZQTarFiles::NewEmpty() const
{
    return std::make_unique<ZQTarFiles>();
}

std::uint32_t ZQTarFiles::GetCapabilities() const
{
    return kCopyFrom | kMoveFrom | kArchive;
}

ZQArchiverAccess::Library ZQTarFiles::GetLibrary() const
{
    return ZQArchiverAccess::kTar32;
}

std::string ZQTarFiles::GetExtractOptions() const
{
    return "xvf ";
}

std::uint32_t ZQTarFiles::GetListMode() const
{
    return 0x00800202;
}

bool ZQTarFiles::RunCommandLine(const std::string& line, const ZQPath& destination,
                                const std::vector<std::string>& names)
{
    std::string archive = GetArchivePath();
    // The TAR library takes its paths with slashes, so every backslash of the archive path is
    // turned; the destination below is turned the same way.
    std::replace(archive.begin(), archive.end(), '\\', '/');
    std::string trailing;
    if (!destination.IsEmpty()) {
        std::string folder = FolderArgument(destination);
        std::replace(folder.begin(), folder.end(), '\\', '/');
        // The destination goes after the names as a trailing " -o folder" argument. With an empty
        // destination nothing is added.
        trailing = " -o " + Quoted(folder);
    }
    return RunWithList(line, Quoted(archive) + " ", names, '/', trailing);
}
