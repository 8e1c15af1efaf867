#include "viewermodel/ZQTextViewerModel.h"

#include "common/text/ZQCodec.h"
#include "common/text/ZQTextWidth.h"
#include "platform/UnicodeApi.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

using Model = ZQTextViewerModel;

// Raw bytes decoded at a time once the decoding is known; a line longer
// than this is laid out in pieces, so that no step works on an unbounded
// line.
constexpr std::size_t kMaxBlock = std::size_t{64} << 10;

// A mark: the part of the file, and where its display line starts in the
// part's text (decoded, a part of at most kMaxBlock + 1 bytes takes at
// most three times as many).
constexpr int kMarkPosBits = 20;
constexpr std::uint64_t kMarkPosMask = (std::uint64_t{1} << kMarkPosBits) - 1;
static_assert(3 * (kMaxBlock + 1) + 3 < kMarkPosMask, "a position in a part's text fits its bits");

// A part: where it starts in the file, its decoding and its JIS mode.
constexpr int kPartDecodingShift = 48;
constexpr int kPartModeShift = 52;
constexpr std::uint64_t kPartOffsetMask = (std::uint64_t{1} << kPartDecodingShift) - 1;

constexpr std::string_view kLineEnds = "\r\n";
constexpr char kEsc = '\x1B';

// The JIS escape sequences that switch between its character sets.
constexpr std::array<std::string_view, 5> kJisEscapes = {"\x1B(B", "\x1B(J", "\x1B$@", "\x1B$B", "\x1B(I"};

unsigned char Byte(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

bool IsPrintableAscii(char c)
{
    return c >= 0x20 && c < 0x7F;
}

// The end of the run of printable ASCII from `pos`, at most `limit`:
// eight bytes at a time while none is a control, DEL or above.
std::size_t PrintableRunEnd(std::string_view text, std::size_t pos, std::size_t limit)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (; pos + 8 <= limit; pos += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + pos, sizeof word);
        const std::uint64_t below = (word - 0x20 * kOnes) & ~word & kHighBits;
        const std::uint64_t del = word ^ (0x7F * kOnes);
        const std::uint64_t isDel = (del - kOnes) & ~del & kHighBits;
        const std::uint64_t stops = below | isDel | (word & kHighBits);
        if (stops == 0)
            continue;
        // The lowest marked byte is the first that stops the run (marks
        // after it may be wrong, by a borrow).
        if constexpr (std::endian::native == std::endian::little)
            return pos + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        break;
    }
    while (pos < limit && IsPrintableAscii(text[pos]))
        ++pos;
    return pos;
}

bool IsSevenBit(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The first byte that reads differently in the decodings: a byte above
// 0x7F or an escape.
std::size_t FirstTellingByte(std::string_view bytes)
{
    const auto it = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || c == kEsc;
    });
    return it == bytes.end() ? std::string_view::npos : static_cast<std::size_t>(it - bytes.begin());
}

std::size_t JisEscapeAt(std::string_view bytes, std::size_t index)
{
    for (const std::string_view escape : kJisEscapes)
        if (bytes.substr(index).starts_with(escape))
            return escape.size();
    return 0;
}

bool HasJisDoubleByteEscape(std::string_view line)
{
    return line.find("\x1B$B") != std::string_view::npos || line.find("\x1B$@") != std::string_view::npos ||
           line.find("\x1B(I") != std::string_view::npos;
}

// Invalid bytes of the line read as Shift_JIS. One-byte kana count as
// errors (unless after 0x8E), since in EUC-JP text those bytes abound.
int ShiftJisErrors(std::string_view line)
{
    int errors = 0;
    bool lead = false;
    unsigned char previous = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = Byte(line, i);
        if (lead) {
            if (!((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC)))
                ++errors;
            lead = false;
        } else if (c > 0x7F) {
            if (c >= 0xA1 && c <= 0xDF) {
                if (previous != 0x8E)
                    ++errors;
            } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF)) {
                lead = true;
            } else {
                ++errors;
            }
        }
        previous = c;
    }
    return errors;
}

int EucJpErrors(std::string_view line)
{
    enum class State { kNone, kLead, kKana };
    int errors = 0;
    State state = State::kNone;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = Byte(line, i);
        if (state == State::kLead) {
            if (c < 0xA1 || c > 0xFE)
                ++errors;
            state = State::kNone;
        } else if (state == State::kKana) {
            if (c < 0xA1 || c > 0xDF)
                ++errors;
            state = State::kNone;
        } else if (c > 0x7F) {
            if (c >= 0xA1 && c <= 0xFD)
                state = State::kLead;
            else if (c == 0x8E)
                state = State::kKana;
            else
                ++errors;
        }
    }
    return errors;
}

// Bytes of the character at `index` in `decoding`; `kanji` carries JIS's
// double-byte mode along.
std::size_t CharBytes(std::string_view bytes, std::size_t index, int decoding, bool& kanji)
{
    const unsigned char c = Byte(bytes, index);
    switch (decoding) {
    case Model::kDecodeEucJp:
        return c == 0x8F ? 3 : (c >= 0xA1 || c == 0x8E) ? 2 : 1;
    case Model::kDecodeJis:
        if (const std::size_t escape = JisEscapeAt(bytes, index); escape != 0) {
            kanji = bytes[index + 1] == '$';
            return escape;
        }
        return kanji && c >= 0x21 && c <= 0x7E ? 2 : 1;
    default:  // Shift_JIS, also while undecided
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
    }
}

// Where to cut a line of more than `limit` bytes so that no character is
// split: the last character boundary at or before `limit`.
std::size_t SafeCut(std::string_view bytes, std::size_t limit, int decoding)
{
    if (decoding == Model::kDecodeUtf8) {
        std::size_t cut = limit;
        while (cut > 0 && limit - cut < 3 && (Byte(bytes, cut) & 0xC0) == 0x80)
            --cut;
        return cut > 0 ? cut : limit;
    }
    std::size_t boundary = 0;
    bool kanji = false;
    for (std::size_t i = 0; i <= limit;) {
        boundary = i;
        if (i == limit)
            break;
        i += CharBytes(bytes, i, decoding, kanji);
    }
    return boundary > 0 ? boundary : limit;
}

std::string_view LastJisEscape(std::string_view bytes)
{
    for (std::size_t end = bytes.size(); end > 0;) {
        const std::size_t i = bytes.rfind(kEsc, end - 1);
        if (i == std::string_view::npos)
            break;
        if (const std::size_t length = JisEscapeAt(bytes, i); length != 0)
            return bytes.substr(i, length);
        end = i;
    }
    return {};
}

// Characters that have no picture and take no cell: C1 controls and the
// byte-order mark.
bool IsHidden(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0xFEFF;
}

constexpr std::string_view kBlanks = "                                ";
static_assert(kBlanks.size() == Model::kMaxTabWidth);

// 0x1C-0x1F show as a caret and the CP932 byte 0xA5, the half-width
// middle dot.
constexpr std::string_view kCaretDot = "^\xEF\xBD\xA5";

}  // namespace

bool ZQTextViewerModel::Open(const std::string& path)
{
    Close();
    if (!m_source.Open(path) || m_source.GetSize() == 0) {
        m_source.Close();
        return false;
    }
    Reset();
    return true;
}

void ZQTextViewerModel::Reset()
{
    m_lines.Clear();
    m_closed = false;
    m_done = !m_source.IsOpen();
    m_decoding = m_decodeSetting;
    m_text = {};
    m_textPos = 0;
    m_atLineStart = true;
    m_column = 0;
    m_jisMode.clear();
    m_parts.clear();
    m_parts.shrink_to_fit();
    m_partsEnd = 0;
    m_decodedParts = {};
    m_source.Rewind();
}

void ZQTextViewerModel::Close()
{
    m_source.Close();
    m_lines.Clear();
    m_closed = false;
    m_text = {};
    m_textPos = 0;
    m_decoded.clear();
    m_decoded.shrink_to_fit();
    m_parts.clear();
    m_parts.shrink_to_fit();
    m_decodedParts = {};
    m_done = true;
}

void ZQTextViewerModel::Step()
{
    if (m_done)
        return;
    // The last line may grow.
    m_lines.ForgetKept();
    int added = 0;
    for (;;) {
        if (m_textPos >= m_text.size() && !Decode()) {
            Finish();
            return;
        }
        added += LayOutLine();
        if (m_textPos >= m_text.size() && m_source.AtEnd() && m_source.Available().empty()) {
            Finish();
            return;
        }
        if (added >= kLinesPerStep)
            return;
    }
}

void ZQTextViewerModel::StepToEnd()
{
    while (!m_done)
        Step();
}

std::int64_t ZQTextViewerModel::GetLineCount() const
{
    return m_lines.Count();
}

std::string_view ZQTextViewerModel::GetLine(std::int64_t index) const
{
    if (index < 0 || index >= TextLineCount())
        return {};
    return GroupOf(index).Line(index);
}

bool ZQTextViewerModel::IsEndOfFileLine(std::int64_t index) const
{
    return m_closed && index == GetLineCount() - 1;
}

bool ZQTextViewerModel::EndsSourceLine(std::int64_t index) const
{
    if (index < 0 || index >= TextLineCount())
        return false;
    return !GroupOf(index).Wraps(index);
}

void ZQTextViewerModel::SetTabSize(int width)
{
    m_tabSize = std::clamp(width, 1, kMaxTabWidth);
}

void ZQTextViewerModel::SetColPerLine(int width)
{
    m_colPerLine = std::clamp(width, 1, kMaxLineWidth);
}

void ZQTextViewerModel::SetDecodeSetting(int setting)
{
    m_decodeSetting = setting >= kDecodeAuto && setting <= kDecodeUtf8 ? setting : kDecodeAuto;
}

int ZQTextViewerModel::GuessDecoding(std::string_view line)
{
    if (IsSevenBit(line))
        return HasJisDoubleByteEscape(line) ? kDecodeJis : kDecodeAuto;
    if (ZQCodec::IsValidUtf8(line))
        return kDecodeUtf8;
    const int shiftJis = ShiftJisErrors(line);
    const int eucJp = EucJpErrors(line);
    if (shiftJis == eucJp)
        return kDecodeAuto;
    return eucJp < shiftJis ? kDecodeEucJp : kDecodeShiftJis;
}

bool ZQTextViewerModel::Decode()
{
    m_text = {};
    m_textPos = 0;
    while (m_source.Available().empty())
        if (!m_source.ReadMore())
            return false;
    if (m_decoding == kDecodeAuto)
        return DecodeUndecided();
    const std::size_t end = NextPart();
    DecodeInto(m_source.Available().substr(0, end), m_decoding);
    m_source.Take(end);
    return true;
}

bool ZQTextViewerModel::DecodeUndecided()
{
    const std::size_t end = NextPart();
    const std::string_view bytes = m_source.Available().substr(0, end);
    // Lines that do not tell the decodings apart read as Shift_JIS; they go
    // in one part up to the first line that does, which decides.
    std::size_t undecided = 0;
    bool highBytes = false;
    while (undecided < end) {
        const std::size_t telling = FirstTellingByte(bytes.substr(undecided));
        if (telling == std::string_view::npos) {
            undecided = end;
            break;
        }
        const std::size_t at = undecided + telling;
        const std::size_t lineStart = at == 0 ? 0 : bytes.find_last_of(kLineEnds, at - 1) + 1;
        const std::size_t firstLine = FirstLine(bytes.substr(lineStart));
        const std::size_t lineEnd = firstLine == 0 ? end : lineStart + firstLine;
        const std::string_view line = bytes.substr(lineStart, lineEnd - lineStart);
        const int guess = GuessDecoding(line);
        if (guess != kDecodeAuto && lineStart > 0) {
            undecided = lineStart;
            break;
        }
        if (guess != kDecodeAuto) {
            m_decoding = guess;
            DecodeInto(bytes.substr(0, lineEnd), m_decoding);
            m_source.Take(lineEnd);
            return true;
        }
        highBytes = highBytes || !IsSevenBit(line);
        undecided = lineEnd;
    }
    if (highBytes)
        DecodeInto(bytes.substr(0, undecided), kDecodeShiftJis);
    else
        UseFileBytes(bytes.substr(0, undecided));
    m_source.Take(undecided);
    return true;
}

void ZQTextViewerModel::DecodeInto(std::string_view bytes, int decoding)
{
    switch (decoding) {
    case kDecodeJis: {
        const auto mode = std::find(kJisEscapes.begin(), kJisEscapes.end(), m_jisMode);
        const int modeIndex = mode == kJisEscapes.end() ? 0 : static_cast<int>(mode - kJisEscapes.begin()) + 1;
        AddPart(bytes, kDecodeJis, modeIndex);
        m_decoded = DecodePart(bytes, kDecodeJis, modeIndex);
        if (const std::string_view escape = LastJisEscape(bytes); !escape.empty())
            m_jisMode.assign(escape);
        UseDecoded();
        return;
    }
    case kDecodeUtf8:
        // Laid out as it is: the layout shows each byte of an invalid
        // sequence as a substitute, as decoding would.
        UseFileBytes(bytes);
        return;
    default:
        break;
    }
    // ASCII reads the same in Shift_JIS and EUC-JP: most of a file needs
    // no conversion.
    if (IsSevenBit(bytes)) {
        UseFileBytes(bytes);
        return;
    }
    const int used = decoding == kDecodeEucJp ? kDecodeEucJp : kDecodeShiftJis;
    AddPart(bytes, used, 0);
    m_decoded = DecodePart(bytes, used, 0);
    UseDecoded();
}

std::string ZQTextViewerModel::DecodePart(std::string_view bytes, int decoding, int mode)
{
    switch (decoding) {
    case kDecodeJis:
        return ZQCodec::Decode(ZQCodec::Encoding::Jis,
                               (mode == 0 ? std::string() : std::string(kJisEscapes[mode - 1])) + std::string(bytes));
    case kDecodeEucJp:
        return ZQCodec::Decode(ZQCodec::Encoding::EucJp, bytes);
    case kDecodeShiftJis:
        return ZQCodec::Decode(ZQCodec::Encoding::ShiftJis, bytes);
    default:
        return std::string(bytes);
    }
}

void ZQTextViewerModel::AddPart(std::string_view bytes, int decoding, int mode)
{
    const std::uint64_t offset = m_source.FileOffsetOf(bytes.data());
    m_parts.push_back((offset & kPartOffsetMask) | static_cast<std::uint64_t>(decoding) << kPartDecodingShift |
                      static_cast<std::uint64_t>(mode) << kPartModeShift);
    m_partsEnd = offset + bytes.size();
}

std::size_t ZQTextViewerModel::NextPart()
{
    for (;;) {
        const std::string_view bytes = m_source.Available();
        const std::size_t end = WholeLines(bytes);
        if (end != 0)
            return end;
        if (bytes.size() > kMaxBlock)
            return SafeCut(bytes, kMaxBlock, m_decoding);
        if (m_source.AtEnd() || !m_source.ReadMore())
            return m_source.Available().size();
    }
}

std::size_t ZQTextViewerModel::FirstLine(std::string_view bytes) const
{
    const std::size_t limit = std::min(bytes.size(), kMaxBlock);
    const std::size_t i = bytes.find_first_of(kLineEnds);
    if (i >= limit)
        return 0;
    return LineEndAfter(bytes, i);
}

std::size_t ZQTextViewerModel::WholeLines(std::string_view bytes) const
{
    const std::size_t limit = std::min(bytes.size(), kMaxBlock);
    if (limit == 0)
        return 0;
    for (std::size_t i = bytes.find_last_of(kLineEnds, limit - 1); i != std::string_view::npos;
         i = i > 0 ? bytes.find_last_of(kLineEnds, i - 1) : std::string_view::npos) {
        if (const std::size_t end = LineEndAfter(bytes, i); end != 0)
            return end;
    }
    return 0;
}

std::size_t ZQTextViewerModel::LineEndAfter(std::string_view bytes, std::size_t index) const
{
    if (bytes[index] == '\n')
        return index + 1;
    // A CR ends its line, together with a LF right after it; whether one
    // follows is known only once the next byte has been read.
    if (index + 1 < bytes.size())
        return bytes[index + 1] == '\n' ? index + 2 : index + 1;
    return m_source.AtEnd() ? index + 1 : 0;
}

void ZQTextViewerModel::StartDisplayLine(std::size_t pos)
{
    m_lines.Add(MarkAt(pos));
    m_column = 0;
}

std::uint64_t ZQTextViewerModel::MarkAt(std::size_t pos) const
{
    return static_cast<std::uint64_t>(m_parts.size() - 1) << kMarkPosBits | pos;
}

// Preparing the file: only where display lines start is kept.
struct ZQTextViewerModel::FileSink {
    ZQTextViewerModel& model;
    int lines = 0;

    static void Show(std::size_t /*from*/, std::size_t /*to*/) {}
    static void Append(std::string_view /*bytes*/) {}
    static bool Stopped() { return false; }
    bool Wrap(std::size_t pos)
    {
        model.StartDisplayLine(pos);
        ++lines;
        return true;
    }
};

// Laying out a group of lines again, into the kept group's text. It stops
// after the lines the group has, and once the last of them has all it can
// hold.
struct ZQTextViewerModel::GroupSink {
    ZQTextViewerLines::Group& group;
    std::size_t lines;
    std::string_view text;
    std::size_t lineStart = 0;
    /// The last line has all it can hold.
    bool full = false;

    void Show(std::size_t from, std::size_t to)
    {
        if (from != to)
            Append(text.substr(from, to - from));
    }
    void Append(std::string_view bytes)
    {
        constexpr std::size_t kMost = ZQTextViewerLines::kMaxLineBytes;
        const std::size_t length = group.text.size() - lineStart;
        if (length + bytes.size() >= kMost) {
            bytes = bytes.substr(0, kMost - std::min(length, kMost));
            full = group.ends.size() + 1 == lines;
        }
        group.text.append(bytes);
    }
    bool Stopped() const { return full; }
    bool Wrap(std::size_t /*pos*/) { return EndLine(true); }
    /// Ends the line, which `wraps` into the next or ends its source line;
    /// false when it was the group's last.
    bool EndLine(bool wraps)
    {
        group.ends.push_back(static_cast<std::uint32_t>(group.text.size()));
        group.wraps.push_back(wraps);
        lineStart = group.text.size();
        return group.ends.size() < lines;
    }
    bool Full() const { return group.ends.size() >= lines || full; }
};

int ZQTextViewerModel::LayOutLine()
{
    FileSink sink{*this};
    if (m_atLineStart) {
        sink.Wrap(m_textPos);
        m_atLineStart = false;
    }
    const LaidOut laidOut = LayOut(m_text, m_textPos, m_column, sink);
    m_textPos = laidOut.pos;
    m_atLineStart = laidOut.ended;
    return sink.lines;
}

template <class Sink>
ZQTextViewerModel::LaidOut ZQTextViewerModel::LayOut(std::string_view text, std::size_t pos, int& column,
                                                       Sink& sink) const
{
    // The bytes from `shown` to `pos` show as they are; they go to the line
    // together, when something else must be shown or the line ends.
    std::size_t shown = pos;
    while (pos < text.size()) {
        const unsigned char b = Byte(text, pos);
        if (b == '\n' || b == '\r') {
            sink.Show(shown, pos);
            pos += b == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
            return {pos, true};
        }
        if (IsPrintableAscii(static_cast<char>(b))) {
            const std::size_t most = pos + static_cast<std::size_t>(m_colPerLine - column);
            const std::size_t run = PrintableRunEnd(text, pos + 1, std::min(most, text.size()));
            column += static_cast<int>(run - pos);
            pos = run;
        } else if (b == '\t') {
            sink.Show(shown, pos);
            const int blanks = m_tabSize - column % m_tabSize;
            sink.Append(kBlanks.substr(0, static_cast<std::size_t>(blanks)));
            column += blanks;
            shown = ++pos;
        } else if (b < 0x20) {
            sink.Show(shown, pos);
            // Caret notation: 0x00 is "^@", 0x01 "^A" ... 0x1B "^[".
            if (b >= 0x1C) {
                sink.Append(kCaretDot);
            } else {
                const char caret[] = {'^', static_cast<char>(b + 0x40)};
                sink.Append(std::string_view(caret, 2));
            }
            column += 2;
            shown = ++pos;
        } else if (b == 0x7F) {
            sink.Show(shown, pos);
            shown = ++pos;
        } else {
            const plat::Utf8Char c = plat::DecodeUtf8(text, pos);
            if (!c.valid || IsHidden(c.code)) {
                sink.Show(shown, pos);
                if (!c.valid) {
                    sink.Append(ZQCodec::kSubstitute);
                    column += 1;
                }
                shown = pos + c.length;
            } else {
                column += ColumnsOf(c.code);
            }
            pos += c.length;
        }
        if (column >= m_colPerLine) {
            sink.Show(shown, pos);
            shown = pos;
            if (!sink.Wrap(pos))
                return {pos, true};
            column = 0;
        } else if (sink.Stopped()) {
            return {pos, true};
        }
    }
    sink.Show(shown, pos);
    return {pos, false};
}

const ZQTextViewerLines::Group& ZQTextViewerModel::GroupOf(std::int64_t index) const
{
    if (const ZQTextViewerLines::Group* kept = m_lines.Kept(index))
        return *kept;
    return LayOutGroup(index);
}

const ZQTextViewerLines::Group& ZQTextViewerModel::LayOutGroup(std::int64_t index) const
{
    ZQTextViewerLines::Group& group = m_lines.KeepNew(index);
    const std::int64_t lines = std::min(ZQTextViewerLines::kLinesPerGroup, TextLineCount() - group.first);
    GroupSink sink{group, static_cast<std::size_t>(lines), {}, 0, false};
    const std::uint64_t mark = m_lines.MarkOf(index);
    auto part = static_cast<std::size_t>(mark >> kMarkPosBits);
    auto pos = static_cast<std::size_t>(mark & kMarkPosMask);
    int column = 0;
    // As the file was prepared: a display line may go on into the next part
    // (a long line is laid out in pieces), and a line that ends where its
    // part does is followed by one in the next part.
    while (part < m_parts.size() && !sink.Full()) {
        sink.text = PartText(part);
        const LaidOut laidOut = LayOut(sink.text, std::min(pos, sink.text.size()), column, sink);
        pos = laidOut.pos;
        if (laidOut.ended && !sink.Full()) {
            if (!sink.EndLine(false))
                break;
            column = 0;
            if (pos < sink.text.size())
                continue;
        }
        ++part;
        pos = 0;
    }
    if (group.ends.size() < sink.lines)
        sink.EndLine(false);
    return group;
}

std::string_view ZQTextViewerModel::PartText(std::size_t part) const
{
    const std::uint64_t entry = m_parts[part];
    const int decoding = static_cast<int>(entry >> kPartDecodingShift & 0xF);
    const std::uint64_t start = entry & kPartOffsetMask;
    const std::uint64_t end = part + 1 < m_parts.size() ? m_parts[part + 1] & kPartOffsetMask : m_partsEnd;
    const auto size = static_cast<std::size_t>(end - start);
    const std::string_view view = m_source.View();
    if (decoding == kDecodeAuto && !view.empty())
        return start >= view.size() ? std::string_view() : view.substr(static_cast<std::size_t>(start), size);
    for (const DecodedPart& decoded : m_decodedParts)
        if (decoded.part == part)
            return decoded.text;
    DecodedPart& slot = m_decodedParts[m_nextDecoded];
    m_nextDecoded = (m_nextDecoded + 1) % m_decodedParts.size();
    slot.part = part;
    const std::string_view bytes = m_source.Bytes(start, size, slot.text);
    if (decoding != kDecodeAuto)
        slot.text = DecodePart(bytes, decoding, static_cast<int>(entry >> kPartModeShift & 0xF));
    return slot.text;
}

int ZQTextViewerModel::ColumnsOf(char32_t code) const
{
    if (code >= kBasicPlane)
        return ZQTextWidth::CharColumns(code);
    if (!m_columns)
        m_columns = std::make_unique<std::uint8_t[]>(kBasicPlane);
    std::uint8_t& columns = m_columns[code];
    if (columns == 0)
        columns = static_cast<std::uint8_t>(ZQTextWidth::CharColumns(code));
    return columns;
}

void ZQTextViewerModel::UseFileBytes(std::string_view bytes)
{
    AddPart(bytes, kDecodeAuto, 0);
    m_text = bytes;
}

void ZQTextViewerModel::UseDecoded()
{
    m_text = m_decoded;
}

void ZQTextViewerModel::Finish()
{
    if (m_lines.Count() > 0) {
        // The end-of-file line, which has no text.
        m_lines.Add(0);
        m_closed = true;
    }
    m_done = true;
    m_text = {};
    m_textPos = 0;
}
