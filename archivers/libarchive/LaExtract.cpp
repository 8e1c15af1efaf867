#include "archivers/libarchive/LaExtract.h"

#include "archivers/core/Outcome.h"
#include "archivers/core/Utf8Locale.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace zqarc {
namespace {

// The hard links of one pass share this many files at most: each is a file
// open at once.
constexpr std::size_t kNamesPerPass = 64;

// A hard link to extract, with the index of the member holding its data.
struct Link {
    Member member;
    std::size_t data = 0;
};

// Hard links to write from the archive, by the index of the member holding their data.
using PendingLinks = std::map<std::size_t, std::vector<Member>>;

// Writes `names` as copies of the first of them that this extraction put
// on disk; false (nothing written) when none of them is there.
bool CopyFromLanded(const std::vector<Member>& names, const std::vector<Member>& batch, Extractor& extractor,
                    Outcome& outcome)
{
    for (const Member& written : batch) {
        if (const plat::NameComponents* from = extractor.Landed(written.name)) {
            for (const Member& name : names)
                outcome.Note(extractor.ExtractCopy(name, *from));
            return true;
        }
    }
    return false;
}

// Links whose data the archive holds before them and that this extraction
// did not write: the archive is read again for them, once for all of
// them. A batch of a file's names is written from its data, the rest as
// copies of one of those; only a batch refused whole needs another pass.
void ExtractFromArchive(const std::string& archive, LaKind kind, PendingLinks& pending, Extractor& extractor,
                        Session& session, Outcome& outcome)
{
    while (!pending.empty() && !session.Cancelled()) {
        LaReader reader(archive, kind);
        Member member;
        std::size_t index = 0;
        for (; !pending.empty() && reader.Next(&member) == 1 && !session.Cancelled(); ++index) {
            const auto found = pending.find(index);
            if (found == pending.end())
                continue;
            std::vector<Member>& names = found->second;
            const std::size_t count = std::min(names.size(), kNamesPerPass);
            const std::vector<Member> batch(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
            names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
            outcome.Note(extractor.ExtractNamesOfOneFile(batch, [&](DataSink& sink) { return reader.ReadData(sink); }));
            if (names.empty() || CopyFromLanded(names, batch, extractor, outcome))
                pending.erase(found);
        }
        if (session.Cancelled() || pending.empty() || pending.begin()->first < index)
            continue;
        // The archive ended before the data: it changed or is damaged.
        for (const auto& [data, names] : pending) {
            for (const Member& name : names)
                session.Line(name.name + " ... リンク先のデータを読み出せません");
        }
        outcome.Note(kArchiverErrorRead);
        pending.clear();
    }
}

// Each hard link comes out as what its target's name holds once the files
// are out: a copy of the file this extraction wrote under that name (the
// first of two members of one name when the second was refused), else the
// data the archive holds for it.
void ExtractHardLinks(const std::string& archive, LaKind kind, const std::vector<Link>& links, Extractor& extractor,
                      Session& session, Outcome& outcome)
{
    PendingLinks pending;
    for (const Link& link : links) {
        if (session.Cancelled())
            return;
        if (const plat::NameComponents* from = extractor.Landed(link.member.linkTarget))
            outcome.Note(extractor.ExtractCopy(link.member, *from));
        else
            pending[link.data].push_back(link.member);
    }
    ExtractFromArchive(archive, kind, pending, extractor, session, outcome);
}

}  // namespace

int ExtractWithLibarchive(const std::string& archive, LaKind kind, const std::string& destination, Overwrite overwrite,
                          const TargetSet& targets, Session& session)
{
    Utf8Locale locale;
    LaReader reader(archive, kind);
    if (!reader.IsOpen()) {
        session.Line(archive + " ... 書庫を開けません");
        return kArchiverErrorRead;
    }
    Extractor extractor(destination, session, overwrite, true);
    if (!extractor.IsOpen())
        return kArchiverErrorWrite;
    Outcome outcome;
    HardLinkTargets dataOf;
    std::vector<Link> links;
    for (std::size_t index = 0;; ++index) {
        Member member;
        const int read = reader.Next(&member);
        if (read == 0)
            break;
        if (read < 0) {
            const std::string why = reader.ErrorText();
            session.Line(archive + (index > 0 ? " ... 書庫の途中が壊れています" : " ... 書庫として読めません") +
                         (why.empty() ? "" : ": " + why));
            outcome.Note(index > 0 ? kArchiverErrorRead : kArchiverErrorNotArchive);
            break;
        }
        const std::optional<std::size_t> data = dataOf.Note(index, member);
        if (!targets.Matches(member.name))
            continue;
        if (data) {
            links.push_back(Link{std::move(member), *data});
            continue;
        }
        outcome.Note(extractor.Extract(member, [&](DataSink& sink) { return reader.ReadData(sink); }));
        if (session.Cancelled())
            break;
    }
    ExtractHardLinks(archive, kind, links, extractor, session, outcome);
    extractor.Finish();
    return outcome.Result();
}

}  // namespace zqarc
