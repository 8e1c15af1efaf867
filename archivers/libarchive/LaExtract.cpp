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

// Hard links to write, by the index of the member holding their data.
using PendingLinks = std::map<std::size_t, std::vector<Member>>;

// The data of a hard link were read before the link was met: they are read
// again, once for a batch of names of each file.
void ExtractHardLinks(const std::string& archive, LaKind kind, PendingLinks& pending, Extractor& extractor,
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
            if (names.empty())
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
    HardLinkTargets links;
    PendingLinks pending;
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
        const std::optional<std::size_t> data = links.Note(index, member);
        if (!targets.Matches(member.name))
            continue;
        if (data) {
            pending[*data].push_back(std::move(member));
            continue;
        }
        outcome.Note(extractor.Extract(member, [&](DataSink& sink) { return reader.ReadData(sink); }));
        if (session.Cancelled())
            break;
    }
    ExtractHardLinks(archive, kind, pending, extractor, session, outcome);
    extractor.Finish();
    return outcome.Result();
}

}  // namespace zqarc
