// Member names as UNZIP32, TAR32 and UNLHA32 list, extract and write them:
// a path of any length is listed whole and extracted under it, and a
// name that would come back as another name, or not at all, is never
// written.

#include "platform/VolumeApi.h"
#include "tests/archivers/ArchiverModule.h"
#include "tests/archivers/DeepPaths.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/archivers/LzhHandMade.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using zqarctest::kPath5000;
using zqarctest::kPath562;
using zqarctest::ReadDeep;
using zqarctest::TestEntry;

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The name the program lists for the host path `host` ('/' between levels).
std::string ListName(const std::string& host)
{
    std::string name;
    std::size_t start = 0;
    for (std::size_t slash; (slash = host.find('/', start)) != std::string::npos; start = slash + 1)
        name += plat::NameFromHost(host.substr(start, slash - start)) + "/";
    return name + plat::NameFromHost(host.substr(start));
}

struct Listed {
    std::string record;  ///< the find record's name
    std::string whole;   ///< GetFileNameEx
    std::uint32_t size = 0;
};

class MemberNamesTest : public ::testing::Test {
protected:
    ~MemberNamesTest() override { EXPECT_TRUE(zqarctest::EmptyDeep(m_tree.Root())); }

    std::string Path(const std::string& relative) const { return plat::FromHost(m_tree.Host(relative)); }
    std::string Folder(const std::string& relative) const { return Path(relative) + "\\"; }

    /// Every member of `archive` through the find calls, each also by
    /// GetFileNameEx; `end` gets the answer that ended the listing.
    static std::vector<Listed> List(const ArchiverModule& library, const std::string& archive, int* end)
    {
        std::vector<Listed> members;
        const ArchiverEntries& entries = library.Entries();
        ArchiveHandle handle = entries.openArchive(nullptr, archive.c_str(), 0x00800202);
        if (handle == nullptr) {
            *end = -2;
            return members;
        }
        ArchiveMemberInfo info {};
        for (*end = entries.findFirst(handle, "*", &info); *end == 0; *end = entries.findNext(handle, &info)) {
            Listed listed {info.fileName, {}, info.originalSize};
            // Asked with too small a buffer, it says how much it needs.
            char small[8] = {};
            const std::int32_t length = entries.getFileNameEx(handle, small, sizeof small);
            listed.whole.assign(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
            EXPECT_EQ(entries.getFileNameEx(handle, listed.whole.data(), static_cast<std::uint32_t>(listed.whole.size())),
                      length);
            listed.whole.pop_back();
            members.push_back(listed);
        }
        EXPECT_EQ(entries.closeArchive(handle), 0);
        return members;
    }

    ZQTempTree m_tree;
    ArchiverModule m_zip {"UNZIP32"};
    ArchiverModule m_tar {"TAR32"};
    ArchiverModule m_lha {"UNLHA32"};
};

}  // namespace

// Archives made elsewhere hold a short path beside paths of 562 and 5,000
// bytes, which no find record holds: all three are listed, the long ones
// whole through GetFileNameEx, and extracted under their own paths.
TEST_F(MemberNamesTest, PathsLongerThanTheRecordAreListedWholeAndExtractedUnderThem)
{
    const std::vector<TestEntry> entries = {{"good.txt", "good"}, {kPath562, "five six two"}, {kPath5000, "five thousand"}};
    const auto libarchive = [&](const std::string& file, const std::function<void(struct archive*)>& format) {
        zqarctest::WriteWithLibarchive(m_tree.Host(file), format, entries);
    };
    libarchive("long.zip", [](struct archive* w) { archive_write_set_format_zip(w); });
    libarchive("pax.tar", [](struct archive* w) { archive_write_set_format_pax_restricted(w); });
    libarchive("gnu.tgz", [](struct archive* w) {
        archive_write_set_format_gnutar(w);
        archive_write_add_filter_gzip(w);
    });
    std::vector<std::pair<zqarc::LzhHeader, std::string>> lzh;
    for (const TestEntry& entry : entries)
        lzh.emplace_back(zqarctest::Stored(entry.name), entry.data);
    m_tree.Add("long.lzh", zqarctest::HandMade(lzh));

    struct Row {
        const ArchiverModule& library;
        const char* archive;
        std::string extract;  // the command line up to the archive
        bool destinationSwitch;
    };
    const Row rows[] = {
        {m_zip, "long.zip", "-x -o ", false},
        {m_tar, "pax.tar", "-xvf ", true},
        {m_tar, "gnu.tgz", "-xvf ", true},
        {m_lha, "long.lzh", "x -jf0 -n -gm1 -jyo1 -m1 -c1 ", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.archive);
        int end = 0;
        const std::vector<Listed> listed = List(row.library, Path(row.archive), &end);
        EXPECT_EQ(end, kArchiverEndOfList);
        ASSERT_EQ(listed.size(), 3u);
        EXPECT_EQ(listed[0].record, "good.txt");
        EXPECT_EQ(listed[0].whole, "good.txt");
        // A record never holds a cut path, which might be another member's.
        EXPECT_EQ(listed[1].record, "");
        EXPECT_EQ(listed[1].whole, kPath562);
        EXPECT_EQ(listed[1].size, 12u);
        EXPECT_EQ(listed[2].record, "");
        EXPECT_EQ(listed[2].whole, kPath5000);

        const std::string out = std::string("out-") + row.archive;
        const std::string destination = row.destinationSwitch ? " -o " + Quoted(Folder(out)) : " " + Quoted(Folder(out));
        const auto extracted = row.library.Run(row.extract + Quoted(Path(row.archive)) + destination);
        EXPECT_EQ(extracted.code, 0) << extracted.output;
        EXPECT_EQ(ReadDeep(m_tree.Host(out), "good.txt"), "good");
        EXPECT_EQ(ReadDeep(m_tree.Host(out), kPath562), "five six two");
        EXPECT_EQ(ReadDeep(m_tree.Host(out), kPath5000), "five thousand");
    }
}

// Files whose names an archive would give back as other names (a drive
// letter, a backslash, bytes that are no UTF-8 where the format keeps
// names as text) are refused when added, each on a line of its own, while
// the others go in; the archive then lists everything it holds, a 562-byte
// path too, and gives it all back.
TEST_F(MemberNamesTest, NamesThatWouldComeBackAsOthersAreRefusedWhenAddedAndTheRestListed)
{
    ASSERT_EQ(kPath562.size(), 562u);
    const std::string bytes = "\xFF\xFE.txt";
    for (const std::string& name : {std::string("C:x.txt"), std::string("back\\slash.txt"), bytes, std::string("C:dir/in.txt")})
        m_tree.Add("src/" + name, "refused");
    m_tree.Add("src/plain.txt", "plain");
    m_tree.Add("src/" + kPath562, "long");
    std::string list = "plain.txt\r\n長*.*\r\n";
    for (const char* name : {"C:x.txt", "back\\slash.txt", "\xFF\xFE.txt", "C:dir"})
        list += ListName(name) + "\r\n";
    m_tree.Add("list.txt", list);

    struct Row {
        const ArchiverModule& library;
        const char* archive;
        const char* add;
        std::vector<std::string> refused;  // host paths
        std::string extract;               // up to the archive
        const char* destination;           // before the destination folder
    };
    const std::vector<std::string> alwaysRefused = {"C:x.txt", "back\\slash.txt", "C:dir", "C:dir/in.txt"};
    std::vector<std::string> lzhRefused = alwaysRefused;
    lzhRefused.push_back(bytes);
    const Row rows[] = {
        {m_lha, "added.lzh", "a -a1d1x1 -n -gm1 -jm2 ", lzhRefused, "x -jf0 -n -gm1 -jyo1 -m1 -c1 ", " "},
        {m_tar, "added.tar", "cvf ", lzhRefused, "-xvf ", " -o "},
        {m_tar, "added-gnu.tar", "cvfg ", alwaysRefused, "-xvf ", " -o "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.archive);
        const auto made = row.library.Run(row.add + Quoted(Path(row.archive)) + " " + Folder("src") + " @" + Path("list.txt"));
        EXPECT_EQ(made.code, kArchiverErrorUnsafeName) << made.output;
        for (const std::string& name : row.refused) {
            const std::string line = ListName(name) + " ... この名前では書庫から同じ名前で取り出せないため格納しません\n";
            EXPECT_NE(made.output.find(line), std::string::npos) << name << "\n" << made.output;
        }
        int end = 0;
        std::vector<std::string> names;
        for (const Listed& member : List(row.library, Path(row.archive), &end))
            names.push_back(member.whole);
        EXPECT_EQ(end, kArchiverEndOfList);
        EXPECT_EQ(std::count(names.begin(), names.end(), "plain.txt"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), kPath562), 1);
        const bool bytesKept = row.refused.size() == alwaysRefused.size();
        EXPECT_EQ(std::count(names.begin(), names.end(), ListName(bytes)), bytesKept ? 1 : 0);
        for (const std::string& name : names)
            EXPECT_TRUE(name == "plain.txt" || name == ListName(bytes) || kPath562.starts_with(name)) << name;

        const std::string out = std::string("out-") + row.archive;
        const auto extracted = row.library.Run(row.extract + Quoted(Path(row.archive)) + row.destination + Quoted(Folder(out)));
        EXPECT_EQ(extracted.code, 0) << extracted.output;
        EXPECT_EQ(m_tree.Read(out + "/plain.txt"), "plain");
        EXPECT_EQ(m_tree.Read(out + "/" + kPath562), "long");
        EXPECT_EQ(m_tree.Exists(out + "/" + bytes), bytesKept);
    }
}

// The member callback's record holds no path of 562 bytes: such a member
// is extracted without asking where nothing stands in its way, as the
// program would answer, and left out with a line saying why where a file
// does, which only the program could decide about.
TEST_F(MemberNamesTest, AMemberTooLongForTheMemberCallbackIsExtractedWhereNothingIsInItsWay)
{
    m_tree.Add("long.lzh", zqarctest::HandMade({{zqarctest::Stored("short.txt"), "short"},
                                                {zqarctest::Stored(kPath562), "long"}}));
    static std::vector<std::string> asked;
    asked.clear();
    m_lha.Entries().setEnumMembersProc([](ArchiverEnumMemberInfo* info) -> std::int32_t {
        asked.push_back(info->memberName);
        return 1;
    });
    const std::string line = "x -jf1 -gm1 -y1 -jsb1 -n -gm1  " + Quoted(Path("long.lzh")) + " ";
    const auto free = m_lha.Run(line + Quoted(Folder("free")));
    EXPECT_EQ(free.code, 0) << free.output;
    EXPECT_EQ(m_tree.Read("free/" + kPath562), "long");

    m_tree.Add("taken/short.txt", "kept");
    m_tree.Add("taken/" + kPath562, "kept");
    const auto taken = m_lha.Run(line + Quoted(Folder("taken")));
    m_lha.Entries().clearEnumMembersProc();
    EXPECT_EQ(taken.code, kArchiverErrorTooLarge) << taken.output;
    EXPECT_NE(taken.output.find(kPath562 + " ... 名前が長すぎるため、同じ名前のファイルをどうするか問い合わせられず展開しません\n"),
              std::string::npos)
        << taken.output;
    EXPECT_EQ(m_tree.Read("taken/short.txt"), "short");
    EXPECT_EQ(m_tree.Read("taken/" + kPath562), "kept");
    EXPECT_EQ(asked, (std::vector<std::string>{"short.txt", "short.txt"}));
}

// A folder 270 levels deep with names of 250 bytes (its deepest path some
// 68,000 bytes): TAR32 takes every entry; UNLHA32 takes every entry whose
// path a header holds and names each other one on a line, and the command
// fails.
TEST_F(MemberNamesTest, EveryEntryOfATreeDeeperThanAPathGoesInOrIsNamed)
{
    m_tree.Add("deep/");
    const std::vector<std::string> made = zqarctest::MakeDeepTree(m_tree.Host("deep"), 270, std::string(250, 'd'));
    ASSERT_EQ(made.size(), 273u);
    ASSERT_GT(made.back().size(), 67000u);
    const struct {
        const ArchiverModule& library;
        std::string line;
        const char* archive;
    } rows[] = {
        {m_tar, "cvf ", "deep.tar"},
        {m_lha, "a -a1d1x1 -n -gm1 -jm2 ", "deep.lzh"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.archive);
        const auto result = row.library.Run(row.line + Quoted(Path(row.archive)) + " " + Folder("deep") + " " +
                                            std::string(250, 'd'));
        std::string whole(static_cast<std::size_t>(row.library.Entries().getOutputEx(nullptr, 0)) + 1, '\0');
        row.library.Entries().getOutputEx(whole.data(), static_cast<std::uint32_t>(whole.size()));
        whole.pop_back();
        const std::map<std::string, std::string> held = zqarctest::MembersByName(m_tree.Host(row.archive));
        const std::set<std::string> lines = zqarctest::LinesOf(whole, "\n");
        std::size_t named = 0;
        for (const std::string& entry : made) {
            const std::string name = entry.back() == '/' ? entry.substr(0, entry.size() - 1) : entry;
            const bool in = held.count(name) == 1;
            const bool refused = lines.contains(name + " ... 名前が長すぎるため格納しません");
            EXPECT_NE(in, refused) << entry.size();
            named += refused ? 1 : 0;
            if (in && entry.back() != '/') {
                EXPECT_EQ(held.at(name), entry);
            }
        }
        EXPECT_EQ(held.size() + named, made.size());
        if (std::string(row.archive) == "deep.tar") {
            EXPECT_EQ(result.code, 0) << result.output.substr(0, 500);
            EXPECT_EQ(named, 0u);
        } else {
            EXPECT_EQ(result.code, kArchiverErrorUnsafeName);
            EXPECT_GT(held.size(), 250u);
            EXPECT_GT(named, 0u);
        }
    }
}
