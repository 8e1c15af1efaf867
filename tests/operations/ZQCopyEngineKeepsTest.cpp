// What copies and moves keep, as the user who runs them: read-only files
// copy and move as they are, a move to another volume keeps what `mv`
// keeps and never splits a folder, and a read-only file replaced keeps
// its mode for its other names. T: is on /tmp, U: on /dev/shm: two
// volumes a user writes without mounting anything.

#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQOperationBodies.h"

#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct stat Stat(const std::string& hostPath)
{
    struct stat st {};
    EXPECT_EQ(::lstat(hostPath.c_str(), &st), 0) << hostPath;
    return st;
}

mode_t ModeOf(const std::string& hostPath)
{
    return Stat(hostPath).st_mode & 07777;
}

std::string Xattr(const std::string& hostPath, const char* name)
{
    char value[256];
    const ssize_t length = ::lgetxattr(hostPath.c_str(), name, value, sizeof value);
    return length < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(length));
}

// A group the user belongs to, another than its own where it has one.
gid_t AGroupOfTheUser()
{
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<std::size_t>(i)] != ::getegid())
            return groups[static_cast<std::size_t>(i)];
    }
    return ::getegid();
}

class ZQCopyEngineKeepsTest : public ZQEngineFixture {
protected:
    /// The tree under `root` a row works on, made afresh.
    void Fresh(ZQTempTree& tree, const std::string& root)
    {
        fs::remove_all(tree.Host(root));
        tree.Add(root + "/");
    }
};

// `echo x > ro.txt; chmod 444 ro.txt`, and a folder of read-only objects
// as a repository keeps them: copied and moved, within a volume and to
// another, they arrive whole and read-only, and only a copy leaves them
// where they were.
TEST_F(ZQCopyEngineKeepsTest, ReadOnlyFilesAreCopiedAndMovedAsTheyAre)
{
    struct Row {
        const char* label;
        bool move;
        const char* destination;
        ZQTempTree* tree;
    };
    const Row rows[] = {
        {"C on one volume", false, "T:\\dst", &m_tmp},
        {"C to another volume", false, "U:\\dst", &m_shm},
        {"M on one volume", true, "T:\\dst", &m_tmp},
        {"M to another volume", true, "U:\\dst", &m_shm},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Fresh(m_tmp, "src");
        Fresh(*row.tree, "dst");
        m_tmp.Add("src/ro.txt", "x\n");
        m_tmp.Add("src/objects/ab/cdef", "blob");
        m_tmp.Add("src/objects/pack.idx", "index");
        for (const char* name : {"src/ro.txt", "src/objects/ab/cdef", "src/objects/pack.idx"})
            ASSERT_EQ(::chmod(m_tmp.Host(name).c_str(), 0444), 0);

        const int result = row.move ? Move("T:\\src", {"objects", "ro.txt"}, row.destination)
                                    : Copy("T:\\src", {"objects", "ro.txt"}, row.destination);

        EXPECT_EQ(result, 4) << Report();
        EXPECT_TRUE(m_ui.Boxes().empty());
        EXPECT_EQ(row.tree->Read("dst/ro.txt"), "x\n");
        EXPECT_EQ(row.tree->Read("dst/objects/ab/cdef"), "blob");
        EXPECT_EQ(row.tree->Read("dst/objects/pack.idx"), "index");
        for (const char* name : {"dst/ro.txt", "dst/objects/ab/cdef", "dst/objects/pack.idx"})
            EXPECT_EQ(ModeOf(row.tree->Host(name)), 0444u) << name;
        EXPECT_EQ(m_tmp.Exists("src/ro.txt"), !row.move);
        EXPECT_EQ(m_tmp.Exists("src/objects"), !row.move);
    }
}

// A folder moved to another volume whose copy fails in the middle (a file
// the user may not read): whether the user goes past the failure or
// gives up, the source stays whole where it was, what arrived stays at
// the destination, and the report names both.
TEST_F(ZQCopyEngineKeepsTest, AMoveToAnotherVolumeThatFailsInsideKeepsTheSourceWhole)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::vector<std::string> files = {"repo/HEAD", "repo/objects/1.txt", "repo/objects/2.txt",
                                            "repo/objects/secret", "repo/refs/main"};
    for (const int answer : {IDIGNORE, IDABORT}) {
        SCOPED_TRACE(answer);
        Fresh(m_tmp, "src");
        Fresh(m_shm, "dst");
        for (const std::string& file : files)
            m_tmp.Add("src/" + file, file);
        ASSERT_EQ(::chmod(m_tmp.Host("src/repo/objects/secret").c_str(), 0), 0);
        m_ui.QueueAnswer(answer);
        const std::size_t boxes = m_ui.Boxes().size();

        EXPECT_EQ(Move("T:\\src", {"repo"}, "U:\\dst"), 7);

        EXPECT_EQ(m_ui.Boxes().size(), boxes + 1);
        for (const std::string& file : files)
            EXPECT_TRUE(m_tmp.Exists("src/" + file)) << file;
        EXPECT_FALSE(m_shm.Exists("dst/repo/objects/secret"));
        const std::string report = Report();
        EXPECT_NE(report.find("\r\n全てを移動できなかったため移動元を残しました:T:\\src\\repo"), std::string::npos)
            << report;
        EXPECT_NE(report.find("\r\n移動できた分は移動先にコピーされています:U:\\dst\\repo"), std::string::npos)
            << report;
        ASSERT_EQ(::chmod(m_tmp.Host("src/repo/objects/secret").c_str(), 0644), 0);
    }
}

// A move to another volume keeps what `mv` keeps: a user extended
// attribute (the tmpfs keeps them), the owner and a group of the user's,
// a shared folder's set-group-ID bit with its group, and two names of one
// file inside the folder moved stay one file.
TEST_F(ZQCopyEngineKeepsTest, AMoveToAnotherVolumeKeepsAttributesOwnershipAndHardLinks)
{
    const gid_t group = AGroupOfTheUser();
    m_tmp.Add("src/note.txt", "note");
    m_tmp.Add("src/shared/a.txt", "one file");
    m_tmp.Add("src/shared/inner/");
    ASSERT_EQ(::link(m_tmp.Host("src/shared/a.txt").c_str(), m_tmp.Host("src/shared/inner/b.txt").c_str()), 0);
    for (const char* name : {"src/note.txt", "src/shared/a.txt"})
        ASSERT_EQ(::lsetxattr(m_tmp.Host(name).c_str(), "user.comment", "kept", 4, 0), 0);
    for (const char* name : {"src/note.txt", "src/shared", "src/shared/a.txt"})
        ASSERT_EQ(::lchown(m_tmp.Host(name).c_str(), ::getuid(), group), 0);
    ASSERT_EQ(::chmod(m_tmp.Host("src/shared").c_str(), 02775), 0);
    m_shm.Add("dst/");

    EXPECT_EQ(Move("T:\\src", {"note.txt", "shared"}, "U:\\dst"), 4) << Report();

    EXPECT_FALSE(m_tmp.Exists("src/note.txt"));
    EXPECT_FALSE(m_tmp.Exists("src/shared"));
    EXPECT_EQ(Xattr(m_shm.Host("dst/note.txt"), "user.comment"), "kept");
    EXPECT_EQ(Xattr(m_shm.Host("dst/shared/a.txt"), "user.comment"), "kept");
    for (const char* name : {"dst/note.txt", "dst/shared", "dst/shared/a.txt"}) {
        EXPECT_EQ(Stat(m_shm.Host(name)).st_uid, ::getuid()) << name;
        EXPECT_EQ(Stat(m_shm.Host(name)).st_gid, group) << name;
    }
    EXPECT_EQ(ModeOf(m_shm.Host("dst/shared")), 02775u);
    const struct stat a = Stat(m_shm.Host("dst/shared/a.txt"));
    const struct stat b = Stat(m_shm.Host("dst/shared/inner/b.txt"));
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 2u);
    EXPECT_EQ(m_shm.Read("dst/shared/inner/b.txt"), "one file");
}

// `keep/h.txt` (read-only) and `dst/h.txt` are one file; `h.txt` overwrites
// `dst/h.txt` with every command that can ("上書き"): `keep/h.txt` stays the
// old read-only file, and the new `dst/h.txt` has its source's mode.
TEST_F(ZQCopyEngineKeepsTest, ReplacingAReadOnlyFileLeavesItsOtherNamesReadOnly)
{
    struct Row {
        const char* label;
        /// Into a folder "dst" that is there: asked about as a folder first.
        bool folder;
        std::function<int()> run;
    };
    const Row rows[] = {
        {"C", false, [this] { return Copy("T:\\src", {"h.txt"}, "T:\\dst"); }},
        {"C of a folder", true, [this] { return Copy("T:\\from", {"dst"}, "T:\\"); }},
        {"M", false, [this] { return Move("T:\\src", {"h.txt"}, "T:\\dst"); }},
        {"M to another volume", false, [this] { return Move("U:\\src", {"h.txt"}, "T:\\dst"); }},
        {"Ctrl+C, Ctrl+V", false,
         [this] {
             return CopyMovePathList("T:\\dst", ZQFileOperator::kDropEffectCopy, {"T:\\src\\h.txt"},
                                     Snapshot("T:\\dst", {}));
         }},
        {"Ctrl+X, Ctrl+V", false,
         [this] {
             return CopyMovePathList("T:\\dst", ZQFileOperator::kDropEffectMove, {"T:\\src\\h.txt"},
                                     Snapshot("T:\\dst", {}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        for (const char* root : {"src", "from", "dst", "keep"})
            Fresh(m_tmp, root);
        Fresh(m_shm, "src");
        for (const char* name : {"src/h.txt", "from/dst/h.txt"})
            m_tmp.Add(name, "new");
        m_shm.Add("src/h.txt", "new");
        const mode_t sourceMode = ModeOf(m_tmp.Host("src/h.txt"));
        m_tmp.Add("keep/h.txt", "old");
        ASSERT_EQ(::chmod(m_tmp.Host("keep/h.txt").c_str(), 0444), 0);
        ASSERT_EQ(::link(m_tmp.Host("keep/h.txt").c_str(), m_tmp.Host("dst/h.txt").c_str()), 0);
        if (row.folder)
            m_questions.QueueDir(ZQScriptedNameClash::Choice(0));
        m_questions.QueueFile(ZQScriptedNameClash::Choice(1));

        EXPECT_EQ(row.run(), 4) << Report();

        EXPECT_EQ(m_tmp.Read("dst/h.txt"), "new");
        EXPECT_EQ(ModeOf(m_tmp.Host("dst/h.txt")), sourceMode);
        EXPECT_EQ(m_tmp.Read("keep/h.txt"), "old");
        EXPECT_EQ(ModeOf(m_tmp.Host("keep/h.txt")), 0444u);
        EXPECT_EQ(m_tmp.Names("dst"), std::vector<std::string>{"h.txt"});
    }
}

// Mounts a volume: run by the part of the suite that runs as root.
class ZQCopyEngineKeepsMountTest : public ZQCopyEngineKeepsTest {};

// A volume that keeps no extended attributes (ramfs) takes the files
// moved there without them: each item's line says what it could not keep,
// and the move does not end as done.
TEST_F(ZQCopyEngineKeepsMountTest, WhatTheDestinationCannotKeepIsNamed)
{
    m_tmp.Add("stick/");
    if (::mount("ramfs", m_tmp.Host("stick").c_str(), "ramfs", 0, nullptr) != 0)
        GTEST_SKIP() << "no ramfs to mount";
    struct Unmount {
        std::string where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmount{m_tmp.Host("stick")};
    m_tmp.Add("src/note.txt", "note");
    m_tmp.Add("src/d/inner.txt", "inner");
    for (const char* name : {"src/note.txt", "src/d/inner.txt"})
        ASSERT_EQ(::lsetxattr(m_tmp.Host(name).c_str(), "user.comment", "kept", 4, 0), 0);

    EXPECT_EQ(Move("T:\\src", {"d", "note.txt"}, "T:\\stick"), 7);

    EXPECT_EQ(m_tmp.Read("stick/note.txt"), "note");
    EXPECT_EQ(m_tmp.Read("stick/d/inner.txt"), "inner");
    EXPECT_FALSE(m_tmp.Exists("src/note.txt"));
    EXPECT_FALSE(m_tmp.Exists("src/d"));
    const std::string report = Report();
    EXPECT_NE(report.find("\r\nnote.txt...移動\r\n拡張属性を保てませんでした:T:\\stick\\note.txt"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n拡張属性を保てませんでした:T:\\stick\\d"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n2 個の項目を処理できませんでした"), std::string::npos) << report;
}

}  // namespace
