/*
 * Gives RAR archives their check, listing and extraction by handing each to the shared libarchive
 * helpers with the RAR kind. Run reads the extract command line first and returns a command error
 * when it cannot.
 */
#include "archivers/libarchive/RarFormat.h"

#include "archivers/core/ExtractLine.h"
#include "archivers/libarchive/LaExtract.h"

namespace zqarc {

bool RarFormat::Check(const std::string& file)
{
    return CheckWithLibarchive(file, LaKind::kRar);
}

int RarFormat::List(const std::string& file, std::vector<Member>* members)
{
    return ListWithLibarchive(file, LaKind::kRar, members);
}

int RarFormat::Run(const std::vector<std::string>& words, Session& session)
{
    ExtractLine line({"x", "u", "o"});
    if (!ReadExtractLine(words, &line, session))
        return kArchiverErrorCommand;
    // Only -o without -u replaces every existing file. "-o -u", "-u" alone or no switch all
    // replace only older files.
    const Overwrite overwrite = line.switches.Has("o") && !line.switches.Has("u") ? Overwrite::kAlways : Overwrite::kNewer;
    // Without a folder word, members go to the folder that holds the archive.
    return ExtractWithLibarchive(line.archive, LaKind::kRar,
                                 line.folder.empty() ? FolderOfPath(line.archive) : line.folder, overwrite,
                                 TargetSet(line.names), session);
}

}  // namespace zqarc
