#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQCopyTree.h"
#include "operations/ZQOperationBodies.h"

#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/support/ZQFakeClock.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQSocketFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void MakeOlder(const std::string& hostPath, int hours = 1)
{
    fs::last_write_time(hostPath, fs::last_write_time(hostPath) - std::chrono::hours(hours));
}

// The lines of a report's text, each without its line end.
std::set<std::string> Lines(const std::string& text)
{
    std::set<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        if (end > start)
            lines.insert(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ZQCopyEngineTest : public ZQEngineFixture {
protected:
    /// The commands that can replace a folder of the same name: C, M, and
    /// the clipboard's files pasted (Ctrl+C or Ctrl+X, then Ctrl+V).
    enum class Command { kCopy, kMove, kPasteCopy, kPasteMove };

    static const char* NameOf(Command command)
    {
        constexpr const char* kNames[] = {"C", "M", "Ctrl+C, Ctrl+V", "Ctrl+X, Ctrl+V"};
        return kNames[static_cast<int>(command)];
    }

    /// Runs `command` on the folder `name` of T:\src into T:\dst.
    int Run(Command command, const std::string& name)
    {
        switch (command) {
        case Command::kCopy:
            return Copy("T:\\src", {name}, "T:\\dst");
        case Command::kMove:
            return Move("T:\\src", {name}, "T:\\dst");
        default:
            // The paste asks about every folder first.
            m_ui.QueueAnswer(IDYES);
            return CopyMovePathList("T:\\dst",
                                    command == Command::kPasteMove ? ZQFileOperator::kDropEffectMove
                                                                   : ZQFileOperator::kDropEffectCopy,
                                    {"T:\\src\\" + name}, Snapshot("T:\\dst", {}));
        }
    }

    static constexpr Command kCommands[] = {Command::kCopy, Command::kMove, Command::kPasteCopy,
                                            Command::kPasteMove};
};

TEST_F(ZQCopyEngineTest, TheReportOfTwoFilesOfWhichTheSecondOverwritesAnOlderOne)
{
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("src/b.txt", "new bravo");
    m_tmp.Add("dst/b.txt", "old");
    MakeOlder(m_tmp.Host("dst/b.txt"));
    m_questions.QueueFile(ZQScriptedNameClash::Choice(0));

    const int result = Copy("T:\\src", {"a.txt", "b.txt"}, "T:\\dst");
    m_slot->SetState(result);

    EXPECT_EQ(result, 4);
    EXPECT_EQ(Report(), "コピー\r\nT:\\srcの選択ファイル → T:\\dst\r\n"
                        "\r\na.txt...コピー"
                        "\r\nb.txt...新しいため上書き"
                        "\r\n正常終了しました");
    EXPECT_EQ(m_tmp.Read("dst/a.txt"), "alpha");
    EXPECT_EQ(m_tmp.Read("dst/b.txt"), "new bravo");
    ASSERT_EQ(m_questions.FileQuestions().size(), 1u);
    EXPECT_EQ(m_questions.FileQuestions()[0].source, "T:\\src\\b.txt");
    EXPECT_EQ(m_questions.FileQuestions()[0].destination, "T:\\dst\\b.txt");
}

TEST_F(ZQCopyEngineTest, EveryFileClashChoiceWithAndWithoutApplyToAll)
{
    struct Row {
        const char* label;
        ZQScriptedNameClash::Answer answer;
        bool destinationNewer;
        const char* report;
        std::size_t questions;
        std::vector<std::string> destination;
        const char* xText;
    };
    const Row rows[] = {
        {"newer only, older destination", ZQScriptedNameClash::Choice(0, 1), false,
         "\r\nx.txt...新しいため上書き\r\ny.txt...新しいため上書き", 1, {"x.txt", "y.txt"}, "new x"},
        {"newer only, newer destination", ZQScriptedNameClash::Choice(0, 1), true,
         "\r\nx.txt...同じ日時または古いため処理せず\r\ny.txt...同じ日時または古いため処理せず", 1, {"x.txt", "y.txt"},
         "old x"},
        {"overwrite", ZQScriptedNameClash::Choice(1, 1), false, "\r\nx.txt...無条件に上書き\r\ny.txt...無条件に上書き", 1,
         {"x.txt", "y.txt"}, "new x"},
        {"automatic rename", ZQScriptedNameClash::Choice(2, 1), false,
         "\r\nx.txt...自動リネーム → x(2).txt\r\ny.txt...自動リネーム → y(2).txt", 1,
         {"x(2).txt", "x.txt", "y(2).txt", "y.txt"}, "old x"},
        {"skip", ZQScriptedNameClash::Choice(3, 1), false, "\r\nx.txt...スキップ\r\ny.txt...スキップ", 1,
         {"x.txt", "y.txt"}, "old x"},
        {"overwrite, asked each time", ZQScriptedNameClash::Choice(1), false, "\r\nx.txt...無条件に上書き\r\ny.txt...無条件に上書き", 2,
         {"x.txt", "y.txt"}, "new x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove_all(m_tmp.Host("dst"));
        m_tmp.Add("src/x.txt", "new x");
        m_tmp.Add("src/y.txt", "new y");
        m_tmp.Add("dst/x.txt", "old x");
        m_tmp.Add("dst/y.txt", "old y");
        for (const char* name : {"x.txt", "y.txt"})
            MakeOlder(m_tmp.Host(std::string(row.destinationNewer ? "src/" : "dst/") + name));
        ZQScriptedNameClash questions;
        questions.QueueFile(row.answer);
        questions.QueueFile(row.answer);

        EXPECT_EQ(Copy("T:\\src", {"x.txt", "y.txt"}, "T:\\dst"), 4);

        const std::string report = Report();
        EXPECT_EQ(report.substr(report.find("\r\n\r\n") + 2), row.report);
        EXPECT_EQ(questions.FileQuestions().size(), row.questions);
        EXPECT_EQ(Names(m_tmp.Host("dst")), row.destination);
        EXPECT_EQ(m_tmp.Read("dst/x.txt"), row.xText);
    }
}

// Names at the file system's limit: an overwrite works, and an automatic
// name that cannot grow says why at once rather than trying every number.
TEST_F(ZQCopyEngineTest, LongNamesAreOverwrittenAndAnAutomaticNameThatCannotGrowSaysWhy)
{
    const std::string name = std::string(249, 'L') + ".txt";  // 253 bytes: "(2)" does not fit
    m_tmp.Add("src/" + name, "new");
    m_tmp.Add("dst/" + name, "old");
    m_tmp.Add("src/a.txt", "new a");
    m_tmp.Add("dst/a.txt", "old a");
    m_questions.QueueFile(ZQScriptedNameClash::Choice(1));
    EXPECT_EQ(Copy("T:\\src", {name}, "T:\\dst"), 4);
    EXPECT_EQ(m_tmp.Read("dst/" + name), "new");

    m_tmp.Add("dst/" + name, "old");
    m_questions.QueueFile(ZQScriptedNameClash::Choice(2, 1));
    EXPECT_EQ(Copy("T:\\src", {name}, "T:\\dst"), 7);
    EXPECT_NE(Report().find(name + "...これ以上自動で名前を付けられません(ファイル名または拡張子が長すぎます。)"),
              std::string::npos)
        << Report();
    EXPECT_EQ(Names(m_tmp.Host("dst")), (std::vector<std::string>{name, "a.txt"}));
    EXPECT_EQ(m_tmp.Read("dst/" + name), "old");

    // A cancel stops the search for a name.
    m_questions.QueueFile(ZQScriptedNameClash::Choice(2, 1, [this] { m_slot->RequestCancel(); }));
    EXPECT_EQ(Copy("T:\\src", {"a.txt"}, "T:\\dst"), 5);
    EXPECT_NE(Report().find("a.txt...キャンセル"), std::string::npos) << Report();
    EXPECT_EQ(Names(m_tmp.Host("dst")), (std::vector<std::string>{name, "a.txt"}));
}

TEST_F(ZQCopyEngineTest, ARenameTypedByTheUserAndTheUsersCancel)
{
    m_tmp.Add("src/x.txt", "new x");
    m_tmp.Add("src/y.txt", "new y");
    m_tmp.Add("dst/x.txt", "old x");
    m_tmp.Add("dst/y.txt", "old y");
    m_questions.QueueFile(ZQScriptedNameClash::Choice(2));
    m_questions.QueueName(ZQScriptedNameClash::Typed("typed.txt"));
    m_questions.QueueFile(ZQScriptedNameClash::Cancelled());

    EXPECT_EQ(Copy("T:\\src", {"x.txt", "y.txt"}, "T:\\dst"), 5);

    EXPECT_NE(Report().find("\r\nx.txt...リネーム → typed.txt\r\ny.txt..."), std::string::npos) << Report();
    EXPECT_EQ(m_tmp.Read("dst/typed.txt"), "new x");
    EXPECT_EQ(m_tmp.Read("dst/y.txt"), "old y");
    ASSERT_EQ(m_questions.NameQuestions().size(), 1u);
    EXPECT_EQ(m_questions.NameQuestions()[0].caption, "同名のファイルが存在します/コピー");
    EXPECT_EQ(m_questions.NameQuestions()[0].currentName, "x.txt");
    EXPECT_EQ(m_questions.NameQuestions()[0].newName, "x(2).txt") << "the first free name is proposed";
}

TEST_F(ZQCopyEngineTest, DirectoryClashChoices)
{
    struct Row {
        int choice;
        const char* report;
        std::vector<std::string> destination;
        std::vector<std::string> inside;
    };
    const Row rows[] = {
        {0, "単純な追加コピー", {"d"}, {"new.txt", "old.txt"}},
        {1, "コピー先を削除してからコピー", {"d"}, {"new.txt"}},
        {2, "自動リネーム → d(2)", {"d", "d(2)"}, {"old.txt"}},
        {3, "スキップ", {"d"}, {"old.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice);
        fs::remove_all(m_tmp.Host("dst"));
        m_tmp.Add("src/d/new.txt", "n");
        m_tmp.Add("dst/d/old.txt", "o");
        ZQScriptedNameClash questions;
        questions.QueueDir(ZQScriptedNameClash::Choice(row.choice, 1));

        EXPECT_EQ(Copy("T:\\src", {"d"}, "T:\\dst"), 4);

        EXPECT_NE(Report().find("\r\nd..." + std::string(row.report)), std::string::npos) << Report();
        EXPECT_EQ(Names(m_tmp.Host("dst")), row.destination);
        EXPECT_EQ(Names(m_tmp.Host("dst/d")), row.inside);
    }
}

// "Delete the destination folder first" where that folder is a link to a
// folder holding files, marked at the top or met one level down inside a
// copied folder: the link goes as a link, what it led to keeps every file,
// and the folder copied or moved takes the link's place.
TEST_F(ZQCopyEngineTest, ReplacingAFolderThatIsALinkRemovesOnlyTheLink)
{
    for (const Command command : kCommands) {
        for (const bool below : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(command)) + (below ? ", one level down" : ", at the top"));
            for (const char* folder : {"src", "dst", "important"})
                fs::remove_all(m_tmp.Host(folder));
            m_tmp.Add("important/imp.txt", "imp");
            m_tmp.Add("important/deep/d.txt", "deep");
            const std::string y = below ? "P/Y" : "Y";
            m_tmp.Add("src/" + y + "/y.txt", "new");
            m_tmp.Add(below ? "dst/P/" : "dst/");
            fs::create_directory_symlink(m_tmp.Host("important"), m_tmp.Host("dst/" + y));
            ZQScriptedNameClash questions;
            if (below)
                questions.QueueDir(ZQScriptedNameClash::Choice(0));
            questions.QueueDir(ZQScriptedNameClash::Choice(1));

            EXPECT_EQ(Run(command, below ? "P" : "Y"), 4) << Report();

            EXPECT_EQ(m_tmp.Names("important"), (std::vector<std::string>{"deep", "imp.txt"}));
            EXPECT_EQ(m_tmp.Read("important/imp.txt"), "imp");
            EXPECT_EQ(m_tmp.Read("important/deep/d.txt"), "deep");
            EXPECT_FALSE(fs::is_symlink(m_tmp.Host("dst/" + y)));
            EXPECT_EQ(m_tmp.Names("dst/" + y), std::vector<std::string>{"y.txt"});
            const bool moved = command == Command::kMove || command == Command::kPasteMove;
            EXPECT_EQ(m_tmp.Exists("src/" + y), !moved);
            EXPECT_EQ(questions.DirQuestions().size(), below ? 2u : 1u);
        }
    }
}

// Mounts a volume: run by the part of the suite that runs as root.
class ZQCopyEngineMountTest : public ZQCopyEngineTest {};

// "Delete the destination folder first" where another volume (a tmpfs of
// its own, or a bind mount of a folder elsewhere) is mounted on that
// folder: the volume keeps every file and gets nothing written into it,
// the source stays, and the line says why, as a deletion says it.
TEST_F(ZQCopyEngineMountTest, ReplacingAFolderWhereAVolumeIsMountedLeavesTheVolumeAlone)
{
    for (const auto kind : {ZQScopedMount::Kind::kTmpfs, ZQScopedMount::Kind::kBind}) {
        const bool bind = kind == ZQScopedMount::Kind::kBind;
        for (const Command command : kCommands) {
            SCOPED_TRACE(std::string(NameOf(command)) + (bind ? ", bind mount" : ", tmpfs"));
            for (const char* folder : {"src", "dst", "outside"})
                fs::remove_all(m_tmp.Host(folder));
            m_tmp.Add("outside/keep.txt", "kept");
            m_tmp.Add("src/Y/y.txt", "new");
            m_tmp.Add("dst/Y/");
            const ZQScopedMount volume(kind, m_tmp.Host("dst/Y"), bind ? m_tmp.Host("outside") : "");
            if (!volume.Mounted())
                GTEST_SKIP() << volume.Error();
            if (!bind)
                m_tmp.Add("dst/Y/keep.txt", "kept");
            ZQScriptedNameClash questions;
            questions.QueueDir(ZQScriptedNameClash::Choice(1));

            EXPECT_EQ(Run(command, "Y"), 7) << Report();

            EXPECT_EQ(m_tmp.Names("dst/Y"), std::vector<std::string>{"keep.txt"});
            EXPECT_EQ(m_tmp.Read("dst/Y/keep.txt"), "kept");
            EXPECT_EQ(m_tmp.Read("src/Y/y.txt"), "new");
            EXPECT_NE(Report().find("\r\nマウントポイントのため削除しません:T:\\dst\\Y\r\n"), std::string::npos)
                << Report();
        }
    }
}

// "Delete the destination folder first" where what stands there leads
// back into the source's own tree: a link to the folder the source is in,
// to the source itself or into it, or a bind mount of the source's folder.
// A link is removed as a link all the same and the source takes its place;
// a mount point is left alone. Nothing is written through either into the
// source's tree. (A paste refuses a link to or into the source before it
// asks, as it refuses a folder pasted into itself.)
TEST_F(ZQCopyEngineMountTest, ReplacingALinkOrMountThatLeadsIntoTheSourceWritesNothingThere)
{
    struct Row {
        const char* what;
        /// Below T:\, what dst\Y leads to.
        const char* target;
        bool mount;
        bool pasteRefuses;
    };
    const Row rows[] = {
        {"a link to the source's folder", "src", false, false},
        {"a link to the source", "src/Y", false, true},
        {"a link into the source", "src/Y/sub", false, true},
        {"a bind mount of the source's folder", "src", true, false},
    };
    for (const Row& row : rows) {
        for (const Command command : kCommands) {
            SCOPED_TRACE(std::string(NameOf(command)) + ", " + row.what);
            for (const char* folder : {"src", "dst"})
                fs::remove_all(m_tmp.Host(folder));
            m_tmp.Add("src/Y/y.txt", "new");
            m_tmp.Add("src/Y/sub/s.txt", "sub");
            m_tmp.Add("src/other.txt", "other");
            m_tmp.Add(row.mount ? "dst/Y/" : "dst/");
            std::unique_ptr<ZQScopedMount> mount;
            if (row.mount) {
                mount = std::make_unique<ZQScopedMount>(ZQScopedMount::Kind::kBind, m_tmp.Host("dst/Y"),
                                                        m_tmp.Host(row.target));
                if (!mount->Mounted())
                    GTEST_SKIP() << mount->Error();
            } else {
                fs::create_directory_symlink(m_tmp.Host(row.target), m_tmp.Host("dst/Y"));
            }
            ZQScriptedNameClash questions;
            questions.QueueDir(ZQScriptedNameClash::Choice(1));

            const int result = Run(command, "Y");

            const bool paste = command == Command::kPasteCopy || command == Command::kPasteMove;
            const bool moved = command == Command::kMove || command == Command::kPasteMove;
            if (row.mount || (paste && row.pasteRefuses)) {
                EXPECT_EQ(result, 7) << Report();
                EXPECT_EQ(m_tmp.Names("src"), (std::vector<std::string>{"Y", "other.txt"}));
                EXPECT_EQ(m_tmp.Names("src/Y"), (std::vector<std::string>{"sub", "y.txt"}));
                EXPECT_EQ(m_tmp.Names("src/Y/sub"), std::vector<std::string>{"s.txt"});
                if (row.mount) {
                    EXPECT_NE(Report().find("マウントポイントのため削除しません:T:\\dst\\Y\r\n"), std::string::npos)
                        << Report();
                }
                continue;
            }
            EXPECT_EQ(result, 4) << Report();
            EXPECT_FALSE(fs::is_symlink(m_tmp.Host("dst/Y")));
            EXPECT_EQ(m_tmp.Names("dst/Y"), (std::vector<std::string>{"sub", "y.txt"}));
            EXPECT_EQ(m_tmp.Read("dst/Y/sub/s.txt"), "sub");
            const std::vector<std::string> left =
                moved ? std::vector<std::string>{"other.txt"} : std::vector<std::string>{"Y", "other.txt"};
            EXPECT_EQ(m_tmp.Names("src"), left);
            if (!moved) {
                EXPECT_EQ(m_tmp.Names("src/Y"), (std::vector<std::string>{"sub", "y.txt"}));
                EXPECT_EQ(m_tmp.Names("src/Y/sub"), std::vector<std::string>{"s.txt"});
            }
        }
    }
}

// Both panes on one folder, M: a file and a folder moved onto themselves
// stay as they are, without a question, and the command says so and does
// not end as done.
TEST_F(ZQCopyEngineTest, AMoveOntoItselfTouchesNothingAndIsNotDone)
{
    m_tmp.Add("dst/d/inner.txt", "inner");
    m_tmp.Add("dst/e.txt", "e");
    const plat::FileIdentity file = Identity("T:\\dst\\e.txt");

    const int result = Move("T:\\dst", {"d", "e.txt"}, "T:\\dst");
    m_slot->SetState(result);

    EXPECT_EQ(result, 7);
    EXPECT_EQ(Report(), "移動\r\nT:\\dstの選択ファイル → T:\\dst\r\n"
                        "\r\nd...移動元・先が同じ場所です"
                        "\r\ne.txt...移動元・先が同じ場所です"
                        "\r\n2 個の項目を処理できませんでした\r\n異常終了しました");
    EXPECT_TRUE(m_questions.FileQuestions().empty());
    EXPECT_TRUE(m_questions.DirQuestions().empty());
    EXPECT_EQ(Identity("T:\\dst\\e.txt"), file);
    EXPECT_EQ(m_tmp.Read("dst/d/inner.txt"), "inner");
    EXPECT_EQ(m_tmp.Names("dst"), (std::vector<std::string>{"d", "e.txt"}));
}

// A folder moved into a folder of its name ("merge") where a file inside
// already is the very file being moved: another name (a hard link) of it,
// or the file itself when the folder there is a link to the source. The
// file stays where it is under both names, its line says so and counts,
// and the source folder, which still holds it, is not said to be moved.
TEST_F(ZQCopyEngineTest, AMoveMergingOntoTheSameFileIsNotDone)
{
    struct Row {
        const char* what;
        Command command;
        bool link;
    };
    const Row rows[] = {
        {"a hard link", Command::kMove, false},
        {"a hard link", Command::kPasteMove, false},
        {"a link to the source", Command::kMove, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.command)) + ", " + row.what);
        for (const char* folder : {"src", "dst"})
            fs::remove_all(m_tmp.Host(folder));
        m_tmp.Add("src/D/a.txt", "alpha");
        m_tmp.Add("dst/");
        if (row.link) {
            fs::create_directory_symlink(m_tmp.Host("src/D"), m_tmp.Host("dst/D"));
        } else {
            m_tmp.Add("dst/D/");
            fs::create_hard_link(m_tmp.Host("src/D/a.txt"), m_tmp.Host("dst/D/a.txt"));
        }
        ZQScriptedNameClash questions;
        questions.QueueDir(ZQScriptedNameClash::Choice(0));

        const int result = Run(row.command, "D");

        EXPECT_EQ(result, 7) << Report();
        EXPECT_NE(Report().find("\r\n移動元・先が同じ場所です:T:\\src\\D\\a.txt"), std::string::npos) << Report();
        EXPECT_EQ(m_tmp.Read("src/D/a.txt"), "alpha");
        EXPECT_EQ(m_tmp.Read("dst/D/a.txt"), "alpha");
        EXPECT_EQ(m_tmp.Names("src/D"), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(ZQCopyEngineTest, AMoveOnOneVolumeIsOneRenameAndAcrossVolumesACopyAndDelete)
{
    struct Row {
        const char* destination;
        const char* hostDestination;
        bool sameEntries;
    };
    const Row rows[] = {
        {"T:\\dst", "dst", true},
        {"U:\\dst", "dst", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destination);
        m_tmp.Add("src/f.txt", "file");
        m_tmp.Add("src/d/inner/g.txt", "deep");
        m_tmp.Add("dst/");
        m_shm.Add("dst/");
        const plat::FileIdentity file = Identity("T:\\src\\f.txt");
        const plat::FileIdentity dir = Identity("T:\\src\\d");

        EXPECT_EQ(Move("T:\\src", {"d", "f.txt"}, row.destination), 4);

        const std::string to = row.destination;
        EXPECT_EQ(Identity(to + "\\f.txt") == file, row.sameEntries);
        EXPECT_EQ(Identity(to + "\\d") == dir, row.sameEntries);
        EXPECT_FALSE(m_tmp.Exists("src/f.txt"));
        EXPECT_FALSE(m_tmp.Exists("src/d"));
        EXPECT_EQ(Report(), "移動\r\nT:\\srcの選択ファイル → " + to + "\r\n\r\nd...同名ディレクトリなし\r\nf.txt...移動");
        fs::remove_all(m_tmp.Host("dst"));
        fs::remove_all(m_shm.Host("dst"));
        ASSERT_EQ(m_questions.DirQuestions().size() + m_questions.FileQuestions().size(), 0u);
    }
    m_shm.Add("src/f.txt", "back");
    m_tmp.Add("dst/");
    EXPECT_EQ(Move("U:\\src", {"f.txt"}, "T:\\dst"), 4);
    EXPECT_EQ(m_tmp.Read("dst/f.txt"), "back");
}

TEST_F(ZQCopyEngineTest, AMovedTreeKeepsWhatItSkippedAndMergesAcrossVolumes)
{
    m_tmp.Add("src/d/keep.txt", "source keep");
    m_tmp.Add("src/d/go.txt", "go");
    m_shm.Add("dst/d/keep.txt", "destination keep");
    m_questions.QueueDir(ZQScriptedNameClash::Choice(0));
    m_questions.QueueFile(ZQScriptedNameClash::Choice(3));

    EXPECT_EQ(Move("T:\\src", {"d"}, "U:\\dst"), 4);

    EXPECT_EQ(m_shm.Read("dst/d/go.txt"), "go");
    EXPECT_EQ(m_shm.Read("dst/d/keep.txt"), "destination keep");
    EXPECT_EQ(Names(m_tmp.Host("src/d")), std::vector<std::string>{"keep.txt"});
    ASSERT_EQ(m_questions.FileQuestions().size(), 1u);
    EXPECT_EQ(m_questions.FileQuestions()[0].moveWording, 1);
}

TEST_F(ZQCopyEngineTest, TheTildeExchangeNeverReplacesAnExistingFile)
{
    m_tmp.Add("src/n.txt", "moved");
    m_tmp.Add("dst/n.txt", "replaced");
    m_tmp.Add("dst/n.txt~", "precious");
    m_questions.QueueFile(ZQScriptedNameClash::Choice(1));

    EXPECT_EQ(Move("T:\\src", {"n.txt"}, "T:\\dst"), 4);

    EXPECT_EQ(m_tmp.Read("dst/n.txt"), "moved");
    EXPECT_EQ(m_tmp.Read("dst/n.txt~"), "precious");
    EXPECT_EQ(Names(m_tmp.Host("dst")), (std::vector<std::string>{"n.txt", "n.txt~"}));
    EXPECT_FALSE(m_tmp.Exists("src/n.txt"));
    EXPECT_TRUE(m_ui.Boxes().empty());
}

// The item's line says what happened once it happened, and a command in
// which an item failed never ends as done.
TEST_F(ZQCopyEngineTest, AFailedCopyAsksAbortRetryOrIgnore)
{
    const std::string failed = "コピー失敗(" + plat::FormatMessage(plat::ERROR_ACCESS_DENIED) + ")";
    struct Row {
        const char* label;
        int answer;
        int failures;
        int result;
        bool copied;
        std::string closing;
    };
    const Row rows[] = {
        {"retry after one failure", IDRETRY, 1, 4, true, "コピー\r\n正常終了しました"},
        {"ignore", IDIGNORE, -1, 7, false, failed + "\r\n1 個の項目を処理できませんでした\r\n異常終了しました"},
        {"abort", IDABORT, -1, 7, false, failed + "\r\n1 個の項目を処理できませんでした\r\n異常終了しました"},
        {"a box that could not show counts as ignore", 0, -1, 7, false,
         failed + "\r\n1 個の項目を処理できませんでした\r\n異常終了しました"},
    };
    m_tmp.Add("src/a.txt", "alpha");
    m_tmp.Add("dst/");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove(m_tmp.Host("dst/a.txt"));
        ZQScriptedUiService ui;
        ui.QueueAnswer(row.answer);
        plat::InjectFault("CopyFile", plat::ERROR_ACCESS_DENIED, "a.txt", row.failures);

        const int result = Copy("T:\\src", {"a.txt"}, "T:\\dst");
        m_slot->SetState(result);

        plat::ClearFaults();
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(m_tmp.Exists("dst/a.txt"), row.copied);
        EXPECT_EQ(Report().substr(Report().find("\r\na.txt...") + 10), row.closing);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].caption, "ファイルコピー");
        EXPECT_EQ(ui.Boxes()[0].text, plat::FormatMessage(plat::ERROR_ACCESS_DENIED) + "\nエラーコード：5");
        EXPECT_EQ(ui.Boxes()[0].type, MB_ICONWARNING | MB_ABORTRETRYIGNORE);
    }
}

// Inside means inside as the kernel resolves it: through another drive
// letter for the folder, and through a link to it.
TEST_F(ZQCopyEngineTest, AFolderIsNeverCopiedOrMovedIntoItsOwnSubtree)
{
    m_tmp.Add("src/d/sub/");
    m_tmp.Add("src/D/");
    fs::create_directory_symlink(m_tmp.Host("src/d"), m_tmp.Host("src/alias"));
    ZQScopedDrives alias({{'T', m_tmp.Root()}, {'U', m_shm.Root()}, {'V', m_tmp.Host("src/d")}});
    struct Row {
        bool move;
        const char* destination;
        const char* report;
    };
    const Row rows[] = {
        {false, "T:\\src\\d\\sub", "\r\nd...コピー先がコピー元の中にあるためコピーできません"},
        {false, "T:\\src\\d", "\r\nd...コピー先がコピー元の中にあるためコピーできません"},
        {false, "V:\\sub", "\r\nd...コピー先がコピー元の中にあるためコピーできません"},
        {false, "T:\\src\\alias\\sub", "\r\nd...コピー先がコピー元の中にあるためコピーできません"},
        {true, "T:\\src\\alias", "\r\nd...移動先が移動元の中にあるため移動できません"},
        {true, "T:\\src\\d\\sub", "\r\nd...移動先が移動元の中にあるため移動できません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destination);
        const int result = row.move ? Move("T:\\src", {"d"}, row.destination) : Copy("T:\\src", {"d"}, row.destination);
        EXPECT_EQ(result, 7);
        const std::string report = Report();
        EXPECT_EQ(report.substr(report.find("\r\n\r\n") + 2),
                  row.report + std::string("\r\n1 個の項目を処理できませんでした"));
        // The thread-information bar shows the reason beside "異常終了".
        EXPECT_EQ(m_slot->GetCurrentItem(), row.report + std::string("\r\nd...").size());
        EXPECT_EQ(Names(m_tmp.Host("src/d")), std::vector<std::string>{"sub"});
        EXPECT_TRUE(Names(m_tmp.Host("src/d/sub")).empty());
    }
    EXPECT_FALSE(m_tmp.Exists("src/d/d"));
    // Another folder whose name differs only in case is not inside.
    EXPECT_EQ(Copy("T:\\src", {"d"}, "T:\\src\\D"), 4);
    EXPECT_TRUE(m_tmp.Exists("src/D/d/sub"));
}

TEST_F(ZQCopyEngineTest, ACancelDuringADeepCopyEndsTheCommand)
{
    const std::vector<std::string> files = {"a.txt", "b.txt", "c.txt", "d.txt"};
    for (const std::string& name : files) {
        m_tmp.Add("src/top/l1/l2/l3/" + name, "new");
        m_tmp.Add("dst/top/l1/l2/l3/" + name, "old");
    }
    m_questions.QueueDir(ZQScriptedNameClash::Choice(0, 1));
    m_questions.QueueFile(ZQScriptedNameClash::Choice(1, 0, [this] { m_slot->RequestCancel(); }));

    const int result = Copy("T:\\src", {"top"}, "T:\\dst");
    m_slot->SetState(result);

    EXPECT_EQ(result, 5);
    // Cancelled while the question was up: not even the file it allowed is written.
    for (const std::string& name : files)
        EXPECT_EQ(m_tmp.Read("dst/top/l1/l2/l3/" + name), "old") << name;
    EXPECT_EQ(m_questions.FileQuestions().size(), 1u);
    const std::string report = Report();
    EXPECT_EQ(report.substr(report.size() - std::string("\r\nキャンセルされました").size()), "\r\nキャンセルされました");
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQCopyEngineTest, ALinkToAFolderInsideACopiedTreeIsNotFollowed)
{
    m_tmp.Add("outside/secret.txt", "s");
    m_tmp.Add("src/d/file.txt", "f");
    fs::create_directory_symlink(m_tmp.Host("outside"), m_tmp.Host("src/d/link"));

    // The link is not copied, so the copy is not complete.
    EXPECT_EQ(Copy("T:\\src", {"d"}, "U:\\"), 7);

    EXPECT_EQ(Names(m_shm.Host("d")), std::vector<std::string>{"file.txt"});
    EXPECT_NE(Report().find("\r\nジャンクションまたはシンボリックリンク:T:\\src\\d\\link"), std::string::npos) << Report();

    // A move takes the link itself along.
    m_shm.Add("moved/");
    EXPECT_EQ(Move("T:\\src", {"d"}, "U:\\moved"), 4);
    EXPECT_TRUE(fs::is_symlink(m_shm.Host("moved/d/link")));
    EXPECT_EQ(m_tmp.Read("outside/secret.txt"), "s");
}

// A pipe, a socket, a device or a link to nothing is no file to copy: it
// is passed over, never opened, with a line of its own that says what it
// is, and no question. Marked or inside a copied or moved folder alike.
TEST_F(ZQCopyEngineTest, SpecialFilesArePassedOverWithALineThatSaysWhatTheyAre)
{
    m_tmp.Add("src/looper/a.txt", "a");
    ASSERT_EQ(::mkfifo(m_tmp.Host("src/looper/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(MakeSocketFile(m_tmp.Host("src/looper/socket")));
    fs::create_symlink(m_tmp.Host("src/gone"), m_tmp.Host("src/looper/dangling"));
    const bool device = ::mknod(m_tmp.Host("src/looper/null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    std::set<std::string> passedOver = {
        "名前付きパイプのためスキップ:T:\\src\\looper\\pipe",
        "ソケットのためスキップ:T:\\src\\looper\\socket",
        "リンク先が存在しないためスキップ:T:\\src\\looper\\dangling",
    };
    if (device)
        passedOver.insert("デバイスファイルのためスキップ:T:\\src\\looper\\null");
    const std::string failures = "\r\n" + std::to_string(passedOver.size()) + " 個の項目を処理できませんでした";

    EXPECT_EQ(Copy("T:\\src", {"looper"}, "U:\\"), 7);
    EXPECT_TRUE(m_ui.Boxes().empty());
    EXPECT_EQ(Names(m_shm.Host("looper")), std::vector<std::string>{"a.txt"});
    // The folder's own line ends, and every entry passed over has a line of its own.
    std::string report = Report();
    const std::string folderLine = "\r\n\r\nlooper...同名ディレクトリなし\r\n";
    ASSERT_NE(report.find(folderLine), std::string::npos) << report;
    report = report.substr(report.find(folderLine) + folderLine.size());
    ASSERT_EQ(report.substr(report.size() - failures.size()), failures) << report;
    report.resize(report.size() - failures.size());
    EXPECT_EQ(Lines(report), passedOver) << report;

    // Marked one by one, each line says the same of its item.
    EXPECT_EQ(Copy("T:\\src\\looper", {"dangling", "pipe"}, "U:\\"), 7);
    EXPECT_EQ(Report().substr(Report().find("\r\n\r\n")),
              "\r\n\r\ndangling...リンク先が存在しないためスキップ\r\npipe...名前付きパイプのためスキップ"
              "\r\n2 個の項目を処理できませんでした");

    // A move to another volume takes the link along as a link and leaves
    // the others where they are.
    fs::remove_all(m_shm.Host("looper"));
    EXPECT_EQ(Move("T:\\src", {"looper"}, "U:\\"), 7);
    EXPECT_TRUE(m_ui.Boxes().empty());
    EXPECT_TRUE(fs::is_symlink(m_shm.Host("looper/dangling")));
    EXPECT_EQ(m_shm.Read("looper/a.txt"), "a");
    passedOver.erase("リンク先が存在しないためスキップ:T:\\src\\looper\\dangling");
    report = Report();
    report = report.substr(report.find(folderLine) + folderLine.size());
    EXPECT_EQ(Lines(report.substr(0, report.rfind("\r\n"))), passedOver) << report;
    EXPECT_TRUE(fs::is_fifo(m_tmp.Host("src/looper/pipe")));
    EXPECT_FALSE(m_tmp.Exists("src/looper/a.txt"));
}

// A copied or moved folder has its source's permission bits, however
// strict and whatever the umask, with its sticky bit (a shared folder
// that not everyone may empty) and its set-group-ID bit, and its
// modification time; so have the folders inside it. A set-user-ID bit
// means nothing on a folder and goes. Copies on one volume and across,
// moves across both ways (a move on one volume is a rename and keeps them
// by itself).
TEST_F(ZQCopyEngineTest, CopiedAndMovedFoldersKeepTheirModesAndTimes)
{
    struct Folder {
        const char* path;
        mode_t mode;
        std::time_t written;
        mode_t kept;
    };
    const Folder folders[] = {
        {"top", 0750, 1400000000, 0750},
        {"top/private", 0700, 1410000000, 0700},
        {"top/private/deeper", 0750, 1420000000, 0750},
        {"top/open", 0755, 1430000000, 0755},
        {"top/shared", 01777, 1440000000, 01777},
        {"top/team", 06775, 1450000000, 02775},
    };
    struct Row {
        const char* what;
        bool move;
        bool fromShm;
        const char* destination;
        mode_t umask;
    };
    const Row rows[] = {
        {"copy across volumes", false, false, "U:\\dst", 022},
        {"copy on one volume", false, false, "T:\\dst", 077},
        {"move from the disk to tmpfs", true, false, "U:\\dst", 022},
        {"move from tmpfs to the disk", true, true, "T:\\dst", 002},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQTempTree& from = row.fromShm ? m_shm : m_tmp;
        ZQTempTree& to = row.destination[0] == 'U' ? m_shm : m_tmp;
        from.Add("src/top/private/deeper/f.txt", "f");
        from.Add("src/top/open/g.txt", "g");
        from.Add("src/top/shared/");
        from.Add("src/top/team/");
        to.Add("dst/");
        // Deepest first, so that setting a folder's time does not move its parent's.
        for (auto folder = std::rbegin(folders); folder != std::rend(folders); ++folder) {
            const std::string host = from.Host(std::string("src/") + folder->path);
            ASSERT_EQ(::chmod(host.c_str(), folder->mode), 0);
            const struct timespec times[2] = {{folder->written, 0}, {folder->written, 250}};
            ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
        }
        const mode_t previous = ::umask(row.umask);
        const std::string source = row.fromShm ? "U:\\src" : "T:\\src";
        const int result = row.move ? Move(source, {"top"}, row.destination) : Copy(source, {"top"}, row.destination);
        ::umask(previous);
        EXPECT_EQ(result, 4) << Report();

        EXPECT_EQ(to.Read("dst/top/private/deeper/f.txt"), "f");
        EXPECT_EQ(from.Exists("src/top"), !row.move);
        for (const Folder& folder : folders) {
            SCOPED_TRACE(folder.path);
            struct stat st {};
            ASSERT_EQ(::stat(to.Host(std::string("dst/") + folder.path).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, folder.kept) << std::oct << (st.st_mode & 07777);
            EXPECT_EQ(st.st_mtim.tv_sec, folder.written);
            EXPECT_EQ(st.st_mtim.tv_nsec, 250);
        }
        fs::remove_all(from.Host("src"));
        fs::remove_all(to.Host("dst"));
    }
}

// Folders made in a folder whose new entries take its group (set-group-ID)
// take it too, as every folder made there does, and keep their source's
// bits besides; so do the folders below them.
TEST_F(ZQCopyEngineTest, FoldersCopiedIntoAGroupSharedFolderStayShared)
{
    struct Row {
        const char* what;
        bool move;
        const char* destination;
    };
    const Row rows[] = {
        {"copy on one volume", false, "T:\\shared"},
        {"copy across volumes", false, "U:\\shared"},
        {"move across volumes", true, "U:\\shared"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQTempTree& to = row.destination[0] == 'U' ? m_shm : m_tmp;
        m_tmp.Add("src/top/inner/f.txt", "f");
        ASSERT_EQ(::chmod(m_tmp.Host("src/top/inner").c_str(), 0700), 0);
        ASSERT_EQ(::chmod(m_tmp.Host("src/top").c_str(), 0750), 0);
        to.Add("shared/");
        ASSERT_EQ(::chmod(to.Host("shared").c_str(), 02770), 0);

        const int result = row.move ? Move("T:\\src", {"top"}, row.destination)
                                    : Copy("T:\\src", {"top"}, row.destination);

        EXPECT_EQ(result, 4) << Report();
        EXPECT_EQ(to.Read("shared/top/inner/f.txt"), "f");
        for (const auto& [folder, mode] : {std::pair{"shared/top", 0750}, std::pair{"shared/top/inner", 0700}}) {
            struct stat st {};
            ASSERT_EQ(::stat(to.Host(folder).c_str(), &st), 0) << folder;
            EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(S_ISGID | mode)) << folder << " " << std::oct
                                                                               << (st.st_mode & 07777);
        }
        fs::remove_all(m_tmp.Host("src"));
        fs::remove_all(to.Host("shared"));
    }
}

// A file whose name a folder holds at the destination can neither update
// nor replace it: the question says it is a folder, and is asked even when
// "overwrite" was answered for all, which then holds again for the files
// after it. Marked and inside a copied folder alike.
TEST_F(ZQCopyEngineTest, AFileMeetingAFolderOfItsNameIsAskedAboutAsAFolder)
{
    m_tmp.Add("src/a.txt", "new a");
    m_tmp.Add("src/b", "file b");
    m_tmp.Add("src/c.txt", "new c");
    m_tmp.Add("dst/a.txt", "old a");
    m_tmp.Add("dst/b/inside.txt", "kept");
    m_tmp.Add("dst/c.txt", "old c");
    m_questions.QueueFile(ZQScriptedNameClash::Choice(1, 1));
    m_questions.QueueFile(ZQScriptedNameClash::Choice(2, 0));
    m_questions.QueueName(ZQScriptedNameClash::Typed("b.file"));

    EXPECT_EQ(Copy("T:\\src", {"a.txt", "b", "c.txt"}, "T:\\dst"), 4) << Report();

    EXPECT_TRUE(m_ui.Boxes().empty());
    EXPECT_EQ(m_tmp.Read("dst/a.txt"), "new a");
    EXPECT_EQ(m_tmp.Read("dst/b.file"), "file b");
    EXPECT_EQ(m_tmp.Read("dst/b/inside.txt"), "kept");
    EXPECT_EQ(m_tmp.Read("dst/c.txt"), "new c");
    const auto asked = m_questions.FileQuestions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].destinationIsFolder);
    EXPECT_EQ(asked[1].destination, "T:\\dst\\b");
    EXPECT_TRUE(asked[1].destinationIsFolder);

    // Inside a copied folder: skipped when the user says so.
    m_tmp.Add("src2/d/b", "file b");
    m_tmp.Add("dst2/d/b/");
    m_questions.QueueDir(ZQScriptedNameClash::Choice(0));
    m_questions.QueueFile(ZQScriptedNameClash::Choice(3));
    EXPECT_EQ(Copy("T:\\src2", {"d"}, "T:\\dst2"), 4) << Report();
    EXPECT_TRUE(m_ui.Boxes().empty());
    ASSERT_EQ(m_questions.FileQuestions().size(), 3u);
    EXPECT_TRUE(m_questions.FileQuestions()[2].destinationIsFolder);
    EXPECT_TRUE(fs::is_directory(m_tmp.Host("dst2/d/b")));
}

// Disk full in the middle of a file: once injected, once for real on a
// small file system of its own (skipped where mounting is not allowed).
TEST_F(ZQCopyEngineMountTest, ADiskFullLeavesNoPartialFileAndIsReported)
{
    m_tmp.Add("src/big.bin", std::string(3 << 20, 'x'));
    m_tmp.Add("full/");
    const ZQScopedMount volume(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("full"), "size=1m");
    struct Row {
        const char* label;
        bool inject;
    };
    for (const Row& row : {Row{"injected", true}, Row{"real", false}}) {
        SCOPED_TRACE(row.label);
        if (!row.inject && !volume.Mounted())
            continue;
        if (row.inject)
            plat::InjectFault("CopyFile", plat::ERROR_DISK_FULL, "big.bin");
        ZQScriptedUiService ui;
        ui.QueueAnswer(IDABORT);

        const int result = Copy("T:\\src", {"big.bin"}, "T:\\full");
        m_slot->SetState(result);

        plat::ClearFaults();
        EXPECT_EQ(result, 7);
        EXPECT_TRUE(Names(m_tmp.Host("full")).empty());
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].text, plat::FormatMessage(plat::ERROR_DISK_FULL) + "\nエラーコード：112");
        EXPECT_EQ(Report().substr(Report().find("\r\n\r\n") + 2),
                  "\r\nbig.bin...コピー失敗(" + plat::FormatMessage(plat::ERROR_DISK_FULL) +
                      ")\r\n1 個の項目を処理できませんでした\r\n異常終了しました");
    }
}

TEST_F(ZQCopyEngineTest, PercentFollowsTheMarkedBytesAndIsZeroWithoutMarks)
{
    m_tmp.Add("src/a.txt", std::string(300, 'a'));
    m_tmp.Add("src/b.txt", std::string(100, 'b'));
    m_tmp.Add("dst/");

    std::vector<int> seen;
    m_ui.SetProgressHook([&] { seen.push_back(m_slot->GetProgress()); });

    EXPECT_EQ(Copy("T:\\src", {"a.txt", "b.txt"}, "T:\\dst"), 4);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 75), seen.end()) << "set before b.txt";
    EXPECT_EQ(m_slot->GetProgress(), 100);
    m_ui.SetProgressHook({});

    fs::remove_all(m_tmp.Host("dst"));
    m_tmp.Add("dst/");
    EXPECT_EQ(m_bodies.CopyMarked(Snapshot("T:\\src", {}, "a.txt"), "T:\\dst"), 4);
    EXPECT_EQ(m_slot->GetProgress(), 0);
    EXPECT_TRUE(m_tmp.Exists("dst/a.txt"));
}

TEST_F(ZQCopyEngineTest, AfterAMoveTheCursorStaysOnItsEntry)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        m_tmp.Add(std::string("src/") + name, name);
    m_tmp.Add("dst/");
    ZQFileOperator& source = Snapshot("T:\\src", {"a.txt", "b.txt", "d.txt"}, "c.txt");
    const int before = source.GetCursor();
    ASSERT_EQ(source.ItemAt(before)->GetNameText(), "c.txt");

    EXPECT_EQ(m_bodies.MoveMarked(source, "T:\\dst"), 4);

    EXPECT_EQ(source.GetCursor(), before - 2) << "two moved entries stood above it, one below";
}

TEST_F(ZQCopyEngineTest, CopyTreeWithoutQuestionsOrCommandOverwritesAndMerges)
{
    m_tmp.Add("src/a.txt", "new");
    m_tmp.Add("src/sub/b.txt", "new b");
    m_tmp.Add("dst/a.txt", "old");
    m_tmp.Add("dst/sub/c.txt", "kept");
    fs::permissions(m_tmp.Host("dst/a.txt"), fs::perms::owner_write, fs::perm_options::remove);

    EXPECT_EQ(CopyTree(nullptr, nullptr, "T:\\src", "T:\\dst", nullptr), 4);

    EXPECT_EQ(m_tmp.Read("dst/a.txt"), "new");
    EXPECT_EQ(Names(m_tmp.Host("dst/sub")), (std::vector<std::string>{"b.txt", "c.txt"}));
    // A file where the folder would go is left alone.
    m_tmp.Add("file-not-folder", "f");
    m_tmp.Add("src2/sub/x.txt");
    EXPECT_EQ(CopyTree(nullptr, nullptr, "T:\\src2\\sub", "T:\\file-not-folder", nullptr), 7);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(m_tmp.Read("file-not-folder"), "f");
    // Into itself: the copy being made is passed over.
    EXPECT_EQ(CopyTree(nullptr, nullptr, "T:\\src", "T:\\src\\sub\\copy", nullptr), 4);
    EXPECT_EQ(Names(m_tmp.Host("src/sub/copy")), (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_EQ(Names(m_tmp.Host("src/sub/copy/sub")), std::vector<std::string>{"b.txt"});
}

// Without questions a file is copied or moved over a file, never over a
// folder of its name: the folder stays as it is, and the file where it was.
TEST_F(ZQCopyEngineTest, WithoutQuestionsAFolderInTheWayOfAFileIsKept)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        m_tmp.Add("src/b", "file b");
        m_tmp.Add("dst/b/inside.txt", "kept");

        const int result = move ? MoveTree(nullptr, nullptr, "T:\\src", "T:\\dst", nullptr)
                                : CopyTree(nullptr, nullptr, "T:\\src", "T:\\dst", nullptr);

        EXPECT_EQ(result, 7);
        EXPECT_EQ(Names(m_tmp.Host("dst")), std::vector<std::string>{"b"});
        EXPECT_EQ(m_tmp.Read("dst/b/inside.txt"), "kept");
        EXPECT_EQ(m_tmp.Read("src/b"), "file b");
        fs::remove_all(m_tmp.Host("src"));
        fs::remove_all(m_tmp.Host("dst"));
    }
}

// A folder with an unreadable, a vanished and a special entry: each is
// reported on a line of its own and counted (the two failures asked
// about, the pipe passed over), and the walk goes on past it.
TEST_F(ZQCopyEngineTest, EveryFailureInACopiedFolderIsReportedAndTheWalkGoesOn)
{
    for (const char* name : {"a.txt", "bad.txt", "gone.txt", "sub/deep.txt", "z.txt"})
        m_tmp.Add(std::string("src/d/") + name, name);
    ASSERT_EQ(::mkfifo(m_tmp.Host("src/d/pipe").c_str(), 0600), 0);
    plat::InjectFault("CopyFile", plat::ERROR_ACCESS_DENIED, "bad.txt");
    plat::InjectFault("CopyFile", plat::ERROR_FILE_NOT_FOUND, "gone.txt");
    for (int i = 0; i < 2; ++i)
        m_ui.QueueAnswer(IDIGNORE);

    const int result = Copy("T:\\src", {"d"}, "U:\\");
    m_slot->SetState(result);

    EXPECT_EQ(result, 7);
    EXPECT_EQ(Names(m_shm.Host("d")), (std::vector<std::string>{"a.txt", "sub", "z.txt"}));
    EXPECT_EQ(m_shm.Read("d/sub/deep.txt"), "sub/deep.txt");
    const std::string denied = "コピー失敗(" + plat::FormatMessage(plat::ERROR_ACCESS_DENIED) + "):T:\\src\\d\\";
    const std::string report = Report();
    for (const std::string& line : {denied + "bad.txt\r\n",
                                    std::string("名前付きパイプのためスキップ:T:\\src\\d\\pipe\r\n"),
                                    "コピー失敗(" + plat::FormatMessage(plat::ERROR_FILE_NOT_FOUND) +
                                        "):T:\\src\\d\\gone.txt\r\n"})
        EXPECT_NE(report.find("\r\n" + line), std::string::npos) << line << "\n" << report;
    EXPECT_NE(report.find("\r\nd...同名ディレクトリなし\r\n"), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("\r\n3 個の項目を処理できませんでした\r\n異常終了しました")) << report;
    ASSERT_EQ(m_ui.Boxes().size(), 2u);
    for (const auto& box : m_ui.Boxes())
        EXPECT_EQ(box.caption, "ファイルコピー");
}

// A move to another volume from a folder whose entries cannot be removed
// (a read-only mount) never leaves both copies and never ends as done.
TEST_F(ZQCopyEngineMountTest, AMoveThatCannotRemoveItsSourceLeavesOneCopyAndFails)
{
    m_tmp.Add("data/f.txt", "f");
    m_tmp.Add("data/d/g.txt", "g");
    m_tmp.Add("ro/");
    m_shm.Add("dst/");
    const ZQScopedMount readOnly(ZQScopedMount::Kind::kReadOnlyBind, m_tmp.Host("ro"), m_tmp.Host("data"));
    if (!readOnly.Mounted())
        GTEST_SKIP() << readOnly.Error();
    m_ui.QueueAnswer(IDIGNORE);
    m_ui.QueueAnswer(IDIGNORE);

    const int result = Move("T:\\ro", {"d", "f.txt"}, "U:\\dst");

    EXPECT_EQ(result, 7);
    EXPECT_EQ(m_tmp.Read("data/f.txt"), "f");
    EXPECT_EQ(m_tmp.Read("data/d/g.txt"), "g");
    EXPECT_FALSE(m_shm.Exists("dst/f.txt"));
    EXPECT_FALSE(m_shm.Exists("dst/d/g.txt"));
    const std::string failed = "移動失敗(" + plat::FormatMessage(plat::ERROR_WRITE_PROTECT) + ")";
    EXPECT_NE(Report().find("\r\nf.txt..." + failed), std::string::npos) << Report();
    EXPECT_NE(Report().find(failed + ":T:\\ro\\d\\g.txt\r\n"), std::string::npos) << Report();
    EXPECT_NE(Report().find("\r\n2 個の項目を処理できませんでした"), std::string::npos) << Report();
}

// Cancel stops a large file in the middle: the bar has moved within it, a
// new file is gone, an overwritten one keeps its old contents and its
// read-only attribute, and a move keeps its source.
TEST_F(ZQCopyEngineTest, ACancelStopsWithinALargeFile)
{
    struct Row {
        const char* label;
        bool move;
        bool existing;
    };
    for (const Row& row : {Row{"new file", false, false}, Row{"overwrite", false, true},
                           Row{"move to another volume", true, false}}) {
        SCOPED_TRACE(row.label);
        fs::remove_all(m_tmp.Host("dst"));
        fs::remove_all(m_shm.Host("dst"));
        m_tmp.Add("src/big.bin", std::string(24 << 20, 'n'));
        m_tmp.Add("dst/");
        m_shm.Add("dst/");
        if (row.existing) {
            m_tmp.Add("dst/big.bin", "old");
            ASSERT_TRUE(plat::SetFileAttributes("T:\\dst\\big.bin", plat::FILE_ATTRIBUTE_READONLY));
            m_questions.QueueFile(ZQScriptedNameClash::Choice(1));
        }
        int cancelledAt = -1;
        m_ui.SetProgressHook([&] {
            const int percent = m_slot->GetProgress();
            if (percent > 0 && percent < 100 && cancelledAt < 0) {
                cancelledAt = percent;
                m_slot->RequestCancel();
            }
        });

        const int result = row.move ? Move("T:\\src", {"big.bin"}, "U:\\dst") : Copy("T:\\src", {"big.bin"}, "T:\\dst");
        m_ui.SetProgressHook({});
        m_slot->SetState(result);

        EXPECT_EQ(result, 5);
        EXPECT_GT(cancelledAt, 0);
        EXPECT_EQ(fs::file_size(m_tmp.Host("src/big.bin")), std::uintmax_t{24} << 20);
        EXPECT_TRUE(Names(m_shm.Host("dst")).empty());
        if (row.existing) {
            EXPECT_EQ(m_tmp.Read("dst/big.bin"), "old");
            EXPECT_EQ(plat::GetFileAttributes("T:\\dst\\big.bin"), plat::FILE_ATTRIBUTE_READONLY);
        } else {
            EXPECT_TRUE(Names(m_tmp.Host("dst")).empty());
        }
        EXPECT_TRUE(Report().ends_with("\r\nキャンセルされました")) << Report();
        EXPECT_TRUE(m_ui.Boxes().empty());
    }
}

std::uintmax_t BytesIn(const std::string& hostFolder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(hostFolder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return bytes;
}

// A pause holds a large file in the middle: while paused, the destination
// does not grow however long the pause lasts; once resumed, the file is
// copied whole.
TEST_F(ZQCopyEngineTest, APauseHoldsTheCopyWithinALargeFile)
{
    m_tmp.Add("dst/");
    m_tmp.Add("src/big.bin", std::string(24 << 20, 'n'));
    ZQFakeClock clock;
    std::thread watcher;
    std::vector<std::uintmax_t> whilePaused;
    m_ui.SetProgressHook([&] {
        const int percent = m_slot->GetProgress();
        if (percent <= 0 || percent >= 100 || watcher.joinable())
            return;
        m_slot->SetPause(true);
        watcher = std::thread([&] {
            for (int sleeps = 1; sleeps <= 3; ++sleeps) {
                if (!clock.WaitForSleeps(sleeps)) {
                    m_slot->SetPause(false);
                    return;
                }
                whilePaused.push_back(BytesIn(m_tmp.Host("dst")));
                if (sleeps == 3)
                    m_slot->SetPause(false);
                clock.Advance(500);
            }
        });
    });

    const int result = Copy("T:\\src", {"big.bin"}, "T:\\dst");
    m_ui.SetProgressHook({});
    if (watcher.joinable())
        watcher.join();
    m_slot->SetState(result);

    EXPECT_EQ(result, 4);
    ASSERT_EQ(whilePaused.size(), 3u);
    EXPECT_EQ(whilePaused[0], whilePaused[2]);
    EXPECT_LT(whilePaused[2], std::uintmax_t{24} << 20);
    EXPECT_EQ(BytesIn(m_tmp.Host("dst")), std::uintmax_t{24} << 20);
}

// An overwrite that fails (here: the volume is full) keeps the old file
// read-only, whether the file is a target or inside a copied folder.
TEST_F(ZQCopyEngineMountTest, AFailedOverwriteKeepsTheDestinationReadOnly)
{
    m_tmp.Add("src/a.txt", std::string(3 << 20, 'n'));
    m_tmp.Add("src/d/a.txt", std::string(3 << 20, 'n'));
    m_tmp.Add("small/");
    const ZQScopedMount small(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("small"), "size=1m");
    if (!small.Mounted())
        GTEST_SKIP() << small.Error();
    m_tmp.Add("small/a.txt", "old");
    m_tmp.Add("small/d/a.txt", "old");
    for (const char* path : {"T:\\small\\a.txt", "T:\\small\\d\\a.txt"})
        ASSERT_TRUE(plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_READONLY));
    m_questions.QueueFile(ZQScriptedNameClash::Choice(1, 1));
    m_questions.QueueDir(ZQScriptedNameClash::Choice(0));
    m_ui.QueueAnswer(IDIGNORE);
    m_ui.QueueAnswer(IDABORT);

    EXPECT_EQ(Copy("T:\\src", {"a.txt", "d"}, "T:\\small"), 7);

    for (const char* path : {"T:\\small\\a.txt", "T:\\small\\d\\a.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(plat::GetFileAttributes(path), plat::FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_EQ(m_tmp.Read("small/a.txt"), "old");
    EXPECT_EQ(m_tmp.Read("small/d/a.txt"), "old");
    EXPECT_EQ(Names(m_tmp.Host("small")), (std::vector<std::string>{"a.txt", "d"})) << "no partial file";
}

// A volume mounted inside a copied folder is not copied, and says so.
TEST_F(ZQCopyEngineMountTest, ACopiedFolderDoesNotEnterAMountedVolume)
{
    m_tmp.Add("src/d/file.txt", "f");
    m_tmp.Add("src/d/mnt/");
    const ZQScopedMount volume(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("src/d/mnt"));
    if (!volume.Mounted())
        GTEST_SKIP() << volume.Error();
    m_tmp.Add("src/d/mnt/on-volume.txt", "v");

    EXPECT_EQ(Copy("T:\\src", {"d"}, "U:\\"), 7);

    EXPECT_EQ(Names(m_shm.Host("d")), std::vector<std::string>{"file.txt"});
    EXPECT_NE(Report().find("マウントポイントのため処理しません:T:\\src\\d\\mnt\r\n"), std::string::npos) << Report();
}

}  // namespace
