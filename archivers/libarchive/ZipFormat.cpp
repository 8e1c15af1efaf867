/*
 * Gives ZIP archives their check, listing and extraction through the shared libarchive helpers
 * with the ZIP kind. Run reads the extract command line, accepting x, o, u and "-i", before
 * extracting.
 */
#include "archivers/libarchive/ZipFormat.h"

#include "archivers/core/ExtractLine.h"
#include "archivers/libarchive/LaExtract.h"

namespace zqarc {

bool ZipFormat::Check(const std::string& file)
{
    return CheckWithLibarchive(file, LaKind::kZip);
}

int ZipFormat::List(const std::string& file, std::vector<Member>* members)
{
    return ListWithLibarchive(file, LaKind::kZip, members);
}

int ZipFormat::Run(const std::vector<std::string>& words, Session& session)
{
    ExtractLine line({"x", "o", "u", "-i"});
    if (!ReadExtractLine(words, &line, session))
        return kArchiverErrorCommand;
    // -o replaces every existing file; -u or no switch replaces only older ones. -o wins when both
    // are given.
    const Overwrite overwrite = line.switches.Has("o") ? Overwrite::kAlways : Overwrite::kNewer;
    // Without a folder word, members go to the archive's own folder.
    return ExtractWithLibarchive(line.archive, LaKind::kZip,
                                 line.folder.empty() ? FolderOfPath(line.archive) : line.folder, overwrite,
                                 TargetSet(line.names), session);
}

}  // namespace zqarc
