/*
 * Pins down ZQPath, a backslash-separated path value: the shape tests, joining, splitting into
 * root, drive, server, share, name, title and extension, text edits, relative navigation, dot-name
 * resolution and case-insensitive comparison. The fixture ZQPathDisk maps drive T to a temporary
 * tree, so the disk queries run against real files. These cover kind tests with their last-error
 * codes, name length limits, real case, long and short paths, climbing and executables. Host names
 * the program cannot take as they are, one with * and one with an invalid UTF-8 byte, reach it
 * through plat::NameFromHost.
 */
#include "common/ZQPath.h"

#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// "ソ" ends in 0xBD in UTF-8; the same character ended in 0x5C in the old
// double-byte code page, where it had to be told apart from a separator.
const std::string kSo = "\xE3\x82\xBD";

TEST(ZQPathShape, ClassifiesEachShape)
{
    struct Row {
        const char* text;
        bool unc, server, absolute, driveRelative, root, trailing;
    };
    // "C:name" is both absolute and drive-relative, while "c:" is only drive-relative and a root.
    // A lone backslash has a trailing backslash but is neither absolute nor a root. \\server
    // counts as a server and a root; \\server\share is a root but not a server.
    const Row rows[] = {
        {"", false, false, false, false, false, false},
        {"C:\\", false, false, true, false, true, true},
        {"c:", false, false, false, true, true, false},
        {"C:name", false, false, true, true, false, false},
        {"C:\\dir", false, false, true, false, false, false},
        {"C:\\dir\\", false, false, true, false, false, true},
        {"dir", false, false, false, false, false, false},
        {"dir\\file", false, false, false, false, false, false},
        {"\\", false, false, false, false, false, true},
        {"\\\\server", true, true, true, false, true, false},
        {"\\\\server\\", true, true, true, false, true, true},
        {"\\\\server\\share", true, false, true, false, true, false},
        {"\\\\server\\share\\", true, false, true, false, true, true},
        {"\\\\server\\share\\dir", true, false, true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ZQPath path(row.text);
        EXPECT_EQ(path.IsUNC(), row.unc);
        EXPECT_EQ(path.IsServer(), row.server);
        EXPECT_EQ(path.IsAbsolute(), row.absolute);
        EXPECT_EQ(path.IsDriveRelative(), row.driveRelative);
        EXPECT_EQ(path.IsRoot(), row.root);
        EXPECT_EQ(path.HasTrailingBackslash(), row.trailing);
        EXPECT_EQ(path.IsEmpty(), std::string(row.text).empty());
    }
}

TEST(ZQPathValue, DriveNumbersGiveRootsOrNothing)
{
    const std::pair<int, const char*> rows[] = {{0, "A:\\"}, {2, "C:\\"}, {25, "Z:\\"}, {26, ""}, {-1, ""}};
    for (const auto& [drive, root] : rows) {
        SCOPED_TRACE(drive);
        EXPECT_EQ(ZQPath(drive).GetText(), root);
        ZQPath set("C:\\x");
        set.SetTag(7);
        set.SetDrive(drive);
        EXPECT_EQ(set.GetText(), root);
        EXPECT_EQ(set.GetTag(), 0);
    }
}

TEST(ZQPathValue, CopyCarriesTagButNotLastError)
{
    ZQPath original("Q:\\surely\\missing");
    original.SetTag(42);
    // The failed IsDirectory stores a nonzero last error in the object, which copies must not
    // carry.
    EXPECT_FALSE(original.IsDirectory());
    ASSERT_NE(original.GetLastError(), 0u);

    // Copy construction and copy assignment both take the tag and start with a last error of 0.
    const ZQPath copy(original);
    EXPECT_EQ(copy.GetText(), original.GetText());
    EXPECT_EQ(copy.GetTag(), 42);
    EXPECT_EQ(copy.GetLastError(), 0u);

    ZQPath assigned;
    assigned = original;
    EXPECT_EQ(assigned.GetTag(), 42);
    EXPECT_EQ(assigned.GetLastError(), 0u);

    // Self-assignment keeps both text and tag.
    assigned = assigned;
    EXPECT_EQ(assigned.GetText(), original.GetText());
    EXPECT_EQ(assigned.GetTag(), 42);

    // Assigning text, from a C string or a std::string, resets the tag to 0.
    assigned = "C:\\other";
    EXPECT_EQ(assigned.GetTag(), 0);
    assigned.SetTag(3);
    assigned = std::string("C:\\third");
    EXPECT_EQ(assigned.GetTag(), 0);
}

TEST(ZQPathValue, ConcatenationAddsNoSeparator)
{
    const ZQPath dir("C:\\d");
    // Plus joins the text exactly as written, with no separator, whichever side the ZQPath is on.
    EXPECT_EQ((dir + ZQPath("x")).GetText(), "C:\\dx");
    EXPECT_EQ((dir + std::string("\\x")).GetText(), "C:\\d\\x");
    EXPECT_EQ((std::string("\\\\") + ZQPath("srv")).GetText(), "\\\\srv");
    EXPECT_EQ((dir + ".txt").GetText(), "C:\\d.txt");
    EXPECT_EQ(("X" + dir).GetText(), "XC:\\d");
    ZQPath grown("C:");
    grown += "\\a";
    EXPECT_EQ(grown.GetText(), "C:\\a");
    // Less-than compares bytes case-sensitively, so "C:\A" sorts before "C:\a", uppercase coming
    // first.
    EXPECT_TRUE(ZQPath("C:\\A") < ZQPath("C:\\a"));
    EXPECT_FALSE(ZQPath("C:\\a") < ZQPath("C:\\A"));
}

TEST(ZQPathJoin, AddsOneSeparatorWhereNeeded)
{
    struct Row {
        std::string dir, name, joined;
    };
    // Join inserts a backslash only when dir is non-empty and does not already end in one. An
    // empty name still adds it, and a name starting with a backslash gets a second one. The kSo
    // row shows that the last byte of a multi-byte character is not taken for a separator.
    const Row rows[] = {
        {"", "name", "name"},
        {"", "", ""},
        {"C:\\", "name", "C:\\name"},
        {"C:\\dir", "name", "C:\\dir\\name"},
        {"C:\\dir\\", "name", "C:\\dir\\name"},
        {"C:\\dir", "", "C:\\dir\\"},
        {"C:\\dir", "\\name", "C:\\dir\\\\name"},
        {"C:\\" + kSo, "name", "C:\\" + kSo + "\\name"},
        {"\\\\srv\\share", "a", "\\\\srv\\share\\a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dir + " + " + row.name);
        // Join, Append (which also returns the new text) and the two-argument constructor must
        // agree on every row.
        EXPECT_EQ(ZQPath::Join(row.dir, row.name), row.joined);
        ZQPath path(row.dir);
        EXPECT_EQ(path.Append(row.name), row.joined);
        EXPECT_EQ(path.GetText(), row.joined);
        EXPECT_EQ(ZQPath(row.dir, row.name).GetText(), row.joined);
    }
}

TEST(ZQPathJoin, AddExtensionKeepsOneDot)
{
    // A dot is added when neither side has one and one is dropped when both do; "a.." plus "txt"
    // simply joins, and an empty extension leaves the name alone.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"a", "txt", "a.txt"},   {"a", ".txt", "a.txt"}, {"a.", "txt", "a.txt"},
        {"a.", ".txt", "a.txt"}, {"a", "", "a"},         {"a..", "txt", "a..txt"},
    };
    for (const auto& [text, extension, result] : rows) {
        SCOPED_TRACE(std::string(text) + " + " + extension);
        ZQPath path(text);
        EXPECT_EQ(path.AddExtension(extension), result);
        EXPECT_EQ(path.GetText(), result);
    }
}

TEST(ZQPathParts, SplitsEveryShape)
{
    struct Row {
        std::string text, root;
        int driveIndex;
        char letter;
        const char *server, *share;
        std::string name;
        const char *title, *extension;
    };
    // The drive index is the uppercased first character's offset from 'A', even for relative text:
    // "dir\file" gives 3 and 'D'. Empty or UNC text gives -1 and a space. The title is the name
    // without its last extension, so "a.tar.gz" splits into "a.tar" and "gz" and ".profile" has an
    // empty title; a dot in a folder name is never an extension. A UNC root has an empty file
    // name, but its last server or share name serves as the title.
    const Row rows[] = {
        {"c:\\dir\\file.txt", "C:\\", 2, 'C', "", "", "file.txt", "file", "txt"},
        {"C:\\", "C:\\", 2, 'C', "", "", "", "", ""},
        {"C:", "C:", 2, 'C', "", "", "", "", ""},
        {"C:\\d.x\\file", "C:\\", 2, 'C', "", "", "file", "file", ""},
        {"C:\\d\\a.tar.gz", "C:\\", 2, 'C', "", "", "a.tar.gz", "a.tar", "gz"},
        {"C:\\d\\.profile", "C:\\", 2, 'C', "", "", ".profile", "", "profile"},
        {"C:\\dir\\", "C:\\", 2, 'C', "", "", "", "", ""},
        {"dir\\file", "", 3, 'D', "", "", "file", "file", ""},
        {"name", "", 13, 'N', "", "", "name", "name", ""},
        {"", "", -1, ' ', "", "", "", "", ""},
        {"\\\\server", "\\\\server", -1, ' ', "server", "", "", "server", ""},
        {"\\\\server\\", "\\\\server\\", -1, ' ', "server", "", "", "", ""},
        {"\\\\server\\share", "\\\\server\\share", -1, ' ', "server", "share", "", "share", ""},
        {"\\\\server\\share\\dir\\f.c", "\\\\server\\share", -1, ' ', "server", "share", "f.c", "f", "c"},
        {"\"C:\\a b\\c d\"", "", 34 - 'A', '"', "", "", "c d", "", ""},
        {"C:\\" + kSo + "\\" + kSo + ".txt", "C:\\", 2, 'C', "", "", kSo + ".txt", kSo.c_str(), "txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ZQPath path(row.text);
        EXPECT_EQ(path.GetRoot(), row.root);
        EXPECT_EQ(path.GetDriveIndex(), row.driveIndex);
        EXPECT_EQ(path.GetDriveLetter(), row.letter);
        EXPECT_EQ(path.GetServerName(), row.server);
        EXPECT_EQ(path.GetShareName(), row.share);
        EXPECT_EQ(path.GetFileName(), row.name);
        // For the quoted row only the root parts and the file name are checked; its drive index is
        // the quote character's offset from 'A'.
        if (row.text.front() != '"') {
            EXPECT_EQ(path.GetTitle(), row.title);
            EXPECT_EQ(path.GetExtension(), row.extension);
        }
    }
}

TEST(ZQPathParts, HasExtensionIgnoresAsciiCaseOnly)
{
    // Case folding covers only A to Z, and the whole extension must match.
    EXPECT_TRUE(ZQPath("C:\\run.bat").HasExtension("BAT"));
    EXPECT_TRUE(ZQPath("C:\\run.BAT").HasExtension("bat"));
    EXPECT_FALSE(ZQPath("C:\\run.bat").HasExtension("BA"));
    EXPECT_FALSE(ZQPath("C:\\run").HasExtension("BAT"));
    // Full-width letters do not fold.
    EXPECT_FALSE(ZQPath("C:\\x.\xEF\xBD\x81").HasExtension("\xEF\xBC\xA1"));
}

TEST(ZQPathParts, ComponentsWalkToTheFirstEmptyOne)
{
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"c:\\a\\b", {"C:\\", "a", "b"}},
        {"C:\\", {"C:\\"}},
        {"C:\\a\\", {"C:\\", "a"}},
        {"C:\\a\\\\b", {"C:\\", "a"}},
        {"\\\\srv\\share\\a\\b", {"\\\\srv\\share", "a", "b"}},
        {"\\\\srv\\share", {"\\\\srv\\share"}},
        {"rel\\x", {"rel", "x"}},
        {"\\lead", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text);
        const ZQPath path(text);
        std::vector<std::string> components;
        std::size_t position = 0;
        // GetNextComponent advances position and returns empty at the end or at an empty
        // component, so "C:\a\\b" stops after "a" and a leading backslash yields nothing. An
        // absolute path's first component is its root, with the drive letter uppercased.
        for (std::string c = path.GetNextComponent(position); !c.empty(); c = path.GetNextComponent(position))
            components.push_back(c);
        EXPECT_EQ(components, expected);
    }
}

TEST(ZQPathParts, AbbreviatesDeepPaths)
{
    // Below one level the text becomes root, "...", then file name: "C:\a\b\c" gives "C:\...c". A
    // trailing backslash leaves an empty name, so "C:\a\" gives "C:\...".
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\a\\b\\c", "C:\\...c"},
        {"C:\\a", "C:\\a"},
        {"C:\\", "C:\\"},
        {"C:\\a\\", "C:\\..."},
        {"\\\\srv\\share\\a", "\\\\srv\\share\\a"},
        {"\\\\srv\\share\\a\\b", "\\\\srv\\share...b"},
    };
    for (const auto& [text, abbreviated] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZQPath(text).GetAbbreviated(), abbreviated);
    }
}

TEST(ZQPathEdit, RemoveFileNameStopsAtTheRoot)
{
    // A name directly under a drive root leaves the root with its backslash, while deeper parents
    // lose the separator. A path ending in a backslash is kept as it is, and a single relative
    // name leaves empty text. A UNC share root gains a backslash only when a name below it is
    // removed.
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\dir", "C:\\"},
        {"C:\\dir\\sub", "C:\\dir"},
        {"C:\\", "C:\\"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"dir", ""},
        {"\\\\srv\\share\\d", "\\\\srv\\share\\"},
        {"\\\\srv\\share", "\\\\srv\\share"},
    };
    for (const auto& [text, parent] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZQPath(text).GetParent().GetText(), parent);
        ZQPath path(text);
        EXPECT_EQ(path.RemoveFileName(), parent);
    }
}

TEST(ZQPathEdit, RemoveTrailingBackslashKeepsRoots)
{
    // Only roots keep their backslash (a drive root, a lone backslash and a UNC share root); any
    // other trailing backslash goes.
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\dir\\", "C:\\dir"}, {"C:\\", "C:\\"}, {"\\", "\\"}, {"", ""},
        {"\\\\srv\\share\\", "\\\\srv\\share\\"}, {"dir\\", "dir"}, {"C:\\dir", "C:\\dir"},
    };
    for (const auto& [text, result] : rows) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        path.RemoveTrailingBackslash();
        EXPECT_EQ(path.GetText(), result);
    }
}

TEST(ZQPathEdit, SmallEdits)
{
    // RemoveExtension drops only the file name's last extension and ignores dots in folder names.
    ZQPath path("C:\\d.x\\f.tar.gz");
    path.RemoveExtension();
    EXPECT_EQ(path.GetText(), "C:\\d.x\\f.tar");
    path = "C:\\d.x\\f";
    path.RemoveExtension();
    EXPECT_EQ(path.GetText(), "C:\\d.x\\f");

    path = "C:\\Base\\sub\\f";
    // RemovePrefix compares case-sensitively, needs the prefix to end at a separator and drops
    // that separator too; with no match the text is unchanged.
    EXPECT_EQ(path.RemovePrefix("C:\\base"), "C:\\Base\\sub\\f");
    EXPECT_EQ(path.RemovePrefix("C:\\Base"), "sub\\f");
    path = "C:\\Based\\f";
    EXPECT_EQ(path.RemovePrefix("C:\\Base"), "C:\\Based\\f");

    path = "c:\\a\\b";
    // MakeRoot keeps only the root and uppercases its drive letter.
    path.MakeRoot();
    EXPECT_EQ(path.GetText(), "C:\\");

    path = "a/b/" + kSo;
    // Replace swaps single bytes and leaves the multi-byte kSo intact.
    path.Replace('/', '\\');
    EXPECT_EQ(path.GetText(), "a\\b\\" + kSo);
}

TEST(ZQPathEdit, UnquoteAndQuoteIfNeeded)
{
    // Unquote removes a quote from either end independently and reports whether any went; a lone
    // quote leaves nothing.
    const std::tuple<const char*, bool, const char*> unquote[] = {
        {"\"a b\"", true, "a b"}, {"\"a", true, "a"}, {"a\"", true, "a"}, {"a", false, "a"}, {"", false, ""},
        {"\"", true, ""},
    };
    for (const auto& [text, removed, result] : unquote) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        EXPECT_EQ(path.Unquote(), removed);
        EXPECT_EQ(path.GetText(), result);
    }

    // QuoteIfNeeded trims surrounding spaces and tabs even when it adds no quotes, and quotes only
    // if a character needs it. Text already quoted reports true but stays untouched, outer spaces
    // included.
    const std::tuple<const char*, bool, const char*> quote[] = {
        {"C:\\a b", true, "\"C:\\a b\""},
        {"  C:\\a b\t", true, "\"C:\\a b\""},
        {"C:\\plain", false, "C:\\plain"},
        {" C:\\plain ", false, "C:\\plain"},
        {" \"C:\\a b\" ", true, " \"C:\\a b\" "},
        {"C:\\x(1)", true, "\"C:\\x(1)\""},
        {"", false, ""},
    };
    for (const auto& [text, quoted, result] : quote) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        EXPECT_EQ(path.QuoteIfNeeded(), quoted);
        EXPECT_EQ(path.GetText(), result);
    }

    // Each of these characters on its own makes quoting necessary, space included; the characters
    // in the last check and multi-byte text do not.
    for (const char c : std::string(" &()[]{}^=;!'+,`~")) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(ZQPath::NeedsQuotes(std::string("a") + c + "b"));
    }
    EXPECT_FALSE(ZQPath::NeedsQuotes("C:\\a-b_c.d@e#f$g%" + kSo));
}

TEST(ZQPathEdit, ResolveDriveRelativeOnlyForDriveRelativeText)
{
    // Only a drive letter with no backslash after it is resolved against the given current folder:
    // "D:" becomes that folder and "D:name" is joined under it. Anything else returns false and
    // stays unchanged.
    const std::tuple<const char*, bool, const char*> rows[] = {
        {"D:", true, "D:\\cur"},
        {"D:name", true, "D:\\cur\\name"},
        {"D:\\abs", false, "D:\\abs"},
        {"name", false, "name"},
    };
    for (const auto& [text, applied, result] : rows) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        EXPECT_EQ(path.ResolveDriveRelative("D:\\cur"), applied);
        EXPECT_EQ(path.GetText(), result);
    }
}

TEST(ZQPathNavigate, AppliesRelativeSteps)
{
    // ".." goes up one level and each further dot one level more, never past the root; a leading
    // backslash goes to the drive root, and names go down. A name starting with a dot otherwise
    // fails, keeping the steps already taken, while a drive or UNC path fails with no change. An
    // empty component, as in "c\\d", ends the walk with success.
    const std::tuple<const char*, const char*, bool, const char*> rows[] = {
        {"C:\\a\\b", "..\\c", true, "C:\\a\\c"},
        {"C:\\a\\b", "\\x", true, "C:\\x"},
        {"C:\\a\\b", "...", true, "C:\\"},
        {"C:\\a\\b", ".", true, "C:\\a\\b"},
        {"C:\\a\\b", "c\\d", true, "C:\\a\\b\\c\\d"},
        {"C:\\a\\b", ".x", false, "C:\\a\\b"},
        {"C:\\a\\b", "c\\.x\\d", false, "C:\\a\\b\\c"},
        {"C:\\a\\b", "D:\\x", false, "C:\\a\\b"},
        {"C:\\a\\b", "\\\\srv\\share", false, "C:\\a\\b"},
        {"C:\\a\\b", "c\\\\d", true, "C:\\a\\b\\c"},
        {"C:\\a", "....", true, "C:\\"},
        {"\\\\srv\\share\\a", "..\\b", true, "\\\\srv\\share\\b"},
    };
    for (const auto& [start, relative, ok, result] : rows) {
        SCOPED_TRACE(std::string(start) + " / " + relative);
        ZQPath path(start);
        EXPECT_EQ(path.Navigate(relative), ok);
        EXPECT_EQ(path.GetText(), result);
    }
}

// Dot names are applied to the path as Navigate applies them, but only
// "." and ".." are dot names here: an absolute path may name ".profile".
TEST(ZQPathEdit, ResolveDotNamesAppliesOnlyDotAndDotDot)
{
    // Only absolute paths are resolved, so relative and drive-relative text stays as it is. ".."
    // at the root is dropped, doubled backslashes collapse and a non-root loses its trailing
    // backslash. Names like "..." and "x." are kept, and the drive letter's case is left alone.
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\a\\..\\b\\.\\c", "C:\\b\\c"},
        {"c:\\a\\.", "c:\\a"},
        {"C:\\a\\..", "C:\\"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\a\\b\\..\\..\\..\\c\\", "C:\\c"},
        {"C:\\a\\\\b\\", "C:\\a\\b"},
        {"C:\\.profile\\...\\x.", "C:\\.profile\\...\\x."},
        {"\\\\srv\\share\\..\\d\\.", "\\\\srv\\share\\d"},
        {"\\\\srv", "\\\\srv"},
        {"a\\..\\b", "a\\..\\b"},
        {"C:a\\..", "C:a\\.."},
        {"", ""},
    };
    for (const auto& [text, resolved] : rows) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        path.ResolveDotNames();
        EXPECT_EQ(path.GetText(), resolved);
    }
}

// However the names climb, the work grows with the length of the text:
// each ".." forgets a name instead of cutting the text again.
TEST(ZQPathEdit, ResolveDotNamesTakesLongPathsInOneWalk)
{
    constexpr int kNames = 200000;
    std::string climbs = "C:\\tmp";
    std::string deep = "C:\\";
    // Builds 200000 climbs above C:\tmp, and a path 200000 names deep that then climbs all the way
    // back.
    for (int i = 0; i < kNames; ++i) {
        climbs += "\\..";
        deep += "a\\";
    }
    for (int i = 0; i < kNames; ++i)
        deep += "..\\";
    deep += "b";
    const auto start = std::chrono::steady_clock::now();
    ZQPath up(climbs);
    up.ResolveDotNames();
    ZQPath down(deep);
    down.ResolveDotNames();
    // A walk that cut the text at each ".." takes minutes here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Climbs past the root stop at C:\, so one walk ends at the root and the other one name below
    // it.
    EXPECT_EQ(up.GetText(), "C:\\");
    EXPECT_EQ(down.GetText(), "C:\\b");
}

TEST(ZQPathCompare, SameDirContainsAndInside)
{
    struct Row {
        const char *dir, *path;
        bool same, contains, inside;
    };
    // IsSameDir ignores ASCII case and a trailing backslash. Contains holds for the same folder or
    // any path below it at a separator, so "C:\ab" does not contain "C:\abc". An empty dir equals
    // and contains nothing, yet "C:\a" counts as inside an empty path.
    const Row rows[] = {
        {"C:\\a", "C:\\a", true, true, true},
        {"C:\\a", "c:\\A\\", true, true, true},
        {"C:\\a", "C:\\a\\b", false, true, false},
        {"C:\\ab", "C:\\abc", false, false, false},
        {"C:\\abc", "C:\\ab", false, false, false},
        {"C:\\", "C:\\x", false, true, false},
        {"C:\\a\\b", "C:\\a", false, false, true},
        {"\\\\srv\\share", "\\\\SRV\\Share\\d", false, true, false},
        {"", "C:\\a", false, false, false},
        {"C:\\a", "", false, false, true},
        // Full-width letters do not fold.
        {"C:\\\xEF\xBD\x81", "C:\\\xEF\xBC\xA1", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.dir) + " ? " + row.path);
        const ZQPath dir(row.dir);
        EXPECT_EQ(dir.IsSameDirText(row.path), row.same);
        EXPECT_EQ(dir.IsSameDir(ZQPath(row.path)), row.same);
        EXPECT_EQ(dir.IsOtherDir(row.path), !row.same);
        EXPECT_EQ(dir.Contains(row.path), row.contains);
        // IsInside asks whether this path lies inside the argument.
        EXPECT_EQ(dir.IsInside(row.path), row.inside);
    }
}

TEST(ZQPathCompare, EndsWith)
{
    const ZQPath path("C:\\Dir\\File.TXT");
    // The flag turns on ASCII case folding; an empty suffix matches, and a suffix longer than the
    // path does not, even with folding on.
    EXPECT_TRUE(path.EndsWith(".TXT", false));
    EXPECT_FALSE(path.EndsWith(".txt", false));
    EXPECT_TRUE(path.EndsWith(".txt", true));
    EXPECT_TRUE(path.EndsWith("", false));
    EXPECT_FALSE(path.EndsWith("X:\\Dir\\File.TXT.", true));
}

// A drive letter mapped to a temporary folder holding a file, a folder, a
// name with `*` and a name with an invalid UTF-8 byte.
class ZQPathDisk : public ::testing::Test {
protected:
    // m_tree is declared first, so it exists before m_drives maps T to its root.
    ZQPathDisk()
        : m_tree({"file.txt", "dir/", "Mixed/Inner/", "Mixed/Inner/leaf.txt", "a*b", "bad\xFFname"}),
          m_drives({{'T', m_tree.Root()}})
    {
    }

    // Star and Bad give the program's form of the two host names that contain odd bytes, used both
    // to compare with listings and to reach the files again.
    static std::string Star() { return plat::NameFromHost("a*b"); }
    static std::string Bad() { return plat::NameFromHost("bad\xFFname"); }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQPathDisk, MappedNamesAreSingleComponents)
{
    for (const std::string& name : {Star(), Bad()}) {
        SCOPED_TRACE(name);
        // Neither mapped name holds a backslash or *, so ZQPath takes each as one file name
        // directly under T:\.
        EXPECT_EQ(name.find('\\'), std::string::npos);
        EXPECT_EQ(name.find('*'), std::string::npos);
        EXPECT_EQ(ZQPath("T:\\" + name).GetFileName(), name);
        EXPECT_EQ(ZQPath("T:\\" + name).GetParent().GetText(), "T:\\");
    }
}

TEST_F(ZQPathDisk, KindTestsAndTheirErrors)
{
    struct Row {
        std::string text;
        bool directory, file, exists;
        plat::DWORD directoryError, fileError;
    };
    // Every failing test overwrites the value 12345 in both the object and the thread's last
    // error: IsDirectory on a file gives ERROR_FILE_EXISTS, and IsFile on a folder gives
    // ERROR_DIRECTORY. Names match without case, "fil*" is not matched as a pattern, and a missing
    // parent gives ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND.
    const Row rows[] = {
        {"T:\\file.txt", false, true, true, plat::ERROR_FILE_EXISTS, 0},
        {"T:\\FILE.TXT", false, true, true, plat::ERROR_FILE_EXISTS, 0},
        {"T:\\dir", true, false, true, 0, plat::ERROR_DIRECTORY},
        {"T:\\" + Star(), false, true, true, plat::ERROR_FILE_EXISTS, 0},
        {"T:\\" + Bad(), false, true, true, plat::ERROR_FILE_EXISTS, 0},
        {"T:\\fil*", false, false, false, plat::ERROR_FILE_EXISTS, plat::ERROR_DIRECTORY},
        {"T:\\missing", false, false, false, plat::ERROR_FILE_NOT_FOUND, plat::ERROR_FILE_NOT_FOUND},
        {"T:\\gone\\deeper", false, false, false, plat::ERROR_PATH_NOT_FOUND, plat::ERROR_PATH_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ZQPath path(row.text);

        plat::SetLastError(12345);
        EXPECT_EQ(path.IsDirectory(), row.directory);
        if (!row.directory) {
            EXPECT_EQ(path.GetLastError(), row.directoryError);
            EXPECT_EQ(plat::GetLastError(), row.directoryError);
        } else {
            EXPECT_EQ(path.GetLastError(), 0u);
        }

        plat::SetLastError(12345);
        EXPECT_EQ(path.IsFile(), row.file);
        if (!row.file) {
            EXPECT_EQ(path.GetLastError(), row.fileError);
            EXPECT_EQ(plat::GetLastError(), row.fileError);
        }

        EXPECT_EQ(path.Exists(), row.exists);
    }
}

// A name longer than the file system takes cannot be there: every test
// says so with ERROR_FILENAME_EXCED_RANGE, whatever form it has. The limit
// is the host name's bytes, so a name of invalid bytes (each three bytes in
// the program's form, one on the host) can exist far beyond 255 here.
TEST_F(ZQPathDisk, NamesTooLongForTheFileSystemAreNotThere)
{
    // Repeats a three-byte character, so 85 gives 255 bytes and 86 gives 258.
    const auto japanese = [](int characters) {
        std::string text;
        for (int i = 0; i < characters; ++i)
            text += "\xE3\x81\x82";  // あ
        return text;
    };
    m_tree.Add(std::string(255, 'e'));
    m_tree.Add(japanese(85));                   // 255 bytes
    m_tree.Add(std::string(250, '\xFF'));       // 750 bytes in the program's form
    struct Row {
        const char* what;
        std::string name;  // on the host
        bool exists;
    };
    const Row rows[] = {
        {"255 bytes", std::string(255, 'e'), true},
        {"256 bytes", std::string(256, 'e'), false},
        {"300 bytes", std::string(300, 'e'), false},
        {"Japanese, 255 bytes", japanese(85), true},
        {"Japanese, 258 bytes", japanese(86), false},
        {"invalid bytes, 250", std::string(250, '\xFF'), true},
        {"invalid bytes, 256", std::string(256, '\xFF'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ZQPath path("T:\\" + plat::NameFromHost(row.name));
        plat::SetLastError(0);
        EXPECT_EQ(path.Exists(), row.exists);
        EXPECT_EQ(path.IsFile(), row.exists);
        EXPECT_FALSE(path.IsDirectory());
        const plat::DWORD attributes = plat::GetFileAttributes(path.GetText());
        EXPECT_EQ(attributes != plat::INVALID_FILE_ATTRIBUTES, row.exists);
        // Each query on a too-long name, the raw GetFileAttributes call and a second Exists
        // included, leaves ERROR_FILENAME_EXCED_RANGE in the object and the thread.
        if (!row.exists) {
            EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILENAME_EXCED_RANGE);
            EXPECT_FALSE(path.Exists());
            EXPECT_EQ(path.GetLastError(), plat::ERROR_FILENAME_EXCED_RANGE);
            EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILENAME_EXCED_RANGE);
        }
    }
}

TEST_F(ZQPathDisk, RootsExistWhenTheirDriveDoes)
{
    EXPECT_TRUE(ZQPath("T:\\").Exists());
    // A bare drive letter in either case exists when its drive is mapped; Q: is not mapped, though
    // its index is still 16.
    EXPECT_TRUE(ZQPath("t:").Exists());
    EXPECT_FALSE(ZQPath("Q:\\").Exists());
    EXPECT_EQ(ZQPath("Q:\\").GetDriveIndex(), 16);
    EXPECT_FALSE(ZQPath("").Exists());
    // A first byte that is no letter is no drive at all.
    EXPECT_FALSE(ZQPath("\xE3\x81\x82:\\").Exists());
}

TEST_F(ZQPathDisk, EveryListedNameRoundTripsAndCanBeRemoved)
{
    std::set<std::string> listed;
    plat::WIN32_FIND_DATA data;
    // The listing must give the mapped names, the same text Star and Bad return, not the host
    // bytes.
    const plat::HANDLE find = plat::FindFirstFile("T:\\*", &data);
    ASSERT_NE(find, plat::INVALID_HANDLE_VALUE);
    do {
        listed.insert(data.cFileName);
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    EXPECT_EQ(listed, (std::set<std::string>{"file.txt", "dir", "Mixed", Star(), Bad()}));

    for (const std::string& name : {Star(), Bad(), std::string("file.txt")}) {
        SCOPED_TRACE(name);
        // The two-argument constructor joins "T:" and the name with a backslash, which GetLongPath
        // returns unchanged; plat::DeleteFile is handed the ZQPath itself.
        const ZQPath path("T:", name);
        EXPECT_TRUE(path.IsFile());
        EXPECT_EQ(path.GetLongPath().GetText(), "T:\\" + name);
        EXPECT_TRUE(plat::DeleteFile(path));
        EXPECT_FALSE(path.Exists());
    }
    EXPECT_FALSE(m_tree.Exists("a*b"));
    EXPECT_FALSE(m_tree.Exists("bad\xFFname"));
}

TEST_F(ZQPathDisk, RealCaseAndLongPath)
{
    // MakeRealCase rewrites each existing component in the case stored on disk and drops a missing
    // tail and a trailing backslash. GetLongPath gives the same for existing paths, but returns
    // the text unchanged when any part is missing.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"t:\\mixed\\inner\\LEAF.TXT", "T:\\Mixed\\Inner\\leaf.txt", "T:\\Mixed\\Inner\\leaf.txt"},
        {"t:\\mixed\\inner\\gone", "T:\\Mixed\\Inner", "t:\\mixed\\inner\\gone"},
        {"T:\\MIXED\\", "T:\\Mixed", "T:\\Mixed"},
    };
    for (const auto& [text, realCase, longPath] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZQPath(text).GetLongPath().GetText(), longPath);
        ZQPath path(text);
        EXPECT_EQ(path.MakeRealCase().GetText(), realCase);
        EXPECT_EQ(path.GetText(), realCase);
    }
    const ZQPath missing("T:\\Mixed\\gone\\x");
    missing.GetLongPath();
    // GetLongPath records ERROR_FILE_NOT_FOUND as the last error even on a const object, here for
    // the missing "gone" folder.
    EXPECT_EQ(missing.GetLastError(), plat::ERROR_FILE_NOT_FOUND);
}

// The real case of a path with dot names is that of the folder it names:
// a search for ".." answers ".", and "x." also finds "x".
TEST_F(ZQPathDisk, RealCaseAppliesDotNamesAndTakesOnlyTheNamedEntry)
{
    m_tree.Add("dots./");
    m_tree.Add("dots/");
    m_tree.Add("dir/.../");
    // Names that differ only in case, each also matching the other's
    // pattern: the one named exactly is the one meant.
    m_tree.Add("twin./");
    m_tree.Add("TWIN./");
    const std::pair<const char*, const char*> rows[] = {
        {"T:\\mixed\\inner\\..\\..\\dir", "T:\\dir"},
        {"t:\\Mixed\\.\\inner\\.", "T:\\Mixed\\Inner"},
        {"T:\\dir\\..", "T:\\"},
        {"T:\\..\\..\\MIXED", "T:\\Mixed"},
        {"T:\\dots.\\", "T:\\dots."},
        {"T:\\dir\\...\\", "T:\\dir\\..."},
        {"T:\\twin.", "T:\\twin."},
        {"T:\\TWIN.", "T:\\TWIN."},
    };
    for (const auto& [text, realCase] : rows) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        EXPECT_EQ(path.MakeRealCase().GetText(), realCase);
    }
}

TEST_F(ZQPathDisk, ClimbsToTheNearestExistingDirectory)
{
    // ClimbToExistingDir drops names until an existing folder remains and reports whether it
    // changed the text. A file is no folder, so T:\file.txt climbs to T:\. A UNC server is left as
    // it is and reports false.
    const std::tuple<const char*, bool, const char*> rows[] = {
        {"T:\\Mixed\\Inner", false, "T:\\Mixed\\Inner"},
        {"T:\\Mixed\\gone\\deeper", true, "T:\\Mixed"},
        {"T:\\Mixed\\gone\\deeper\\", true, "T:\\Mixed"},
        {"T:\\gone\\", true, "T:\\"},
        {"T:\\file.txt", true, "T:\\"},
        {"T:\\", false, "T:\\"},
        {"\\\\server", false, "\\\\server"},
    };
    for (const auto& [text, climbed, result] : rows) {
        SCOPED_TRACE(text);
        ZQPath path(text);
        EXPECT_EQ(path.ClimbToExistingDir(), climbed);
        EXPECT_EQ(path.GetText(), result);
    }
}

TEST_F(ZQPathDisk, ExecutablesByExtensionOrContent)
{
    m_tree.Add("prog", std::string("\x7f" "ELF\x02\x01\x01", 7));
    m_tree.Add("script", "#!/bin/sh\necho\n");
    m_tree.Add("saver.SCR", "text");
    // prog and script have no executable extension and count by their content; saver.SCR and x.pif
    // count by extension alone, in upper case or with no file there.
    const std::pair<const char*, bool> rows[] = {
        {"T:\\prog", true},      {"T:\\script", true}, {"T:\\saver.SCR", true}, {"T:\\x.pif", true},
        {"T:\\file.txt", false}, {"T:\\dir", false},   {"T:\\missing", false},
    };
    for (const auto& [text, executable] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZQPath(text).IsExecutable(), executable);
    }
}

TEST_F(ZQPathDisk, VolumeAndShortNames)
{
    // An unmapped drive gives an empty file system name; the short path of an existing file is its
    // own text, and that of a missing one is empty.
    EXPECT_FALSE(ZQPath("T:\\file.txt").GetFileSystemName().empty());
    EXPECT_TRUE(ZQPath("Q:\\file.txt").GetFileSystemName().empty());
    EXPECT_EQ(ZQPath("T:\\file.txt").GetShortPath().GetText(), "T:\\file.txt");
    EXPECT_TRUE(ZQPath("T:\\missing").GetShortPath().IsEmpty());
}

TEST(ZQPathSpecial, FoldersComeFromTheUsersDirectories)
{
    // A ZQPrivateHome lives for the whole test, so both folder queries run while it exists.
    const ZQPrivateHome home;
    const ZQPath documents = ZQPath::SetPersonalDir();
    EXPECT_FALSE(documents.IsEmpty());
    EXPECT_TRUE(documents.IsAbsolute());

    // The temp folder comes back without a trailing backslash and must exist as a directory.
    const ZQPath temp = ZQPath::SetTempDir();
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_FALSE(temp.HasTrailingBackslash());
    EXPECT_TRUE(temp.IsDirectory());
}

}  // namespace
