/*
 * Turns a line of words into an LzhCommandLine and hands it, by command letter, to the command
 * bodies. Check and List open the file through LzhArchive.
 */
#include "archivers/lzh/LzhFormat.h"

#include "archivers/lzh/LzhArchive.h"
#include "archivers/lzh/LzhCommands.h"

#include <cctype>

namespace zqarc {

bool ReadLzhCommandLine(const std::vector<std::string>& words, LzhCommandLine* line, Session& session)
{
    // The command must be a single character. It is matched lowercased, so "X" runs as "x".
    if (words.empty() || words[0].size() != 1) {
        session.Line("コマンドがありません");
        return false;
    }
    line->command = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0][0])));
    std::size_t at = 1;
    // Switches are taken only up to the first word that is not one, and the next word is the
    // archive.
    for (; at < words.size() && IsSwitchWord(words[at]); ++at) {
        if (!line->switches.Add(words[at])) {
            session.Line(words[at] + " ... 不明なスイッチです");
            return false;
        }
    }
    if (at == words.size()) {
        session.Line("書庫の名前がありません");
        return false;
    }
    line->archive = words[at++];
    std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(at), words.end());
    // For "s", the words after the archive may be a folder or more switches. An unknown switch
    // there is reported but does not fail the line.
    if (line->command == 's') {
        for (const std::string& word : rest) {
            if (IsFolderWord(word))
                line->folder = word;
            else if (!line->switches.Add(word))
                session.Line(word + " ... 不明なスイッチです");
        }
        return true;
    }
    if (line->command == 'j') {
        // "j" needs exactly two words: the source archive, then a folder word.
        if (rest.size() != 2 || !IsFolderWord(rest[1])) {
            session.Line("j: 元の書庫と出力先フォルダを指定してください");
            return false;
        }
        line->source = rest[0];
        line->folder = rest[1];
        return true;
    }
    // Only the first word after the archive can be the folder; all the others are names.
    // AppendNames can fail when it cannot read a response file.
    if (!rest.empty() && IsFolderWord(rest.front())) {
        line->folder = rest.front();
        rest.erase(rest.begin());
    }
    if (!AppendNames(rest, &line->names)) {
        session.Line("レスポンスファイルを読めません");
        return false;
    }
    return true;
}

bool LzhFormat::Check(const std::string& file)
{
    return LzhArchive(file).IsArchive();
}

int LzhFormat::List(const std::string& file, std::vector<Member>* members)
{
    LzhArchive archive(file);
    std::vector<LzhEntry> entries;
    // Entries read before a failure are still listed, and the result code of ReadEntries is passed
    // back as it is.
    const int result = archive.ReadEntries(&entries);
    for (const LzhEntry& entry : entries)
        members->push_back(MemberOf(entry));
    return result;
}

int LzhFormat::Run(const std::vector<std::string>& words, Session& session)
{
    LzhCommandLine line;
    if (!ReadLzhCommandLine(words, &line, session))
        return kArchiverErrorCommand;
    switch (line.command) {
    case 'x':
    case 'e':
        return ExtractLzh(line, session);
    case 'a':
    case 'u':
        return AddToLzh(line, session);
    case 'd':
        return DeleteFromLzh(line, session);
    case 'n':
        return RenameInLzh(line, session);
    case 'j':
        return JoinLzh(line, session);
    case 's':
        // "s" is parsed but never carried out: it is reported and answered with
        // kArchiverErrorNotSupported.
        session.Line(line.archive + " ... 自己解凍書庫は作成できません（この環境で動く展開プログラムがありません）");
        return kArchiverErrorNotSupported;
    default:
        session.Line(words[0] + " ... 不明なコマンドです");
        return kArchiverErrorCommand;
    }
}

}  // namespace zqarc
