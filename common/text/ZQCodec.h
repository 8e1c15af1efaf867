#pragma once
// Conversion between UTF-8, the text of the whole program, and the
// Japanese encodings of files written elsewhere: Shift_JIS as CP932,
// EUC-JP and JIS (ISO-2022-JP). Decoding never fails: every unit that
// cannot be decoded becomes a substitute and the rest of the text survives.
// All functions are thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

class ZQCodec {
public:
    ZQCodec() = delete;

    enum class Encoding { ShiftJis, EucJp, Jis, Utf8 };

    /// U+FFFD REPLACEMENT CHARACTER, the default substitute.
    static constexpr std::string_view kSubstitute = "\xEF\xBF\xBD";

    /// Bytes in `encoding` to UTF-8. Each undecodable unit becomes
    /// `substitute` (pass "" to drop it): a well-formed but unassigned
    /// double-byte code is one unit; a stray byte, a lead byte without a
    /// trail byte and each byte of an invalid UTF-8 sequence are one unit
    /// each, so the ASCII text around them is kept:
    /// (ShiftJis, "\x82\xA0\x81") ⇒ "あ\uFFFD"; (EucJp, "\xA4\xA2") ⇒ "あ".
    /// EUC-JP and Shift_JIS map as CP932 does (～ is U+FF5E, the NEC and
    /// IBM extensions are kept), so a text can go from one to the other.
    /// JIS takes ESC ( B, ESC ( J, ESC $ @, ESC $ B and ESC ( I (half-width
    /// katakana); an unknown escape sequence shows as a substitute.
    static std::string Decode(Encoding encoding, std::string_view bytes, std::string_view substitute = kSubstitute);

    /// UTF-8 to `encoding`. A character the encoding lacks and each byte of
    /// an invalid UTF-8 sequence become "?". JIS output uses ESC $ B for
    /// double-byte characters and ESC ( I for half-width katakana, and
    /// returns to ASCII (ESC ( B) before any ASCII byte and at the end; it
    /// has no codes for the CP932 rows from lead byte 0xF0 on (user-defined
    /// characters, IBM extensions such as 纊), which become "?" as well.
    static std::string Encode(Encoding encoding, std::string_view text);

    static bool IsValidUtf8(std::string_view text);

    /// A text file's bytes as UTF-8: valid UTF-8 is taken as it is, without
    /// a leading byte-order mark; anything else is read as CP932.
    static std::string DecodeFileText(std::string_view bytes);

    /// The two-byte JIS X 0208 code to its Shift_JIS code: 0x2422 ⇒ 0x82A0,
    /// 0x2121 ⇒ 0x8140. 0 unless both bytes lie in 0x21-0x7E.
    static unsigned JisToShiftJis(unsigned jis);

    /// The inverse: 0x82A0 ⇒ 0x2422. 0 for a code that is not a lead byte
    /// 0x81-0x9F or 0xE0-0xEF followed by a trail byte 0x40-0x7E or
    /// 0x80-0xFC (codes from 0xF0 on lie beyond JIS X 0208).
    static unsigned ShiftJisToJis(unsigned shiftJis);
};
