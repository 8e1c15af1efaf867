/*
 * Exercises korvel::Document loading and saving XML settings files under a temporary tree mapped
 * to drive T:. Each test loads through the Loaded helper, which checks the LoadResult and prints
 * korvel's last error text on a mismatch, then edits with MakeNode and saves. The cases cover
 * round-tripping awkward attribute values and missing or unreadable files. They also cover the
 * .bak copy kept before saving over a damaged file, injected save faults, and files that are
 * pipes, devices, folders or links. The rest test non-UTF-8 encodings through a pluggable legacy
 * decoder and which XML node types are read.
 */
#include "korvel/Component.h"
#include "korvel/Document.h"
#include "platform/LastError.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

using korvel::Document;
using korvel::Element;
using korvel::LoadResult;
using korvel::Path;
using korvel::Step;

namespace {

namespace fs = std::filesystem;

// Stands in for the program's CP932 decoder: knows "あ" and "い".
std::string FakeShiftJis(std::string_view bytes)
{
    // Replaces each listed two-byte sequence with the UTF-8 character beside it and leaves every
    // other byte alone.
    std::string text(bytes);
    for (auto [from, to] : {std::pair{"\x82\xA0", "あ"}, std::pair{"\x82\xA2", "い"}}) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, 2, to);
    }
    return text;
}

class KorvelDocumentTest : public ::testing::Test {
protected:
    // The settings folder exists from the start and T maps to the tree root, so File names resolve
    // inside tree/settings.
    KorvelDocumentTest() : tree({"settings/"}), drives({{'T', tree.Root()}}) {}

    void TearDown() override
    {
        // Reset after each test so a decoder or injected fault set by one test does not change
        // what the next one loads or saves.
        korvel::SetLegacyDecoder(nullptr);
        plat::ClearFaults();
    }

    static std::string File(const std::string& name) { return "T:\\settings\\" + name; }

    std::unique_ptr<Document> Loaded(const std::string& name, LoadResult expected = LoadResult::Loaded)
    {
        std::unique_ptr<Document> document = Document::Create();
        // The error text is printed only on a mismatch, to show why korvel chose its result.
        EXPECT_EQ(document->Load(File(name)), expected) << korvel::GetLastErrorText();
        return document;
    }

    ZQTempTree tree;
    ZQScopedDrives drives;
};

}  // namespace

TEST_F(KorvelDocumentTest, RoundTripKeepsJapaneseAndHostileValues)
{
    // Quotes, markup characters and entities, tab and newlines, control characters, edge spaces, a
    // value shaped like a path predicate and a non-ASCII path; each must come back byte for byte
    // from both attributes.
    const std::string values[] = {
        "C:\\日本語\\フォルダ",
        "say \"hi\"",
        "<tag> & &amp; 'apos'",
        "tab\there\nnew line\r\nend",
        std::string("ctrl\x01\x1F"),
        "  leading and trailing  ",
        "]/[@x=\"1\"]",
        "\xEF\x80\xBC",  // a host name character mapped into the private area
    };
    auto document = Document::Create();
    // Creates /history and the numbered page as needed and returns the page element.
    Element page = document->MakeNode("/history/page[@no=\"1\"]");
    for (const std::string& value : values)
        page.AppendChild(Step("item").Attr("dir", value).Attr("csr", value));
    ASSERT_TRUE(document->Save(File("h.xml"))) << korvel::GetLastErrorText();
    EXPECT_EQ(document->GetFilePath(), File("h.xml"));

    auto loaded = Loaded("h.xml");
    const Element read = loaded->SelectNode("/history/page[@no=\"1\"]");
    ASSERT_EQ(read.GetChildCount(), static_cast<int>(std::size(values)));
    for (int i = 0; i < read.GetChildCount(); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(read.GetChild(i).GetAttribute("dir"), values[i]);
        EXPECT_EQ(read.GetChild(i).GetAttribute("csr"), values[i]);
        // The same value selects it through a built step.
        EXPECT_EQ(loaded->SelectNode(Path(Step("history")) / Step("page") / Step("item").Attr("dir", values[i])),
                  read.GetChild(i));
    }
    const std::string text = tree.Read("settings/h.xml");
    // rfind from position 0 checks that the declaration is at the very start.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    // Non-ASCII text is stored as its UTF-8 bytes rather than as character references.
    EXPECT_NE(text.find("C:\\日本語\\フォルダ"), std::string::npos) << "written as UTF-8";
}

TEST_F(KorvelDocumentTest, MissingFileGivesAnEmptyDocumentAndKeepsThePath)
{
    // A missing file gives Missing and no root, but the document keeps the path, so Save with no
    // argument writes there; nothing existed before, so no .bak appears.
    auto document = Loaded("none.xml", LoadResult::Missing);
    EXPECT_FALSE(document->GetRootElement());
    document->MakeNode("/jump/page[@no=\"1\"]");
    ASSERT_TRUE(document->Save());
    EXPECT_TRUE(tree.Exists("settings/none.xml"));
    EXPECT_FALSE(tree.Exists("settings/none.xml.bak"));

    // Load("") reads the kept file again, dropping what was changed since.
    document->MakeNode("/jump/page[@no=\"2\"]");
    EXPECT_EQ(document->Load(), LoadResult::Loaded);
    EXPECT_FALSE(document->NodeExists("/jump/page[@no=\"2\"]"));

    // A file in a folder that does not exist also reads as Missing.
    EXPECT_EQ(Document::Create()->Load(File("nofolder\\x.xml")), LoadResult::Missing);
    // A new document with no path has nothing to save to.
    EXPECT_FALSE(Document::Create()->Save()) << "no path to save to";
}

TEST_F(KorvelDocumentTest, UnreadableFileIsCopiedAsideBeforeTheFirstSaveOverIt)
{
    const struct {
        const char* name;
        std::string contents;
    } rows[] = {
        {"half.xml", "<jump active=\"1\"><page no=\"1\"><item key=\"C1\" dest=\"C:\\a\""},
        {"empty.xml", ""},
        {"text.xml", "not xml at all"},
        {"deep.xml", [] {
             // 300 nested elements are read as Unreadable, like the truncated, empty and non-XML
             // rows.
             std::string deep;
             for (int i = 0; i < 300; ++i)
                 deep += "<a>";
             for (int i = 0; i < 300; ++i)
                 deep += "</a>";
             return deep;
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tree.Add(std::string("settings/") + row.name, row.contents);
        auto document = Loaded(row.name, LoadResult::Unreadable);
        EXPECT_FALSE(korvel::GetLastErrorText().empty());
        EXPECT_FALSE(document->GetRootElement());
        // The kept copy name is fixed when the damage is found, before any save.
        EXPECT_EQ(korvel::GetKeptCopy(File(row.name)), File(row.name) + ".bak") << "named as soon as it is read";
        // The same damage read again is kept once.
        Loaded(row.name, LoadResult::Unreadable);
        EXPECT_FALSE(tree.Exists(std::string("settings/") + row.name + ".bak2"));

        // Any document saving over it keeps the old bytes first, once.
        auto other = Document::Create();
        other->MakeNode("/jump");
        // A different document saving to the same name first copies the damaged bytes to .bak. Its
        // second save leaves .bak with the original bytes, not those of its first save.
        ASSERT_TRUE(other->Save(File(row.name)));
        EXPECT_EQ(tree.Read(std::string("settings/") + row.name + ".bak"), row.contents);
        other->MakeNode("/jump/page");
        ASSERT_TRUE(other->Save());
        EXPECT_EQ(tree.Read(std::string("settings/") + row.name + ".bak"), row.contents);
    }
}

TEST_F(KorvelDocumentTest, SaveFailuresKeepTheOldFile)
{
    tree.Add("settings/keep.xml", "<jump/>");
    auto document = Loaded("keep.xml");
    document->MakeNode("/jump/page");
    // The write of keep.xml fails: the save returns false, its error names the file, and the file
    // keeps its old contents.
    plat::InjectFault("WriteSettingsFile", 28 /* ERROR_HANDLE_DISK_FULL */, "keep.xml");
    EXPECT_FALSE(document->Save());
    EXPECT_NE(korvel::GetLastErrorText().find("keep.xml"), std::string::npos);
    EXPECT_EQ(tree.Read("settings/keep.xml"), "<jump/>");

    // When the damaged file cannot be kept aside, it is not written over.
    plat::ClearFaults();
    tree.Add("settings/bad.xml", "<jump");
    // With KeepCopy failing, the damaged file gets no kept copy name, and saving over it is
    // refused rather than losing its bytes.
    plat::InjectFault("KeepCopy", 5, "bad.xml");
    Loaded("bad.xml", LoadResult::Unreadable);
    EXPECT_EQ(korvel::GetKeptCopy(File("bad.xml")), "");
    EXPECT_FALSE(document->Save(File("bad.xml")));
    EXPECT_NE(korvel::GetLastErrorText().find("bad.xml"), std::string::npos);
    EXPECT_EQ(tree.Read("settings/bad.xml"), "<jump");
    EXPECT_FALSE(tree.Exists("settings/bad.xml.bak"));
    plat::ClearFaults();
    // Once copies can be kept again, the save puts the old bytes aside first; afterwards
    // GetKeptCopy is empty because the file is whole.
    EXPECT_TRUE(document->Save(File("bad.xml")));
    EXPECT_EQ(tree.Read("settings/bad.xml.bak"), "<jump");
    EXPECT_EQ(korvel::GetKeptCopy(File("bad.xml")), "") << "saved whole since";
}

// A pipe, a device or a folder where a settings file belongs is neither
// waited on nor read nor written over; a read-only file is not saved over;
// a link stays a link, written through where its target can be made.
TEST_F(KorvelDocumentTest, SettingsFilesAreReadAndSavedAsWhatTheyAre)
{
    // folder.xml is a directory, zero.xml links to a device, and offline.xml links into a folder
    // that is never made. elsewhere.xml links into real/, made only after the link.
    tree.Add("settings/folder.xml/");
    tree.Add("settings/readonly.xml", "<jump/>");
    fs::permissions(tree.Host("settings/readonly.xml"), fs::perms::owner_read);
    // A named pipe, whose open for reading blocks until a writer appears.
    ASSERT_EQ(::mkfifo(tree.Host("settings/pipe.xml").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", tree.Host("settings/zero.xml"));
    fs::create_symlink(tree.Host("offline/jump_dir.xml"), tree.Host("settings/offline.xml"));
    fs::create_symlink(tree.Host("real/jump_dir.xml"), tree.Host("settings/elsewhere.xml"));
    tree.Add("real/");
    struct Row {
        const char* name;
        LoadResult loaded;
        bool saved;
    };
    const Row rows[] = {
        {"pipe.xml", LoadResult::Unreadable, false},
        {"zero.xml", LoadResult::Unreadable, false},
        {"folder.xml", LoadResult::Unreadable, false},
        {"readonly.xml", LoadResult::Loaded, false},
        {"offline.xml", LoadResult::Missing, false},
        {"elsewhere.xml", LoadResult::Missing, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string host = tree.Host(std::string("settings/") + row.name);
        // lstat reads the name itself, so a link's own inode and mode are compared, not its
        // target's.
        struct stat before {};
        ::lstat(host.c_str(), &before);
        std::unique_ptr<Document> document = Loaded(row.name, row.loaded);
        document->MakeNode("/jump/page");
        // Every failed save must name the file in the error text.
        EXPECT_EQ(document->Save(), row.saved);
        if (!row.saved) {
            EXPECT_NE(korvel::GetLastErrorText().find(row.name), std::string::npos) << korvel::GetLastErrorText();
        }
        struct stat after {};
        ::lstat(host.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the name names what it named";
        EXPECT_EQ(after.st_mode, before.st_mode);
        // None of these rows is copied aside, the unreadable ones included.
        EXPECT_FALSE(tree.Exists(std::string("settings/") + row.name + ".bak"));
    }
    EXPECT_EQ(tree.Read("settings/readonly.xml"), "<jump/>");
    // The failed save through offline.xml did not create its target's folder.
    EXPECT_FALSE(tree.Exists("offline"));
    // The save through elsewhere.xml wrote its target and left the link in place.
    EXPECT_NE(tree.Read("real/jump_dir.xml").find("<page"), std::string::npos);
}

TEST_F(KorvelDocumentTest, FilesNotInUtf8AreDecoded)
{
    const std::string shiftJis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><jump><item title=\"\x82\xA0\"/></jump>";
    const std::string undeclared = "<jump><item title=\"\x82\xA2\"/></jump>";
    tree.Add("settings/sjis.xml", shiftJis);
    tree.Add("settings/plain.xml", undeclared);

    // Without the program's decoder such a file cannot be read (and is kept).
    Loaded("sjis.xml", LoadResult::Unreadable);

    // From here on, files declared Shift_JIS or with no declaration go through FakeShiftJis.
    korvel::SetLegacyDecoder(&FakeShiftJis);
    EXPECT_EQ(Loaded("sjis.xml")->SelectNode("/jump/item").GetAttribute("title"), "あ");
    auto plain = Loaded("plain.xml");
    EXPECT_EQ(plain->SelectNode("/jump/item").GetAttribute("title"), "い");
    ASSERT_TRUE(plain->Save());
    // Saving writes UTF-8, so the character appears as itself in the file.
    EXPECT_NE(tree.Read("settings/plain.xml").find("title=\"い\""), std::string::npos) << "saved as UTF-8";

    // A UTF-8 byte order mark before the root element is skipped.
    tree.Add("settings/bom.xml", "\xEF\xBB\xBF<jump><item title=\"う\"/></jump>");
    EXPECT_EQ(Loaded("bom.xml")->SelectNode("/jump/item").GetAttribute("title"), "う");
    // UTF-16 little-endian with its byte order mark, built by putting a zero byte after each ASCII
    // byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<jump><item title=\"x\"/></jump>")) {
        utf16 += c;
        utf16 += '\0';
    }
    tree.Add("settings/utf16.xml", utf16);
    EXPECT_EQ(Loaded("utf16.xml")->SelectNode("/jump/item").GetAttribute("title"), "x");
}

TEST_F(KorvelDocumentTest, ReadsOnlyElementsAndAttributes)
{
    // A declaration, a comment, text, CDATA and a processing instruction surround two page
    // elements.
    tree.Add("settings/mixed.xml",
             "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<jump active=\"2\">text<page no=\"1\"/><![CDATA[x]]>"
             "<?pi data?><page no=\"2\" title=\"&lt;&quot;&#x41;\"/></jump>");
    auto document = Loaded("mixed.xml");
    const Element root = document->GetRootElement();
    EXPECT_EQ(root.GetName(), "jump");
    EXPECT_EQ(root.GetAttribute("active"), "2");
    // Only the two page elements count as children.
    ASSERT_EQ(root.GetChildCount(), 2);
    // Entity and character references in attribute values are decoded.
    EXPECT_EQ(root.GetChild(1).GetAttribute("title"), "<\"A");
}
