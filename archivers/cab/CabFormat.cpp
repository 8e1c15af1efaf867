/*
 * Implements the CAB format's check, listing and extraction on top of CabReader. Check and List
 * each open a fresh reader on the file. List reports a read error for a damaged cabinet and "not
 * an archive" otherwise. Run parses the extract line, opens a reader, builds an Extractor, and
 * extracts each member whose name matches the given names, stopping between members once the
 * session is cancelled.
 */
#include "archivers/cab/CabFormat.h"

#include "archivers/cab/CabReader.h"
#include "archivers/core/CommandLine.h"
#include "archivers/core/ExtractLine.h"
#include "archivers/core/Wildcard.h"

namespace zqarc {

bool CabFormat::Check(const std::string& file)
{
    CabReader reader(file);
    return reader.HasCabinets();
}

int CabFormat::List(const std::string& file, std::vector<Member>* members)
{
    CabReader reader(file);
    if (!reader.HasCabinets())
        return reader.IsDamaged() ? kArchiverErrorRead : kArchiverErrorNotArchive;
    for (std::size_t i = 0; i < reader.Count(); ++i)
        members->push_back(reader.MemberAt(i));
    return kArchiverOk;
}

int CabFormat::Run(const std::vector<std::string>& words, Session& session)
{
    ExtractLine line({"x", "n", "i", "u"});
    if (!ReadExtractLine(words, &line, session))
        return kArchiverErrorCommand;
    CabReader reader(line.archive);
    if (!reader.HasCabinets()) {
        if (reader.IsDamaged()) {
            session.Line(line.archive + " ... 書庫が壊れています");
            return kArchiverErrorRead;
        }
        session.Line(line.archive + " ... CAB 書庫ではありません");
        return kArchiverErrorNotArchive;
    }
    // "-u": an existing file is replaced only by a newer member.
    const Overwrite overwrite = line.switches.Has("u") ? Overwrite::kNewer : Overwrite::kAlways;
    // Without a folder word the files go beside the archive: "C:\d\a.cab" gives "C:\d\".
    Extractor extractor(line.folder.empty() ? FolderOfPath(line.archive) : line.folder, session, overwrite, true);
    if (!extractor.IsOpen())
        return kArchiverErrorWrite;
    const TargetSet targets(line.names);
    int result = kArchiverOk;
    for (std::size_t i = 0; i < reader.Count() && !session.Cancelled(); ++i) {
        const Member member = reader.MemberAt(i);
        if (!targets.Matches(member.name))
            continue;
        const int extracted = extractor.Extract(member, [&](DataSink& sink) { return reader.Extract(i, sink); });
        // Keeps the first error, but a cancellation replaces an earlier error: a write error on
        // member 2 and then a cancel on member 3 return the cancel.
        if (extracted != kArchiverOk && (result == kArchiverOk || extracted == kArchiverErrorCancelled))
            result = extracted;
    }
    extractor.Finish();
    return result;
}

}  // namespace zqarc
