// A link is copied and moved as a link by every command (C, M, the
// clipboard's files pasted, a folder's walk), never as what it leads to,
// and never loses or leaks what it leads to. T: is on /tmp, U: on
// /dev/shm.

#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQOperationBodies.h"

#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ZQCopyEngineLinksTest : public ZQEngineFixture {
protected:
    /// The clipboard's files pasted into `destination` (Ctrl+C or Ctrl+X,
    /// then Ctrl+V); a folder is asked about first, and the answer is yes.
    int Paste(bool cut, const std::string& path, const std::string& destination)
    {
        m_ui.QueueAnswer(IDYES);
        return CopyMovePathList(destination,
                                cut ? ZQFileOperator::kDropEffectMove : ZQFileOperator::kDropEffectCopy, {path},
                                Snapshot(destination, {}));
    }

    static std::string LinkText(const std::string& hostPath)
    {
        std::error_code error;
        return fs::read_symlink(hostPath, error).string();
    }
};

// `echo PRECIOUS > dst/f.txt; ln -s ../dst/f.txt src/f.txt`: moved or copied
// onto the very file it leads to, the link is refused before any question
// with the words for the same place, and the file keeps its contents. Also
// through an absolute link, from another volume, and inside a folder that
// merges into its namesake.
TEST_F(ZQCopyEngineLinksTest, ALinkIsNeverPutInThePlaceOfTheFileItLeadsTo)
{
    struct Row {
        const char* label;
        /// The link, as a path below T: or U: ("U:" for the other volume).
        const char* link;
        /// Its text, with {T} standing for T:'s host folder.
        const char* text;
        std::function<int()> run;
        const char* line;
    };
    const Row rows[] = {
        {"M", "src/f.txt", "../dst/f.txt", [this] { return Move("T:\\src", {"f.txt"}, "T:\\dst"); },
         "\r\n\r\nf.txt...移動元・先が同じ場所です"},
        {"M of an absolute link", "src/f.txt", "{T}/dst/f.txt",
         [this] { return Move("T:\\src", {"f.txt"}, "T:\\dst"); }, "\r\n\r\nf.txt...移動元・先が同じ場所です"},
        {"M from another volume", "U:src/f.txt", "{T}/dst/f.txt",
         [this] { return Move("U:\\src", {"f.txt"}, "T:\\dst"); }, "\r\n\r\nf.txt...移動元・先が同じ場所です"},
        {"C", "src/f.txt", "../dst/f.txt", [this] { return Copy("T:\\src", {"f.txt"}, "T:\\dst"); },
         "\r\n\r\nf.txt...コピー元・先が同じ場所です"},
        {"Ctrl+X, Ctrl+V", "src/f.txt", "../dst/f.txt",
         [this] { return Paste(true, "T:\\src\\f.txt", "T:\\dst"); }, "T:\\src\\f.txt...移動元・先が同じ場所です"},
        {"Ctrl+C, Ctrl+V", "src/f.txt", "../dst/f.txt",
         [this] { return Paste(false, "T:\\src\\f.txt", "T:\\dst"); }, "T:\\src\\f.txt...コピー元・先が同じ場所です"},
        {"M of a folder merging", "src/dst/f.txt", "../../dst/f.txt",
         [this] { return Move("T:\\src", {"dst"}, "T:\\"); }, "\r\n移動元・先が同じ場所です:T:\\src\\dst\\f.txt"},
        {"C of a folder merging", "src/dst/f.txt", "../../dst/f.txt",
         [this] { return Copy("T:\\src", {"dst"}, "T:\\"); }, "\r\nコピー元・先が同じ場所です:T:\\src\\dst\\f.txt"},
        {"M of a folder merging from another volume", "U:src/dst/f.txt", "{T}/dst/f.txt",
         [this] { return Move("U:\\src", {"dst"}, "T:\\"); }, "\r\n移動元・先が同じ場所です:U:\\src\\dst\\f.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove_all(m_tmp.Host("src"));
        fs::remove_all(m_tmp.Host("dst"));
        fs::remove_all(m_shm.Host("src"));
        m_tmp.Add("dst/f.txt", "PRECIOUS");
        const std::string link = row.link;
        const bool other = link.starts_with("U:");
        ZQTempTree& tree = other ? m_shm : m_tmp;
        const std::string where = other ? link.substr(2) : link;
        tree.Add(fs::path(where).parent_path().string() + "/");
        std::string text = row.text;
        if (text.starts_with("{T}"))
            text = m_tmp.Root() + text.substr(3);
        fs::create_symlink(text, tree.Host(where));
        // Only the folder is asked about: merged into. Were the file asked
        // about, the answer would be to overwrite it.
        if (std::string(row.label).find("folder") != std::string::npos)
            m_questions.QueueDir(ZQScriptedNameClash::Choice(0));
        m_questions.QueueFile(ZQScriptedNameClash::Choice(1));
        const std::size_t fileQuestions = m_questions.FileQuestions().size();

        EXPECT_EQ(row.run(), 7);

        EXPECT_EQ(m_tmp.Read("dst/f.txt"), "PRECIOUS");
        EXPECT_FALSE(fs::is_symlink(m_tmp.Host("dst/f.txt")));
        EXPECT_EQ(LinkText(tree.Host(where)), text) << "the link stays where it was";
        EXPECT_NE(Report().find(row.line), std::string::npos) << Report();
        EXPECT_EQ(m_questions.FileQuestions().size(), fileQuestions);
    }
}

// `src/L` a link to `../important`, `dst/L` a folder: the clipboard's link
// pasted into `dst` (cut or copied) is refused as M refuses it, and the
// linked folder keeps everything; where the name is free, the link goes as
// a link with its own text and the folder it leads to is untouched.
TEST_F(ZQCopyEngineLinksTest, ALinkToAFolderPastedGoesAsALinkOrIsRefused)
{
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "Ctrl+X" : "Ctrl+C");
        for (const char* root : {"src", "dst", "free", "important"})
            fs::remove_all(m_tmp.Host(root));
        m_tmp.Add("important/a.txt", "a");
        m_tmp.Add("important/sub/b.txt", "b");
        m_tmp.Add("dst/L/own.txt", "own");
        m_tmp.Add("free/");
        m_tmp.Add("src/");
        fs::create_directory_symlink("../important", m_tmp.Host("src/L"));

        EXPECT_EQ(Paste(cut, "T:\\src\\L", "T:\\dst"), 7);
        EXPECT_NE(Report().find("T:\\src\\L...ジャンクションまたはシンボリックリンク:T:\\src\\L"), std::string::npos)
            << Report();
        EXPECT_EQ(m_tmp.Names("important"), (std::vector<std::string>{"a.txt", "sub"}));
        EXPECT_EQ(m_tmp.Names("dst/L"), std::vector<std::string>{"own.txt"});
        EXPECT_EQ(LinkText(m_tmp.Host("src/L")), "../important");

        EXPECT_EQ(Paste(cut, "T:\\src\\L", "T:\\free"), 4) << Report();
        EXPECT_EQ(LinkText(m_tmp.Host("free/L")), "../important");
        EXPECT_EQ(fs::is_symlink(m_tmp.Host("src/L")), !cut);
        EXPECT_EQ(m_tmp.Read("important/sub/b.txt"), "b");
        EXPECT_EQ(m_tmp.Names("important"), (std::vector<std::string>{"a.txt", "sub"}));
    }
}

// A folder holding links to a file outside (a key), to a folder outside,
// to nothing, and two that lead to each other: C, Ctrl+C and Ctrl+V, and
// a move to another volume make each again as a link with its own text;
// the key's contents are written nowhere, and nothing is left unsaid.
TEST_F(ZQCopyEngineLinksTest, LinksInACopiedOrMovedFolderAreMadeAgainAsLinks)
{
    struct Row {
        const char* label;
        std::function<int()> run;
        ZQTempTree* tree;
        const char* folder;
    };
    const Row rows[] = {
        {"C", [this] { return Copy("T:\\src", {"lk"}, "T:\\dst"); }, &m_tmp, "dst/lk"},
        {"C to another volume", [this] { return Copy("T:\\src", {"lk"}, "U:\\"); }, &m_shm, "lk"},
        {"Ctrl+C, Ctrl+V", [this] { return Paste(false, "T:\\src\\lk", "T:\\dst"); }, &m_tmp, "dst/lk"},
        {"M to another volume", [this] { return Move("T:\\src", {"lk"}, "U:\\"); }, &m_shm, "lk"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        for (const char* root : {"src", "dst", "outside"})
            fs::remove_all(m_tmp.Host(root));
        fs::remove_all(m_shm.Host("lk"));
        m_tmp.Add("outside/id_rsa", "KEY");
        m_tmp.Add("outside/folder/x.txt", "x");
        m_tmp.Add("src/lk/plain.txt", "plain");
        m_tmp.Add("dst/");
        const std::vector<std::pair<std::string, std::string>> links = {
            {"slink", m_tmp.Host("outside/id_rsa")},
            {"dirlink", "../../outside/folder"},
            {"dangling", "gone"},
            {"loop1", "loop2"},
            {"loop2", "loop1"},
        };
        for (const auto& [name, text] : links)
            fs::create_symlink(text, m_tmp.Host("src/lk/" + name));

        EXPECT_EQ(row.run(), 4) << Report();

        EXPECT_EQ(row.tree->Read(std::string(row.folder) + "/plain.txt"), "plain");
        for (const auto& [name, text] : links) {
            const std::string copy = row.tree->Host(std::string(row.folder) + "/" + name);
            EXPECT_TRUE(fs::is_symlink(copy)) << name;
            EXPECT_EQ(LinkText(copy), text) << name;
        }
        EXPECT_EQ(m_tmp.Read("outside/id_rsa"), "KEY");
        EXPECT_EQ(m_tmp.Names("outside/folder"), std::vector<std::string>{"x.txt"});
        EXPECT_EQ(Report().find("スキップ"), std::string::npos) << Report();
    }
}

// Marked on its own, a link to a file is copied as the link too: the key
// it leads to is not written out as a file of its own.
TEST_F(ZQCopyEngineLinksTest, AMarkedLinkIsCopiedAsALink)
{
    m_tmp.Add("outside/id_rsa", "KEY");
    m_tmp.Add("src/");
    m_tmp.Add("dst/");
    fs::create_symlink(m_tmp.Host("outside/id_rsa"), m_tmp.Host("src/slink"));
    fs::create_symlink("nowhere", m_tmp.Host("src/dangling"));

    EXPECT_EQ(Copy("T:\\src", {"dangling", "slink"}, "U:\\"), 4) << Report();
    EXPECT_EQ(Paste(false, "T:\\src\\slink", "T:\\dst"), 4) << Report();

    EXPECT_EQ(LinkText(m_shm.Host("slink")), m_tmp.Host("outside/id_rsa"));
    EXPECT_EQ(LinkText(m_shm.Host("dangling")), "nowhere");
    EXPECT_EQ(LinkText(m_tmp.Host("dst/slink")), m_tmp.Host("outside/id_rsa"));
}

}  // namespace
