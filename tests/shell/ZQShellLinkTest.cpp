/*
 * Tests shortcut files: round trips through Save and Load, Encode and Decode on byte strings,
 * shortcuts built by hand as another program would write them, and damaged input. The fixture maps
 * to drive T a temporary tree with a folder, a file whose name has non-ASCII text and a space, and
 * a subfolder. Bytes and Header assemble raw shortcut bytes in little-endian order, so each test
 * sets flags, sizes and offsets directly.
 */
#include "shell/ZQShellLink.h"

#include "platform/FileApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class ZQShellLinkTest : public ::testing::Test {
protected:
    ZQShellLinkTest() : m_tree({"d/", "d/日本 語.txt", "d/sub/"}), m_drives({{'T', m_tree.Root()}}) {}

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

/// Little-endian bytes for hand-made shortcuts, as another program writes them.
class Bytes {
public:
    // Writes the low 16 bits, low byte first; any higher bits are dropped.
    Bytes& U16(std::uint32_t v)
    {
        m_text += static_cast<char>(v & 0xFF);
        m_text += static_cast<char>(v >> 8 & 0xFF);
        return *this;
    }
    // The low half then the high half gives four little-endian bytes.
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& Raw(const std::string& text)
    {
        m_text += text;
        return *this;
    }
    Bytes& Zeros(std::size_t count) { return Raw(std::string(count, '\0')); }
    const std::string& Text() const { return m_text; }
    std::size_t Size() const { return m_text.size(); }

private:
    std::string m_text;
};

const std::string kClsid("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);

/// A shortcut header with `flags`.
Bytes Header(std::uint32_t flags)
{
    Bytes b;
    // After the 0x4C size, 16 identifier bytes and 4 flag bytes, 4 + 16 + 4 = 24 bytes are
    // written, so zeros fill the rest up to 0x4C.
    b.U32(0x4C).Raw(kClsid).U32(flags).Zeros(0x4C - 24);
    return b;
}

TEST_F(ZQShellLinkTest, ASavedShortcutLoadsBackWithItsFields)
{
    ZQShellLink link;
    const ZQPath target = "T:\\d\\日本 語.txt";
    // The Japanese target and description check that non-ASCII text survives the round trip.
    ASSERT_TRUE(link.Save("T:\\d\\link.lnk", target, "T:\\d", "T:\\d\\日本 語.txtへのショートカット"));
    ZQShellLink loaded;
    ASSERT_TRUE(loaded.Load("T:\\d\\link.lnk"));
    EXPECT_EQ(loaded.GetTarget().GetText(), target.GetText());
    EXPECT_EQ(loaded.GetWorkingDirectory().GetText(), "T:\\d");
    EXPECT_EQ(loaded.GetDescription(), "T:\\d\\日本 語.txtへのショートカット");
    // Arguments that were never given load back as an empty string.
    EXPECT_EQ(loaded.GetArguments(), "");
}

TEST_F(ZQShellLinkTest, ANetworkTargetKeepsItsShareAndPath)
{
    const std::string bytes = ZQShellLink::Encode("\\\\server\\share\\dir\\a.txt", "-x", "\\\\server\\share", "");
    ZQShellLink link;
    ASSERT_TRUE(link.Decode(bytes));
    EXPECT_EQ(link.GetTarget().GetText(), "\\\\server\\share\\dir\\a.txt");
    EXPECT_EQ(link.GetArguments(), "-x");
    EXPECT_EQ(link.GetWorkingDirectory().GetText(), "\\\\server\\share");
}

TEST_F(ZQShellLinkTest, AShortcutWhoseTargetIsGoneDoesNotLoad)
{
    ZQShellLink link;
    ASSERT_TRUE(link.Save("T:\\d\\gone.lnk", "T:\\d\\sub", "T:\\d", ""));
    // Removing the target leaves the saved shortcut pointing nowhere, so Load must fail and leave
    // the target empty.
    ASSERT_TRUE(plat::RemoveDirectory("T:\\d\\sub"));
    ZQShellLink loaded;
    EXPECT_FALSE(loaded.Load("T:\\d\\gone.lnk"));
    EXPECT_TRUE(loaded.GetTarget().IsEmpty());
    // A file that is not a shortcut fails, as does one that does not exist.
    EXPECT_FALSE(loaded.Load("T:\\d\\日本 語.txt"));
    EXPECT_FALSE(loaded.Load("T:\\d\\none.lnk"));
}

TEST_F(ZQShellLinkTest, AShortcutFromElsewhereIsReadPastItsItemListInItsCodePage)
{
    // An item-ID list we do not read, link information with the short
    // header (narrow strings only: the base path and a suffix), and narrow
    // string data in CP932 ("説明" for the name).
    Bytes info;
    // Volume data starts right after the seven-field 0x1C-byte header and is 0x11 bytes: four
    // fields and a single zero byte for an empty label.
    const std::uint32_t volumeAt = 0x1C;
    const std::uint32_t baseAt = volumeAt + 0x11;
    const std::string base = "T:\\d\\";
    // With base "T:\\d\\" of 5 bytes: baseAt = 0x2D = 45, suffixAt = 45 + 5 + 1 = 51, and infoSize
    // = 51 + 3 + 1 = 55.
    const std::uint32_t suffixAt = baseAt + static_cast<std::uint32_t>(base.size()) + 1;
    const std::string suffix = "sub";
    const std::uint32_t infoSize = suffixAt + static_cast<std::uint32_t>(suffix.size()) + 1;
    // The seven header fields; the network offset is 0 because only the local volume and base path
    // are given.
    info.U32(infoSize).U32(0x1C).U32(1).U32(volumeAt).U32(baseAt).U32(0).U32(suffixAt);
    info.U32(0x11).U32(3).U32(0x1234).U32(0x10).Zeros(1);
    info.Raw(base).Zeros(1).Raw(suffix).Zeros(1);
    ASSERT_EQ(info.Size(), infoSize);

    const std::string name = "\x90\xE0\x96\xBE";  // CP932
    // Flags 0x1, 0x2, 0x4 and 0x10 announce an item list, link information, a name and a working
    // directory, the parts written below in that order.
    Bytes link = Header(0x1 | 0x2 | 0x4 | 0x10);
    // List size 8: one item of size 6 (its 2-byte size plus 4 bytes) and a 2-byte terminator.
    link.U16(8).U16(6).Raw("\x1F\x50\x01\x02").U16(0);
    link.Raw(info.Text());
    // Without the wide-string flag the count is in bytes of narrow text, 4 here.
    link.U16(static_cast<std::uint32_t>(name.size())).Raw(name);
    link.U16(4).Raw("T:\\d");
    link.U32(0);

    ZQShellLink decoded;
    ASSERT_TRUE(decoded.Decode(link.Text()));
    // The target is the base path joined with the suffix: "T:\\d\\" + "sub".
    EXPECT_EQ(decoded.GetTarget().GetText(), "T:\\d\\sub");
    EXPECT_EQ(decoded.GetDescription(), "説明");
    EXPECT_EQ(decoded.GetWorkingDirectory().GetText(), "T:\\d");
}

TEST_F(ZQShellLinkTest, ARelativePathAloneIsTakenFromTheShortcutsFolder)
{
    // Flags 0x8 and 0x80: only a relative path, stored as wide strings.
    Bytes link = Header(0x8 | 0x80);
    std::string relative;
    // Each ASCII character followed by a zero byte gives little-endian UTF-16, so the count of 8
    // below is in characters, not bytes.
    for (const char c : std::string("..\\d\\sub")) {
        relative += c;
        relative += '\0';
    }
    link.U16(8).Raw(relative).U32(0);
    ZQShellLink decoded;
    // The second argument is the shortcut's own folder; "..\\d\\sub" taken from T:\\d resolves to
    // T:\\d\\sub.
    ASSERT_TRUE(decoded.Decode(link.Text(), "T:\\d"));
    EXPECT_EQ(decoded.GetTarget().GetText(), "T:\\d\\sub");
}

TEST_F(ZQShellLinkTest, ADamagedShortcutIsRefusedWithoutReadingPastItsEnd)
{
    const std::string good = ZQShellLink::Encode("T:\\d\\日本 語.txt", "-a", "T:\\d", "説明");
    ZQShellLink link;
    ASSERT_TRUE(link.Decode(good));
    // Every copy cut short before the extra data, which is not read: the
    // bytes are copied so that the sanitizer sees a read past the end.
    for (std::size_t size = 0; size < good.size() - 4; ++size) {
        SCOPED_TRACE(size);
        const std::string cut = good.substr(0, size);
        ZQShellLink shortened;
        EXPECT_FALSE(shortened.Decode(cut));
    }
    // Sizes, offsets and counts that point outside the file.
    const std::uint32_t infoAt = 0x4C;
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // Each value is written little-endian over four bytes at its offset; the offsets at 28 and 32
    // lie past the short 0x1C header, so these entries need Encode to write the longer link
    // information header.
    const Damage damages[] = {
        {"header size", 0, 0x4D},
        {"link information size", infoAt, 0xFFFFFFF0},
        {"link information header size", infoAt + 4, 0x7FFFFFFF},
        {"wide base path offset", infoAt + 28, 0x00FFFFFF},
        {"wide suffix offset", infoAt + 32, 0x00FFFFFF},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bad = good;
        for (int i = 0; i < 4; ++i)
            bad[damage.at + static_cast<std::size_t>(i)] = static_cast<char>(damage.value >> (8 * i) & 0xFF);
        ZQShellLink decoded;
        EXPECT_FALSE(decoded.Decode(bad));
        // A refused decode leaves no target behind.
        EXPECT_TRUE(decoded.GetTarget().IsEmpty());
    }
    // A string count larger than what follows.
    Bytes counted = Header(0x4 | 0x80);
    // A count of 0xFFFF wide characters, with only one character following.
    counted.U16(0xFFFF).Raw(std::string("a\0", 2));
    EXPECT_FALSE(link.Decode(counted.Text()));
}

}  // namespace
