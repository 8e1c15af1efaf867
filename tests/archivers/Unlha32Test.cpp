// UNLHA32 as the program uses it: the command lines the archive bodies
// and archive folders send, and the listing calls.

#include "archivers/lzh/LzhCrc16.h"
#include "archivers/lzh/LzhHeader.h"
#include "platform/TimeApi.h"
#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/archivers/LzhHandMade.h"
#include "tests/support/ZQTempTree.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lhasa.h>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using zqarctest::HandMade;
using zqarctest::Stored;

namespace {

// Turns a host path into the path form used on the library's command lines.
std::string Program(const std::string& host)
{
    return plat::FromHost(host);
}

// Wraps text in double quotes without escaping it; used for archive and folder paths on command
// lines.
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The members of an archive as liblhasa reads them: path to contents,
// with every CRC checked.
std::map<std::string, std::string> ReadWithLhasa(const std::string& host)
{
    std::map<std::string, std::string> members;
    // A copy, because lha_input_stream_from takes a non-const char pointer.
    std::string name = host;
    LHAInputStream* stream = lha_input_stream_from(name.data());
    // An archive that cannot be opened reads as having no members.
    if (stream == nullptr)
        return members;
    LHAReader* reader = lha_reader_new(stream);
    while (LHAFileHeader* header = lha_reader_next_file(reader)) {
        // lhasa keeps the folder part and the file name apart; joining them gives names such as
        // bin/random.dat, the same form the library's listing uses.
        const std::string path = std::string(header->path ? header->path : "") + (header->filename ? header->filename : "");
        std::string contents;
        char buffer[4096];
        // Reads decoded bytes until lha_reader_read returns zero, at the end of the member or on
        // an error.
        for (std::size_t got; (got = lha_reader_read(reader, buffer, sizeof buffer)) > 0;)
            contents.append(buffer, got);
        // The CRC-16 of what came out is compared with the header's, so a member that decoded
        // wrongly shows up as the marker text and fails any check of its contents.
        std::uint16_t crc = zqarc::UpdateLzhCrc16(0, contents.data(), contents.size());
        members[path] = crc == header->crc ? contents : "<crc mismatch>";
    }
    lha_reader_free(reader);
    lha_input_stream_free(stream);
    return members;
}

// The same through libarchive, names read as CP932 in a UTF-8 locale.
std::map<std::string, std::string> ReadWithLibarchive(const std::string& host)
{
    // C.UTF-8 is set for this thread only, so libarchive turns CP932 names into UTF-8; the old
    // locale is restored and the new one freed at the end.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    locale_t old = uselocale(utf8);
    std::map<std::string, std::string> members;
    archive* reader = archive_read_new();
    archive_read_support_format_lha(reader);
    archive_read_set_options(reader, "hdrcharset=CP932");
    if (archive_read_open_filename(reader, host.c_str(), 10240) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            std::string contents;
            char buffer[4096];
            for (la_ssize_t got; (got = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
                contents.append(buffer, static_cast<std::size_t>(got));
            // Members with the same path overwrite one another in the map; an archive that fails
            // to open gives an empty map.
            members[archive_entry_pathname(entry)] = contents;
        }
    }
    archive_read_free(reader);
    uselocale(old);
    freelocale(utf8);
    return members;
}

// Writes one name or pattern per line, each ending in CRLF, and returns the path to put after @ on
// a command line.
std::string WriteResponse(ZQTempTree& tree, const std::string& name, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    tree.Add(name, text);
    return Program(tree.Host(name));
}

void SetWriteTime(const std::string& host, std::int64_t unixSeconds)
{
    // Converts Unix seconds through the system clock's epoch, the same seconds WriteTime reads
    // back from stat.
    fs::last_write_time(host, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(unixSeconds))));
}

std::int64_t WriteTime(const std::string& host)
{
    // If stat fails, the struct stays zero-filled, so a missing file reads as time 0.
    struct stat st {};
    ::stat(host.c_str(), &st);
    return st.st_mtim.tv_sec;
}

class Unlha32Test : public ::testing::Test {
protected:
    ArchiverModule m_lha {"UNLHA32"};
    ZQTempTree m_tree;

    std::string Archive(const std::string& name = "test.lzh") const { return Program(m_tree.Host(name)); }
    std::string Folder(const std::string& name) const { return Program(m_tree.Host(name)) + "\\"; }

    // Compressible text, random bytes, an empty file, a CP932 folder and name, and a name CP932
    // cannot hold; readme.txt gets a fixed time so the test can check that extraction restores it.
    void MakeSources()
    {
        m_tree.Add("src/readme.txt", zqarctest::TextLike(50000));
        m_tree.Add("src/bin/random.dat", zqarctest::RandomBytes(20000));
        m_tree.Add("src/empty.txt", "");
        m_tree.Add("src/日本語/表示.txt", zqarctest::TextLike(3000, 5));
        m_tree.Add("src/emoji😀.txt", "not in CP932");
        SetWriteTime(m_tree.Host("src/readme.txt"), 1500000000);
    }
};

}  // namespace

TEST_F(Unlha32Test, ArchivesOfEveryMethodReadBackWithOtherReadersAndExtractAsTheyWere)
{
    MakeSources();
    // *.* is taken relative to the src folder named before it on each command line.
    const std::string response = WriteResponse(m_tree, "list.txt", {"*.*"});
    // Each -jm value from 0 through 4 makes its own archive, m0.lzh to m4.lzh.
    for (int method = 0; method <= 4; ++method) {
        SCOPED_TRACE("-jm" + std::to_string(method));
        const std::string archive = Archive("m" + std::to_string(method) + ".lzh");
        const auto made = m_lha.Run("a -a1d1x1 -n -gm1 -jm" + std::to_string(method) + " " + Quoted(archive) + " " +
                                    Folder("src") + " @" + response);
        ASSERT_EQ(made.code, 0) << made.output;

        // Sizes by name from the library's own listing; folder entries such as bin appear there
        // too.
        std::map<std::string, std::uint32_t> listed;
        for (const auto& member : m_lha.List(archive))
            listed[member.name] = member.size;
        EXPECT_EQ(listed.at("readme.txt"), 50000u);
        EXPECT_EQ(listed.at("bin/random.dat"), 20000u);
        EXPECT_EQ(listed.at("日本語/表示.txt"), 3000u);
        // The emoji name is only counted here, because its contents are compared after extraction.
        EXPECT_EQ(listed.count("emoji😀.txt"), 1u);
        EXPECT_EQ(listed.count("bin"), 1u);

        const auto lhasa = ReadWithLhasa(m_tree.Host("m" + std::to_string(method) + ".lzh"));
        EXPECT_EQ(lhasa.at("readme.txt"), m_tree.Read("src/readme.txt"));
        EXPECT_EQ(lhasa.at("bin/random.dat"), m_tree.Read("src/bin/random.dat"));
        EXPECT_EQ(lhasa.at("empty.txt"), "");
        // libarchive is not consulted for the -jm1 archive; for the others it must read the CP932
        // names back as UTF-8, the emoji one included.
        if (method != 1) {
            const auto other = ReadWithLibarchive(m_tree.Host("m" + std::to_string(method) + ".lzh"));
            EXPECT_EQ(other.at("readme.txt"), m_tree.Read("src/readme.txt"));
            EXPECT_EQ(other.at("日本語/表示.txt"), m_tree.Read("src/日本語/表示.txt"));
            EXPECT_EQ(other.at("emoji😀.txt"), "not in CP932");
        }

        const std::string out = "out" + std::to_string(method);
        // Uses the same switches that, in a later test, replace a newer file on disk; each method
        // extracts into a fresh folder of its own.
        const auto extracted = m_lha.Run("x -jf0 -n -gm1 -jyo1 -m1 -c1 " + Quoted(archive) + " " + Folder(out));
        ASSERT_EQ(extracted.code, 0) << extracted.output;
        for (const char* file : {"readme.txt", "bin/random.dat", "empty.txt", "日本語/表示.txt", "emoji😀.txt"})
            EXPECT_EQ(m_tree.Read(out + "/" + file), m_tree.Read(std::string("src/") + file)) << file;
        // The fixed time set in MakeSources comes back on the extracted file.
        EXPECT_EQ(WriteTime(m_tree.Host(out + "/readme.txt")), 1500000000);
    }
}

TEST_F(Unlha32Test, DataThatWouldPackIntoFewerThanEightBytesAreStoredSoEveryReaderTakesThem)
{
    // -lh5- packs these eight bytes into seven, which libarchive cannot read.
    const std::string tiny("\0\0\1\1\1\0\0\0", 8);
    m_tree.Add("src/tiny.bin", tiny);
    const auto made = m_lha.Run("a -n -gm1 -jm2 " + Quoted(Archive()) + " " + Folder("src") + " tiny.bin");
    ASSERT_EQ(made.code, 0) << made.output;
    // Both readers must return the eight bytes unchanged.
    EXPECT_EQ(ReadWithLibarchive(m_tree.Host("test.lzh")).at("tiny.bin"), tiny);
    EXPECT_EQ(ReadWithLhasa(m_tree.Host("test.lzh")).at("tiny.bin"), tiny);
}

TEST_F(Unlha32Test, UpdateTakesOnlyNewerFilesWhileAddReplacesEveryNamedOne)
{
    m_tree.Add("src/a.txt", "old a");
    m_tree.Add("src/b.txt", "old b");
    // Both files start at the same time, so the first add stores them as equals.
    SetWriteTime(m_tree.Host("src/a.txt"), 1500000000);
    SetWriteTime(m_tree.Host("src/b.txt"), 1500000000);
    const std::string response = WriteResponse(m_tree, "list.txt", {"a.txt", "b.txt"});
    const std::string tail = " " + Archive() + " " + Folder("src") + " @" + response;
    ASSERT_EQ(m_lha.Run("a -a1d1x1 -n -gm1 -jm2" + tail).code, 0);

    // a becomes newer than its member and b older, so u must take a only.
    m_tree.Add("src/a.txt", "new a");
    SetWriteTime(m_tree.Host("src/a.txt"), 1600000000);
    m_tree.Add("src/b.txt", "older b");
    SetWriteTime(m_tree.Host("src/b.txt"), 1400000000);
    ASSERT_EQ(m_lha.Run("u -a1d1x1 -n -gm1 -jm2" + tail).code, 0);
    auto members = ReadWithLhasa(m_tree.Host("test.lzh"));
    EXPECT_EQ(members.at("a.txt"), "new a");
    EXPECT_EQ(members.at("b.txt"), "old b");

    // A plain a replaces b despite its older time, and it replaces rather than adds, so the
    // archive still holds exactly two members.
    ASSERT_EQ(m_lha.Run("a -a1d1x1 -n -gm1 -jm2" + tail).code, 0);
    members = ReadWithLhasa(m_tree.Host("test.lzh"));
    EXPECT_EQ(members.at("b.txt"), "older b");
    EXPECT_EQ(members.size(), 2u);
}

TEST_F(Unlha32Test, ExtractionReplacesOnlyOlderFilesUnlessOverwriteIsAsked)
{
    m_tree.Add("src/a.txt", "member");
    SetWriteTime(m_tree.Host("src/a.txt"), 1500000000);
    const std::string response = WriteResponse(m_tree, "list.txt", {"a.txt"});
    ASSERT_EQ(m_lha.Run("a -jm2 " + Archive() + " " + Folder("src") + " @" + response).code, 0);

    // The file on disk is newer than the member, so extraction without -m1 -c1 keeps it; with
    // those switches the member replaces it.
    m_tree.Add("out/a.txt", "newer on disk");
    SetWriteTime(m_tree.Host("out/a.txt"), 1600000000);
    EXPECT_EQ(m_lha.Run("x -jf0 -n -gm1 -jyo1  " + Archive() + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/a.txt"), "newer on disk");
    EXPECT_EQ(m_lha.Run("x -jf0 -n -gm1 -jyo1 -m1 -c1 " + Archive() + " " + Folder("out")).code, 0);
    EXPECT_EQ(m_tree.Read("out/a.txt"), "member");

    // The archive folder's own line: the named member only, into a folder.
    m_tree.Add("src/sub/b.txt", "b");
    const std::string more = WriteResponse(m_tree, "more.txt", {"sub\\*.*"});
    // Adds sub\b.txt to the same archive; the pattern in the response is relative to src.
    ASSERT_EQ(m_lha.Run("a -a1d1x1 -n -gm1 -jm2 " + Archive() + " " + Folder("src") + " @" + more).code, 0);
    // Extracts only the named member, keeping its folder, so view gets sub/b.txt and nothing else.
    EXPECT_EQ(m_lha.Run("x -jf1 -gm1 -y1 -jsb1 -n -gm1   " + Quoted(Archive()) + " " + Folder("view") + " sub\\b.txt ").code, 0);
    EXPECT_EQ(m_tree.Read("view/sub/b.txt"), "b");
    EXPECT_FALSE(m_tree.Exists("view/a.txt"));
}

TEST_F(Unlha32Test, DeleteRemovesTheNamedMembersAndRenameAsksTheProgram)
{
    m_tree.Add("src/keep.txt", "keep");
    m_tree.Add("src/drop.txt", "drop");
    m_tree.Add("src/dir/old.txt", "old");
    const std::string all = WriteResponse(m_tree, "all.txt", {"*.*"});
    ASSERT_EQ(m_lha.Run("a -a1d1x1 -n -gm1 -jm2 " + Archive() + " " + Folder("src") + " @" + all).code, 0);

    const std::string drop = WriteResponse(m_tree, "drop.txt", {"drop.txt"});
    // Delete takes no folder; the names to remove come from the response file.
    const auto deleted = m_lha.Run("d -jf0  " + Archive() + "  @" + drop);
    EXPECT_EQ(deleted.code, 0) << deleted.output;
    EXPECT_EQ(ReadWithLhasa(m_tree.Host("test.lzh")).count("drop.txt"), 0u);

    // Without a way to ask for names the command fails; with one, each
    // named member gets the name the program answers.
    EXPECT_EQ(m_lha.Run("n -jf0  " + Archive() + "  dir\\old.txt").code, kArchiverErrorNotSupported);
    // A lambda without captures converts to the plain function pointer that setRenameProc takes,
    // so its state lives in statics.
    static std::vector<std::string> asked;
    asked.clear();
    auto answer = [](ArchiverWindow, const char* oldName, char* newName, std::uint32_t size) -> std::int32_t {
        asked.push_back(oldName);
        // Writes the answer into the library's buffer, cut to size bytes including the NUL; the
        // answer holds a forward slash and a CP932 name.
        std::snprintf(newName, size, "%s", "dir/新しい.txt");
        return 1;
    };
    m_lha.Entries().setRenameProc(answer);
    const auto renamed = m_lha.Run("n -jf0  " + Archive() + "  dir\\old.txt");
    EXPECT_EQ(renamed.code, 0) << renamed.output;
    // Asked exactly once, with the member's name in forward-slash form, although the command named
    // it with a backslash.
    EXPECT_EQ(asked, std::vector<std::string>{"dir/old.txt"});
    // libarchive reads the new name back as UTF-8, and the untouched member is still present.
    const auto members = ReadWithLibarchive(m_tree.Host("test.lzh"));
    EXPECT_EQ(members.at("dir/新しい.txt"), "old");
    EXPECT_EQ(members.at("keep.txt"), "keep");
    // Cleared so that nothing calls the lambda after the test.
    m_lha.Entries().setRenameProc(nullptr);
}

// Names as an archive made on this system holds them: some differ only in case.
std::string CaseVariants()
{
    // Two pairs of names collide when case is ignored; keep.txt has no twin.
    return HandMade({{Stored("Note.txt"), "upper note"},
                     {Stored("note.txt"), "lower note"},
                     {Stored("Sub/k.txt"), "upper k"},
                     {Stored("sub/k.txt"), "lower k"},
                     {Stored("keep.txt"), "keep"}});
}

TEST_F(Unlha32Test, ACommandActsOnTheMemberItNamesAndNotOnOneDifferingOnlyInCase)
{
    using Members = std::map<std::string, std::string>;
    const Members all = {{"Note.txt", "upper note"}, {"note.txt", "lower note"}, {"Sub/k.txt", "upper k"},
                         {"sub/k.txt", "lower k"}, {"keep.txt", "keep"}};
    // The full member set less one name, which is what a delete row expects.
    const auto without = [&all](const std::string& gone) {
        Members left = all;
        left.erase(gone);
        return left;
    };
    struct Row {
        const char* what;
        std::string command;  // the archive and the names follow
        std::vector<std::string> names;
        Members members;              // the archive afterwards
        std::vector<std::string> out; // the files extracted into "out"
    };
    // Putting back note.txt changes only that member; adding NOTE.TXT keeps all five members and
    // adds a sixth.
    Members edited = all;
    edited["note.txt"] = "edited";
    Members added = all;
    added["NOTE.TXT"] = "edited";
    // Each row gives a command, the names it receives through a response file, the members that
    // must remain and the files that must appear in out.
    const std::vector<Row> rows = {
        {"delete a member", "d -jf0 ", {"note.txt"}, without("note.txt"), {}},
        {"delete a folder entry", "d -jf0 ", {"sub\\*.*"}, without("sub/k.txt"), {}},
        {"delete a folder by its plain name", "d -jf0 ", {"Sub"}, without("Sub/k.txt"), {}},
        {"take out a member in a folder", "x -jf1 -gm1 -y1 -jsb1 -n -gm1 ", {"sub\\k.txt"}, all, {"sub/k.txt"}},
        {"take out a member at the root", "x -jf1 -gm1 -y1 -jsb1 -n -gm1 ", {"Note.txt"}, all, {"Note.txt"}},
        {"put back an edited member", "a -a1d1x1 -n -gm1 ", {"note.txt"}, edited, {}},
        {"add a file differing in case from a member", "a -a1d1x1 -n -gm1 ", {"NOTE.TXT"}, added, {}},
    };
    // src holds all three case forms with different contents, so taking Note.txt in place of the
    // named file would show up as "not named".
    m_tree.Add("src/note.txt", "edited");
    m_tree.Add("src/Note.txt", "not named");
    m_tree.Add("src/NOTE.TXT", "edited");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The archive is rebuilt and out is emptied for each row, so the rows do not depend on one
        // another.
        m_tree.Add("case.lzh", CaseVariants());
        fs::remove_all(m_tree.Host("out"));
        const bool adds = row.command.starts_with("a ");
        const bool extracts = row.command.starts_with("x ");
        std::string line = row.command + Quoted(Archive("case.lzh")) + " ";
        // Add reads from src and extract writes to out; delete takes no folder.
        if (adds || extracts)
            line += Quoted(Folder(adds ? "src" : "out")) + " ";
        const auto result = m_lha.Run(line + "@" + WriteResponse(m_tree, "names.txt", row.names));
        EXPECT_EQ(result.code, 0) << result.output;
        // Every member once: two of one name would lose one at the next update.
        std::vector<std::string> listed;
        for (const auto& member : m_lha.List(Archive("case.lzh")))
            listed.push_back(member.name);
        // Sorted to match the byte order of the map keys; a duplicate name would add an extra
        // entry and fail this comparison.
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> expected;
        for (const auto& [name, contents] : row.members)
            expected.push_back(name);
        EXPECT_EQ(listed, expected);
        // Contents must match as well, so a row that touched the wrong case form fails here even
        // when the names line up.
        EXPECT_EQ(ReadWithLhasa(m_tree.Host("case.lzh")), row.members);
        std::vector<std::string> out;
        if (fs::exists(m_tree.Host("out"))) {
            for (const auto& entry : fs::recursive_directory_iterator(m_tree.Host("out"))) {
                // Only regular files count; the folders made for sub/k.txt are not listed.
                if (entry.is_regular_file())
                    out.push_back(fs::relative(entry.path(), m_tree.Host("out")).generic_string());
            }
        }
        EXPECT_EQ(out, row.out);
        for (const std::string& file : out)
            EXPECT_EQ(m_tree.Read("out/" + file), all.at(file)) << file;
    }
}

TEST_F(Unlha32Test, RenameAsksOnceForEachMemberOrFolderNamedAndRefusesATakenName)
{
    using Members = std::map<std::string, std::string>;
    struct Row {
        const char* what;
        std::string name;                // what the command names
        std::int32_t choice;             // the program's answer
        const char* newName;
        std::vector<std::string> asked;  // the old names the program is asked about
        int code;
        Members changed;                 // old member name => new one
    };
    // Each row renames in a fresh copy of the same archive and states the answer, the expected
    // result code and the name changes; renaming d1 must also move its entry and both members
    // below it.
    const std::vector<Row> rows = {
        {"a member", "note.txt", 1, "renamed.txt", {"note.txt"}, 0, {{"note.txt", "renamed.txt"}}},
        {"onto its case variant", "note.txt", 1, "Note.txt", {"note.txt"}, kArchiverErrorCommand, {}},
        {"in case only", "note.txt", 1, "NOTE.txt", {"note.txt"}, 0, {{"note.txt", "NOTE.txt"}}},
        {"a folder entry", "sub\\*.*", 1, "lower", {"sub"}, 0, {{"sub/k.txt", "lower/k.txt"}}},
        {"a folder with two members and its own entry", "d1\\*.*", 1, "d2", {"d1"}, 0,
         {{"d1", "d2"}, {"d1/a.txt", "d2/a.txt"}, {"d1/deep/b.txt", "d2/deep/b.txt"}}},
        {"a folder onto another folder", "sub\\*.*", 1, "Sub", {"sub"}, kArchiverErrorCommand, {}},
        {"a folder into a file's place", "d1\\*.*", 1, "keep.txt", {"d1"}, kArchiverErrorCommand, {}},
        {"cancelled", "d1\\*.*", -1, "", {"d1"}, kArchiverErrorCancelled, {}},
        // A drive letter or a backslash, as the program names such files.
        {"to a name with a drive", "note.txt", 1, "C\uF03Ax.txt", {"note.txt"}, kArchiverErrorUnsafeName, {}},
        {"to a name with a backslash", "note.txt", 1, "back\uF05Cslash.txt", {"note.txt"}, kArchiverErrorUnsafeName, {}},
    };
    // Statics again, because the callback must have no captures; current points at the row being
    // run.
    static std::vector<std::string> asked;
    static const Row* current = nullptr;
    m_lha.Entries().setRenameProc([](ArchiverWindow, const char* oldName, char* newName, std::uint32_t size) {
        asked.push_back(oldName);
        std::snprintf(newName, size, "%s", current->newName);
        // Returns the row's choice; the cancelled row answers -1 and expects
        // kArchiverErrorCancelled.
        return current->choice;
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        current = &row;
        asked.clear();
        // A -lhd- header for the folder d1 itself, so one row also checks that the folder's own
        // entry is renamed.
        zqarc::LzhHeader folder = Stored("d1", 2, "-lhd-");
        m_tree.Add("case.lzh", HandMade({{Stored("Note.txt"), "N"}, {Stored("note.txt"), "n"},
                                         {Stored("Sub/k.txt"), "K"}, {Stored("sub/k.txt"), "k"},
                                         {Stored("keep.txt"), "keep"}, {folder, ""}, {Stored("d1/a.txt"), "a"},
                                         {Stored("d1/deep/b.txt"), "b"}}));
        std::vector<std::string> before;
        for (const auto& member : m_lha.List(Archive("case.lzh")))
            before.push_back(member.name);
        const auto result = m_lha.Run("n -jf0 " + Quoted(Archive("case.lzh")) + " " + Quoted(row.name));
        EXPECT_EQ(result.code, row.code) << result.output;
        // Each row asks once, even for a folder that holds several members.
        EXPECT_EQ(asked, row.asked);
        // Built from the names before the command in listing order, so each member keeps its place
        // and only renamed names change.
        std::vector<std::string> expected;
        for (const std::string& name : before)
            expected.push_back(row.changed.count(name) != 0 ? row.changed.at(name) : name);
        std::vector<std::string> after;
        for (const auto& member : m_lha.List(Archive("case.lzh")))
            after.push_back(member.name);
        EXPECT_EQ(after, expected);
    }
    m_lha.Entries().setRenameProc(nullptr);
}

TEST_F(Unlha32Test, TheMemberCallbackDecidesEachMemberButCannotSendItOutside)
{
    m_tree.Add("src/a.txt", "a");
    m_tree.Add("src/b.txt", "b");
    m_tree.Add("src/c.txt", "c");
    const std::string all = WriteResponse(m_tree, "all.txt", {"*.*"});
    ASSERT_EQ(m_lha.Run("a -a1d1x1 -n -gm1 -jm2 " + Archive() + " " + Folder("src") + " @" + all).code, 0);

    static std::string outside;
    // Set before the run, because the callback without captures can only read it as a static.
    outside = Program(m_tree.Host("escaped.txt"));
    auto decide = [](ArchiverEnumMemberInfo* info) -> std::int32_t {
        EXPECT_EQ(info->stage, kArchiverEnumExtract);
        const std::string name = info->memberName;
        // 0 skips a.txt; 1 with a rewritten destination extracts to that path.
        if (name == "a.txt")
            return 0;
        std::string destination = info->destination;
        if (name == "b.txt")
            destination.replace(destination.size() - 5, 5, "b(2).txt");
        else
            destination = outside;
        // Bounded by the size of the fixed destination array.
        std::snprintf(info->destination, sizeof info->destination, "%s", destination.c_str());
        return 1;
    };
    m_lha.Entries().setEnumMembersProc(decide);
    const auto result = m_lha.Run("x -jf1 -gm1 -y1 -jsb1 -n -gm1  " + Archive() + " " + Folder("out"));
    m_lha.Entries().clearEnumMembersProc();
    // The run ends with kArchiverErrorUnsafeName because of c.txt, while b(2).txt is still
    // written.
    EXPECT_EQ(result.code, kArchiverErrorUnsafeName) << result.output;
    EXPECT_FALSE(m_tree.Exists("out/a.txt"));
    EXPECT_EQ(m_tree.Read("out/b(2).txt"), "b");
    EXPECT_FALSE(m_tree.Exists("escaped.txt"));
}

TEST_F(Unlha32Test, SelfExtractingFilesAreReadAndStrippedButNotMade)
{
    m_tree.Add("src/a.txt", zqarctest::TextLike(1000));
    const std::string all = WriteResponse(m_tree, "all.txt", {"*.*"});
    ASSERT_EQ(m_lha.Run("a -a1d1x1 -n -gm1 -jm2 " + Archive() + " " + Folder("src") + " @" + all).code, 0);
    // A program followed by the archive, as a self-extracting file is built.
    m_tree.Add("sfx.exe", "MZ" + zqarctest::RandomBytes(30000, 11) + m_tree.Read("test.lzh"));
    const std::string sfx = Program(m_tree.Host("sfx.exe"));
    // Check finds the archive behind the 30002-byte stub and refuses a plain text file.
    EXPECT_TRUE(m_lha.Check(sfx));
    EXPECT_FALSE(m_lha.Check(Program(m_tree.Host("src/a.txt"))));
    EXPECT_EQ(m_lha.List(sfx).size(), 1u);

    // j strips the stub, so out/sfx.lzh must equal test.lzh byte for byte.
    const auto joined = m_lha.Run("j " + Quoted("sfx.lzh") + " " + Quoted(sfx) + " " + Folder("out"));
    EXPECT_EQ(joined.code, 0) << joined.output;
    EXPECT_EQ(m_tree.Read("out/sfx.lzh"), m_tree.Read("test.lzh"));

    // Both forms of s end with kArchiverErrorNotSupported.
    EXPECT_EQ(m_lha.Run("s " + Archive() + " -gw -d1 -gp0 -n " + Folder("src")).code, kArchiverErrorNotSupported);
    EXPECT_EQ(m_lha.Run("s " + Archive() + " -gw4 -d1 -gp0 " + Folder("out")).code, kArchiverErrorNotSupported);
}

TEST_F(Unlha32Test, HostileMemberNamesAreListedButNeverWrittenOutsideTheDestination)
{
    // A folder-type header whose mode is a POSIX symbolic link pointing at the victim folder.
    zqarc::LzhHeader link = Stored("link", 2, "-lhd-");
    link.unixMode = 0120777;
    link.linkTarget = m_tree.Host("victim");
    struct Case {
        const char* what;
        std::vector<std::pair<zqarc::LzhHeader, std::string>> members;
        const char* escaped;
        bool refused;  ///< the command reports an error
    };
    // The link is not made (which the command reports), so the file after
    // it lands in a real folder inside the destination.
    const std::vector<Case> cases = {
        {"parent folder", {{Stored("../escaped.txt"), "x"}}, "escaped.txt", true},
        {"parent inside a path", {{Stored("a/../../escaped.txt", 0), "x"}}, "escaped.txt", true},
        {"absolute", {{Stored(m_tree.Host("escaped.txt")), "x"}}, "escaped.txt", true},
        {"drive letter", {{Stored("C:" + m_tree.Host("escaped.txt")), "x"}}, "escaped.txt", true},
        {"link, then a file through it", {{link, ""}, {Stored("link/escaped.txt"), "x"}}, "victim/escaped.txt", true},
    };
    // The victim folder exists, so a link to it would lead somewhere real.
    m_tree.Add("victim/");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_tree.Add("hostile.lzh", HandMade(test.members));
        const std::string archive = Program(m_tree.Host("hostile.lzh"));
        // Every hostile member is still listed; only extraction is checked.
        EXPECT_EQ(m_lha.List(archive).size(), test.members.size());
        const auto result = m_lha.Run("x -jf0 -n -gm1 -jyo1 -m1 -c1 " + archive + " " + Folder("out"));
        EXPECT_EQ(result.code != 0, test.refused) << result.output;
        EXPECT_FALSE(m_tree.Exists(test.escaped));
        // Also checked one level above the tree root, in case a name climbs past it.
        EXPECT_FALSE(fs::exists(fs::path(m_tree.Root()).parent_path() / "escaped.txt"));
    }
    // A link already in the destination is not written through either.
    fs::create_directories(m_tree.Host("out2"));
    // This link is made on disk beforehand rather than coming from the archive.
    fs::create_directory_symlink(m_tree.Host("victim"), m_tree.Host("out2/link"));
    m_tree.Add("hostile.lzh", HandMade({{Stored("link/escaped.txt"), "x"}}));
    // Refused even though the member name has no parent step and no root.
    EXPECT_NE(m_lha.Run("x -c1 " + Program(m_tree.Host("hostile.lzh")) + " " + Folder("out2")).code, 0);
    EXPECT_FALSE(m_tree.Exists("victim/escaped.txt"));
}

TEST_F(Unlha32Test, OldHeaderLevelsWithCp932NamesListAndExtractAsUtf8)
{
    // "表" ends in the byte of a backslash in CP932; it must not split the name.
    m_tree.Add("old.lzh", HandMade({{Stored("表/ソ.txt", 0), "level 0"}, {Stored("フォルダ/名前.txt", 1), "level 1"},
                                    {Stored("plain.txt", 2), "level 2"}}));
    const std::string archive = Program(m_tree.Host("old.lzh"));
    std::vector<std::string> names;
    for (const auto& member : m_lha.List(archive))
        names.push_back(member.name);
    // Names come back as UTF-8, in archive order, for header levels 0, 1 and 2.
    EXPECT_EQ(names, (std::vector<std::string>{"表/ソ.txt", "フォルダ/名前.txt", "plain.txt"}));
    ASSERT_EQ(m_lha.Run("x -c1 " + archive + " " + Folder("out")).code, 0);
    // The level-0 name extracts whole with its folder, so the backslash byte inside 表 did not
    // split it.
    EXPECT_EQ(m_tree.Read("out/表/ソ.txt"), "level 0");
    // Headers of every level as another reader sees them.
    const auto lhasa = ReadWithLhasa(m_tree.Host("old.lzh"));
    EXPECT_EQ(lhasa.size(), 3u);
    EXPECT_EQ(lhasa.at("plain.txt"), "level 2");
    EXPECT_EQ(m_tree.Read("out/フォルダ/名前.txt"), "level 1");
}

TEST_F(Unlha32Test, DamagedArchivesListWhatComesBeforeTheDamageAndEndWithAnError)
{
    const std::string whole = HandMade({{Stored("a.txt"), "aaaa"}, {Stored("b.txt"), "bbbb"}});
    // The offset just past a.txt's data, where the second header starts.
    const std::size_t first = whole.find("aaaa") + 4;
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t listed;
    };
    std::string badCrc = whole;
    badCrc[first + 30] ^= 0x55;  // inside the second header
    const std::vector<Case> cases = {
        {"cut inside the second header", whole.substr(0, first + 10), 1},
        {"cut inside the second member's data", whole.substr(0, whole.size() - 3), 1},
        {"second header damaged", badCrc, 1},
        {"garbage", "not an archive at all", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_tree.Add("damaged.lzh", test.bytes);
        const std::string archive = Program(m_tree.Host("damaged.lzh"));
        int end = 0;
        // The listing stops at the damage: one member before it, and none for garbage.
        EXPECT_EQ(m_lha.List(archive, &end).size(), test.listed);
        // The end code must differ from kArchiverEndOfList, so a short listing reads as an error
        // and not as a complete one.
        EXPECT_NE(end, kArchiverEndOfList);
        const auto result = m_lha.Run("x -c1 " + archive + " " + Folder("out"));
        EXPECT_NE(result.code, 0);
    }
    // Data that do not match their CRC leave no file behind.
    std::string flipped = whole;
    // The first byte of a.txt's data changes, so its CRC check fails.
    flipped[whole.find("aaaa")] = 'X';
    m_tree.Add("flipped.lzh", flipped);
    EXPECT_EQ(m_lha.Run("x -c1 " + Program(m_tree.Host("flipped.lzh")) + " " + Folder("crc")).code, kArchiverErrorBadData);
    EXPECT_FALSE(m_tree.Exists("crc/a.txt"));
    // b.txt is undamaged and is still extracted; only a.txt is left out.
    EXPECT_EQ(m_tree.Read("crc/b.txt"), "bbbb");
}

// A member of 4 GiB or more is listed (its record stops at 0xFFFFFFFF),
// and so is a name longer than the record holds (the record's is empty).
TEST_F(Unlha32Test, AHugeMemberAndANameTooLongForTheRecordAreListed)
{
    // A -lh5- header that claims 2^32 unpacked bytes from 4 packed bytes.
    zqarc::LzhHeader huge = Stored("huge.bin", 2, "-lh5-");
    huge.packedSize = 4;
    huge.originalSize = 0x100000000ull;
    std::string raw;
    ASSERT_TRUE(zqarc::BuildLzhHeader(huge, &raw));
    // The first archive minus its last byte, then the huge header and its 4 bytes, then a zero
    // byte that ends the archive again.
    m_tree.Add("huge.lzh", HandMade({{Stored("first.txt"), "1"}}).substr(0, HandMade({{Stored("first.txt"), "1"}}).size() - 1) +
                                raw + "abcd" + std::string(1, '\0'));
    int end = 0;
    const auto listed = m_lha.List(Program(m_tree.Host("huge.lzh")), &end);
    ASSERT_EQ(listed.size(), 2u);
    // The record clamps 2^32 to 0xFFFFFFFF instead of wrapping it to 0.
    EXPECT_EQ(listed[1].size, 0xFFFFFFFFu);
    EXPECT_EQ(end, kArchiverEndOfList);

    // 600 n's do not fit the record's name, which comes back empty while the listing still ends
    // normally.
    m_tree.Add("long.lzh", HandMade({{Stored(std::string(600, 'n')), "x"}}));
    const auto named = m_lha.List(Program(m_tree.Host("long.lzh")), &end);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].name, "");
    EXPECT_EQ(end, kArchiverEndOfList);
}

TEST_F(Unlha32Test, TheProgressCallbackSeesTheRunningLibraryAndCanCancel)
{
    m_tree.Add("src/big.txt", zqarctest::TextLike(400000));
    const std::string all = WriteResponse(m_tree, "all.txt", {"big.txt"});
    ASSERT_EQ(m_lha.Run("a -jm2 " + Archive() + " " + Folder("src") + " @" + all).code, 0);

    // Statics for the progress callback without captures: the library's getRunning entry and two
    // counters.
    static decltype(ArchiverEntries::getRunning) running;
    static int calls;
    static int runningSeen;
    running = m_lha.Entries().getRunning;
    calls = runningSeen = 0;
    auto progress = [](ArchiverWindow, std::uint32_t, std::uint32_t state, ArchiverProgressInfo* info) -> std::int32_t {
        runningSeen += running();
        ++calls;
        EXPECT_STREQ(info->fileName, "big.txt");
        return state == kArchiverProgressWrite ? 0 : 1;  // 0 asks UNLHA32 to stop
    };
    // Nothing is running before the command starts.
    EXPECT_EQ(running(), 0);
    m_lha.Entries().setOwnerWindowEx(nullptr, progress);
    const auto result = m_lha.Run("x -c1 " + Archive() + " " + Folder("out"));
    m_lha.Entries().killOwnerWindowEx(nullptr);
    EXPECT_EQ(result.code, kArchiverErrorCancelled);
    // runningSeen matching calls checks what getRunning reports from inside each callback.
    EXPECT_EQ(runningSeen, calls);
    EXPECT_FALSE(m_tree.Exists("out/big.txt"));
    // Cancelled at a write, the out folder exists but holds nothing, not even a partial big.txt.
    EXPECT_TRUE(fs::is_empty(m_tree.Host("out")));
    EXPECT_EQ(running(), 0);
}

TEST_F(Unlha32Test, EverythingAfterTheArchiveIsANameNeverASwitch)
{
    m_tree.Add("src/-c1", "dash");
    m_tree.Add("src/@at", "at");
    // "@at" is quoted in the response, so it names a file and is not read as another response
    // file.
    const std::string list = WriteResponse(m_tree, "list.txt", {"-c1", "\"@at\""});
    const auto made = m_lha.Run("a -jm2 " + Archive() + " " + Folder("src") + " @" + list);
    ASSERT_EQ(made.code, 0) << made.output;
    std::vector<std::string> names;
    for (const auto& member : m_lha.List(Archive()))
        names.push_back(member.name);
    EXPECT_EQ(names, (std::vector<std::string>{"-c1", "@at"}));
    // "-c1" after the archive names a member; it does not ask for overwriting.
    m_tree.Add("out/-c1", "newer");
    SetWriteTime(m_tree.Host("out/-c1"), 2000000000);
    // -c1 after the folder is a member name, so the newer file on disk, dated 2000000000, is kept.
    EXPECT_EQ(m_lha.Run("x " + Archive() + " " + Folder("out") + " -c1").code, 0);
    EXPECT_EQ(m_tree.Read("out/-c1"), "newer");
    // Both lines end with kArchiverErrorCommand.
    EXPECT_EQ(m_lha.Run("x -q " + Archive()).code, kArchiverErrorCommand);
    EXPECT_EQ(m_lha.Run("x -c1").code, kArchiverErrorCommand);
}

TEST_F(Unlha32Test, CallsFromTwoThreadsOnOneLoadedLibraryRunOneAfterTheOther)
{
    m_tree.Add("src/big.txt", zqarctest::TextLike(300000));
    const std::string all = WriteResponse(m_tree, "all.txt", {"big.txt"});
    ASSERT_EQ(m_lha.Run("a -jm2 " + Archive() + " " + Folder("src") + " @" + all).code, 0);
    // -1 marks a thread that never stored a result.
    int results[2] = {-1, -1};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            const std::string line = "x -c1 " + Archive() + " " + Folder("out" + std::to_string(i));
            // Each thread gets its own 0x10000-byte output buffer, the same size passed to
            // command.
            std::string output(0x10000, '\0');
            // command is called directly on the shared entries rather than through Run, so both
            // calls reach one loaded library at once.
            results[i] = m_lha.Entries().command(nullptr, line.c_str(), output.data(), 0x10000);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    // Both extractions come out whole.
    EXPECT_EQ(m_tree.Read("out0/big.txt"), m_tree.Read("src/big.txt"));
    EXPECT_EQ(m_tree.Read("out1/big.txt"), m_tree.Read("src/big.txt"));
}
