/*
 * Reads TAR32 command lines into a TarLine, then either writes a new tar through CreateTar or
 * extracts through the libarchive helpers. ReadLetters decodes the bundled switch word, and
 * ReadLine then takes the archive, an optional --keep-newer-files, the folder and the names. Run
 * dispatches on the command letter. Check and List go straight to libarchive with the tar kind.
 */
#include "archivers/libarchive/TarFormat.h"

#include "archivers/core/CommandLine.h"
#include "archivers/core/Outcome.h"
#include "archivers/core/SourceCollector.h"
#include "archivers/libarchive/LaExtract.h"
#include "archivers/libarchive/LaWriter.h"

#include <algorithm>
#include <cctype>

namespace zqarc {
namespace {

struct TarLine {
    // 'x' or 'c' once read, and 0 until then.
    char command = 0;
    bool gnu = false;
    bool gzip = false;
    std::string archive;
    std::string folder;
    std::vector<std::string> names;
    /// "--keep-newer-files": an existing file is replaced only by a newer member.
    bool newerOnly = false;
};

// The first word bundles one-letter switches, with or without a '-'.
bool ReadLetters(const std::string& word, TarLine* line)
{
    bool archiveFollows = false;
    for (std::size_t i = word.front() == '-' ? 1 : 0; i < word.size(); ++i) {
        // Letters are case-insensitive, so "XVF" reads as "xvf".
        switch (std::tolower(static_cast<unsigned char>(word[i]))) {
        case 'x':
        case 'c':
            // A second command letter, as in "xcf", rejects the whole word.
            if (line->command != 0)
                return false;
            line->command = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
            break;
        case 'v':
            break;
        case 'f':
            archiveFollows = true;
            break;
        case 'g':
            line->gnu = true;
            break;
        case 'z':
            line->gzip = true;
            break;
        default:
            return false;
        }
    }
    // Both a command and 'f' are required, so "xv" fails.
    return line->command != 0 && archiveFollows;
}

bool ReadLine(const std::vector<std::string>& words, TarLine* line, Session& session)
{
    if (words.size() < 2 || !ReadLetters(words[0], line)) {
        session.Line((words.empty() ? std::string() : words[0]) + " ... コマンドが正しくありません");
        return false;
    }
    line->archive = words[1];
    std::vector<std::string> rest(words.begin() + 2, words.end());
    // Only the first occurrence is taken, and only for 'x'. For 'c' the word stays and is treated
    // as a name.
    const auto keep = std::find(rest.begin(), rest.end(), "--keep-newer-files");
    if (line->command == 'x' && keep != rest.end()) {
        line->newerOnly = true;
        rest.erase(keep);
    }
    // Only a final "-o folder" pair is a switch. Example: {"a", "-o", "out\"} gives folder "out\"
    // and names {"a"}, while an "-o" anywhere else stays a name.
    if (line->command == 'x' && rest.size() >= 2 && rest[rest.size() - 2] == "-o") {
        line->folder = rest.back();
        rest.resize(rest.size() - 2);
    } else if (line->command == 'c' && !rest.empty() && IsFolderWord(rest.front())) {
        line->folder = rest.front();
        rest.erase(rest.begin());
    }
    // A failure here is reported as an unreadable response file.
    if (!AppendNames(rest, &line->names)) {
        session.Line("レスポンスファイルを読めません");
        return false;
    }
    return true;
}

int Create(const TarLine& line, Session& session)
{
    // Creating needs both a base folder and at least one name.
    if (line.folder.empty() || line.names.empty()) {
        session.Line("格納するファイルの基準フォルダと名前を指定してください");
        return kArchiverErrorCommand;
    }
    SourceCollector sources(line.folder, session, true, true, true);
    Outcome outcome;
    for (const std::string& name : line.names) {
        // A name that cannot be added is noted, but collection goes on, so the archive is still
        // written from the other names.
        if (!sources.Add(name))
            outcome.Note(kArchiverErrorSource);
    }
    outcome.Note(sources.Result());
    // 'g' wins over 'z': "cfgz" gives a GNU tar without gzip.
    const TarStyle style = line.gnu ? TarStyle::kGnu : line.gzip ? TarStyle::kPosixGzip : TarStyle::kPosix;
    const int created = CreateTar(line.archive, style, sources.Entries(), line.folder, session);
    // A CreateTar failure takes precedence. Otherwise the noted source outcome is returned, so a
    // written archive can still report an error.
    return created != kArchiverOk ? created : outcome.Result();
}

}  // namespace

bool TarFormat::Check(const std::string& file)
{
    return CheckWithLibarchive(file, LaKind::kTar);
}

int TarFormat::List(const std::string& file, std::vector<Member>* members)
{
    return ListWithLibarchive(file, LaKind::kTar, members);
}

int TarFormat::Run(const std::vector<std::string>& words, Session& session)
{
    TarLine line;
    if (!ReadLine(words, &line, session))
        return kArchiverErrorCommand;
    if (line.command == 'c')
        return Create(line, session);
    // Extraction replaces existing files unless --keep-newer-files was given.
    return ExtractWithLibarchive(line.archive, LaKind::kTar,
                                 line.folder.empty() ? FolderOfPath(line.archive) : line.folder,
                                 line.newerOnly ? Overwrite::kNewer : Overwrite::kAlways,
                                 TargetSet(line.names), session);
}

}  // namespace zqarc
