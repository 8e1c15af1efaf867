#include "common/text/ZQCodec.h"

#include "platform/CodePageApi.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Encoding = ZQCodec::Encoding;

const char* NameOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return "Shift_JIS";
    case Encoding::EucJp:
        return "EUC-JP";
    case Encoding::Jis:
        return "JIS";
    case Encoding::Utf8:
        break;
    }
    return "UTF-8";
}

// ASCII, kana of both widths, kanji, the marks the lists use, symbols and
// the NEC row 13, with line ends.
const std::string kSample = "File 一覧.txt\r\nｱｲｳｴｵ あいう アイウ ×☆○★\n①Ⅱ～∥－∵￢ ΩЖ─┼ \\~\n";
// Characters CP932 has only in its IBM rows, which JIS cannot carry.
const std::string kIbmRows = "纊髙￤ⅰ\n";

TEST(ZQCodecTest, DecodeMapsEachEncoding)
{
    struct Row {
        Encoding encoding;
        std::string bytes;
        std::string text;
    };
    const Row rows[] = {
        {Encoding::ShiftJis, "\x82\xA0\x83\x41", "あア"},
        {Encoding::ShiftJis, "\xB1\xDE", "ｱﾞ"},
        {Encoding::ShiftJis, "\\~\x81\x60\x87\x40", "\\~～①"},
        {Encoding::ShiftJis, "\xFB\xFC\xED\x40", "髙纊"},
        {Encoding::EucJp, "\xA4\xA2\xA5\xA2", "あア"},
        {Encoding::EucJp, "\x8E\xB1\x8F\xB0\xA1", "ｱ丂"},
        {Encoding::EucJp, "\xA1\xC1\xAD\xA1", "～①"},
        {Encoding::Jis, "a\x1B$B$\"%\"\x1B(Bb", "aあアb"},
        {Encoding::Jis, "\x1B$@$\"\x1B(J\\", "あ\\"},
        {Encoding::Jis, "\x1B(I1^\x1B(B", "ｱﾞ"},
        {Encoding::Jis, "\x1B$B-!!A\x1B(B", "①～"},
        {Encoding::Jis, "\x1B$B$\"\r\n$$", "あ\r\nい"},   // no reset before the line end
        {Encoding::Utf8, "aあ😀", "aあ😀"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.encoding)) + ": " + row.text);
        EXPECT_EQ(ZQCodec::Decode(row.encoding, row.bytes), row.text);
    }
}

// Each undecodable unit becomes one substitute and the text around it
// survives; a well-formed but unassigned double-byte code is one unit.
TEST(ZQCodecTest, DecodeSubstitutesUndecodableUnits)
{
    struct Row {
        Encoding encoding;
        std::string bytes;
        std::string text;
    };
    const Row rows[] = {
        {Encoding::ShiftJis, "a\x80z", "a?z"},
        {Encoding::ShiftJis, "a\x81", "a?"},                 // lead byte at the end
        {Encoding::ShiftJis, "\x81\x20z", "? z"},            // lead byte before a non-trail
        {Encoding::ShiftJis, "\x85\x40z", "?z"},             // unassigned code, one unit
        {Encoding::ShiftJis, "\xFD\xFE\xFF", "???"},
        {Encoding::EucJp, "\xA4" "a", "?a"},
        {Encoding::EucJp, "a\xA4", "a?"},
        {Encoding::EucJp, "\xA9\xA1z", "?z"},                // unassigned row
        {Encoding::EucJp, "\x8F\xA1" "a", "??a"},
        {Encoding::EucJp, "a\xFF", "a?"},
        {Encoding::Jis, "\x1B$(D0!", "?$(D0!"},              // unknown escape sequence
        {Encoding::Jis, "a\x1B", "a?"},
        {Encoding::Jis, "\x1B$B$\n", "?\n"},                 // half a double-byte code
        {Encoding::Jis, "\x1B$B)!\x1B(B", "?"},              // unassigned JIS row
        {Encoding::Jis, "\x1B(I`\x1B(B", "?"},               // beyond the kana
        {Encoding::Jis, "a\xA4\xA2", "a??"},                 // eight-bit bytes
        {Encoding::Utf8, "a\xFF\xC0\x80z", "a???z"},
        {Encoding::Utf8, "\xE3\x81", "??"},
        {Encoding::Utf8, "\xED\xA0\x80", "???"},             // surrogate
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.encoding)) + ": " + row.text);
        EXPECT_EQ(ZQCodec::Decode(row.encoding, row.bytes, "?"), row.text);
    }
    EXPECT_EQ(ZQCodec::Decode(Encoding::ShiftJis, "a\x80z"), "a\uFFFDz");
    EXPECT_EQ(ZQCodec::Decode(Encoding::ShiftJis, "a\x80\x81", ""), "a");
}

// Decoding the plain way, with iconv from the front of what is left and a
// substitute at each undecodable unit: what Decode must answer however it
// gets there.
std::string DecodeWithIconv(Encoding encoding, std::string_view bytes)
{
    const bool shiftJis = encoding == Encoding::ShiftJis;
    plat::CodePageConverter converter("UTF-8", shiftJis ? "CP932" : "EUC-JP-MS");
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto eucByte = [&](std::size_t i) { return i < bytes.size() && at(i) >= 0xA1 && at(i) <= 0xFE; };
    std::string out;
    while (!bytes.empty() && !converter.Append(bytes, out)) {
        converter.Reset();
        out += ZQCodec::kSubstitute;
        std::size_t unit = 1;
        if (shiftJis) {
            const unsigned char lead = at(0);
            const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
            if (isLead && bytes.size() >= 2 && at(1) >= 0x40 && at(1) <= 0xFC && at(1) != 0x7F)
                unit = 2;
        } else if (at(0) == 0x8F) {
            unit = eucByte(1) && eucByte(2) ? 3 : 1;
        } else if (at(0) == 0x8E || eucByte(0)) {
            unit = eucByte(1) ? 2 : 1;
        }
        bytes.remove_prefix(unit);
    }
    return out;
}

TEST(ZQCodecTest, DecodeAnswersAsIconvDoesOnAnyBytes)
{
    std::vector<std::string> inputs;
    // Every byte and every pair of bytes, alone and before ASCII.
    for (int lead = 0; lead < 256; ++lead) {
        inputs.push_back(std::string(1, static_cast<char>(lead)));
        std::string pairs;
        for (int trail = 0; trail < 256; ++trail) {
            pairs += static_cast<char>(lead);
            pairs += static_cast<char>(trail);
            pairs += 'a';
        }
        inputs.push_back(pairs);
    }
    // Three-byte EUC-JP codes and their broken forms, and lead bytes cut
    // short at the end.
    for (int first = 0xA0; first < 256; first += 3)
        for (int second = 0x9F; second < 256; second += 5)
            inputs.push_back(std::string("\x8F") + static_cast<char>(first) + static_cast<char>(second) + "x");
    inputs.insert(inputs.end(), {"a\x8F\xA1", "a\x8F", "\x82", "x\x8E", "\x82\xA0\x81"});
    // Random bytes, and random bytes mostly in the high half.
    std::mt19937 random(4711);
    for (int n = 0; n < 200; ++n) {
        std::string bytes(1 + random() % 300, '\0');
        for (char& c : bytes)
            c = static_cast<char>(n % 2 == 0 ? random() : 0x80 | random());
        inputs.push_back(bytes);
    }
    inputs.push_back(ZQCodec::Encode(Encoding::ShiftJis, kSample));
    inputs.push_back(ZQCodec::Encode(Encoding::EucJp, kSample));
    for (const Encoding encoding : {Encoding::ShiftJis, Encoding::EucJp}) {
        for (const std::string& bytes : inputs)
            ASSERT_EQ(ZQCodec::Decode(encoding, bytes), DecodeWithIconv(encoding, bytes))
                << NameOf(encoding) << " of " << testing::PrintToString(bytes);
    }
}

TEST(ZQCodecTest, EncodeMapsEachEncoding)
{
    struct Row {
        Encoding encoding;
        std::string text;
        std::string bytes;
    };
    const Row rows[] = {
        {Encoding::ShiftJis, "aあｱ～①", "a\x82\xA0\xB1\x81\x60\x87\x40"},
        {Encoding::ShiftJis, "😀é\xFF" "b", "???b"},        // not in CP932, invalid UTF-8
        {Encoding::EucJp, "aあｱ丂～", "a\xA4\xA2\x8E\xB1\x8F\xB0\xA1\xA1\xC1"},
        {Encoding::EucJp, "😀", "?"},
        {Encoding::Jis, "aあｱb", "a\x1B$B$\"\x1B(I1\x1B(Bb"},
        {Encoding::Jis, "あ", "\x1B$B$\"\x1B(B"},
        {Encoding::Jis, "あ\nい", "\x1B$B$\"\x1B(B\n\x1B$B$$\x1B(B"},
        {Encoding::Jis, "\xEE\x80\x80" "a纊", "?a?"},        // user-defined and IBM rows
        {Encoding::Jis, "", ""},
        {Encoding::Utf8, "aあ\xFF", "aあ?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.encoding)) + ": " + row.text);
        EXPECT_EQ(ZQCodec::Encode(row.encoding, row.text), row.bytes);
    }
}

TEST(ZQCodecTest, RoundTripsThroughEveryEncoding)
{
    for (Encoding encoding : {Encoding::ShiftJis, Encoding::EucJp, Encoding::Jis, Encoding::Utf8}) {
        SCOPED_TRACE(NameOf(encoding));
        const std::string sample = encoding == Encoding::Jis ? kSample : kSample + kIbmRows;
        std::string large;
        for (int i = 0; i < 3000; ++i)
            large += sample;
        EXPECT_EQ(ZQCodec::Decode(encoding, ZQCodec::Encode(encoding, sample)), sample);
        EXPECT_EQ(ZQCodec::Decode(encoding, ZQCodec::Encode(encoding, large)), large);
    }
}

TEST(ZQCodecTest, JisAndShiftJisCodesConvertBothWays)
{
    struct Row {
        unsigned jis;
        unsigned shiftJis;
    };
    const Row rows[] = {
        {0x2121, 0x8140}, {0x2422, 0x82A0}, {0x215F, 0x817E}, {0x2160, 0x8180},
        {0x217E, 0x819E}, {0x2221, 0x819F}, {0x5E7E, 0x9FFC}, {0x5F21, 0xE040}, {0x7E7E, 0xEFFC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.jis);
        EXPECT_EQ(ZQCodec::JisToShiftJis(row.jis), row.shiftJis);
        EXPECT_EQ(ZQCodec::ShiftJisToJis(row.shiftJis), row.jis);
    }
    for (unsigned row = 0x21; row <= 0x7E; ++row) {
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            const unsigned jis = (row << 8) | cell;
            ASSERT_EQ(ZQCodec::ShiftJisToJis(ZQCodec::JisToShiftJis(jis)), jis);
        }
    }
    for (unsigned bad : {0x2020u, 0x217Fu, 0x7F21u, 0xA4A2u, 0x12422u, 0u}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ZQCodec::JisToShiftJis(bad), 0u);
    }
    for (unsigned bad : {0x8120u, 0x817Fu, 0x81FDu, 0xA0A0u, 0xF040u, 0x4141u, 0x182A0u}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ZQCodec::ShiftJisToJis(bad), 0u);
    }
}

TEST(ZQCodecTest, DecodeFileTextPrefersUtf8)
{
    struct Row {
        std::string bytes;
        std::string text;
    };
    const Row rows[] = {
        {"a\xE3\x81\x82\n", "aあ\n"},
        {"\xEF\xBB\xBF" "a\n", "a\n"},                 // byte-order mark dropped
        {"\x82\xA0\x82\xA2\n", "あい\n"},              // not UTF-8: CP932
        {"\x8C\xBB\x8D\xDD", "現在"},                   // CP932 that is almost UTF-8-shaped
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ZQCodec::DecodeFileText(row.bytes), row.text);
    }
}

// Each thread keeps converters of its own; threads decoding and encoding
// at once must not disturb each other.
TEST(ZQCodecTest, ConvertsOnManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(6, 0);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([t, &failures] {
            const Encoding encoding = t % 3 == 0 ? Encoding::ShiftJis : t % 3 == 1 ? Encoding::EucJp : Encoding::Jis;
            for (int i = 0; i < 300; ++i) {
                if (ZQCodec::Decode(encoding, ZQCodec::Encode(encoding, kSample)) != kSample)
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

}  // namespace
