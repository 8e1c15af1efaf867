#include "archivers/libarchive/LaExtract.h"

#include "archivers/core/Utf8Locale.h"

namespace zqarc {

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
    int result = kArchiverOk;
    auto note = [&result](int answer) {
        if (answer != kArchiverOk && (result == kArchiverOk || answer == kArchiverErrorCancelled))
            result = answer;
    };
    bool any = false;
    for (;;) {
        Member member;
        const int read = reader.Next(&member);
        if (read == 0)
            break;
        if (read < 0) {
            const std::string why = reader.ErrorText();
            session.Line(archive + (any ? " ... 書庫の途中が壊れています" : " ... 書庫として読めません") +
                         (why.empty() ? "" : ": " + why));
            note(any ? kArchiverErrorRead : kArchiverErrorNotArchive);
            break;
        }
        any = true;
        if (!targets.Matches(member.name))
            continue;
        note(extractor.Extract(member, [&](DataSink& sink) { return reader.ReadData(sink); }));
        if (session.Cancelled())
            break;
    }
    extractor.Finish();
    return result;
}

}  // namespace zqarc
