#pragma once
// The document of the built-in text viewer: one file turned into display
// lines of UTF-8 text. Each source line is decoded (Shift_JIS, EUC-JP,
// JIS, UTF-8, or an automatic choice made on the first line that tells
// them apart) and broken into display lines of at most the line width in
// display columns, with tabs expanded to blanks and control characters
// shown in caret notation ("^A"). The work is done in steps, so that the
// viewer shows the first page at once while the rest is prepared.
//
// The model keeps no line's text: only how many display lines there are
// and, for every group of them, where the first one starts (the part of
// the file it was decoded from, with the decoding and the JIS mode the
// part starts in, and where in that part's text). A line is laid out again
// from the file's view when it is read, together with the rest of its
// group, and the groups read last are kept. So memory stays a small part
// of the file whatever it holds, also for a file of nothing but line ends
// (ZQTextViewerLines). Where the file cannot be mapped, the parts are read
// again instead. Should another program cut the file short meanwhile, its
// lost part reads as zero bytes, never as a fault, until the file is
// prepared again.
//
// Line ends are LF, CR LF and a lone CR; in LF CR the CR begins the next
// line. After the whole file has been prepared one more entry follows the
// last line: the end-of-file line, which has no text. An empty file has
// no lines at all.
//
// No user interface; one thread (the viewer's).

#include "viewermodel/ZQTextViewerLines.h"
#include "viewermodel/ZQTextViewerSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZQTextViewerModel {
public:
    /// Decode settings and decodings. A setting is one of the first four;
    /// the automatic choice may also find JIS.
    static constexpr int kDecodeAuto = 0;  ///< as a decoding: not decided yet, read as Shift_JIS
    static constexpr int kDecodeShiftJis = 1;
    static constexpr int kDecodeEucJp = 2;
    static constexpr int kDecodeUtf8 = 3;
    static constexpr int kDecodeJis = 4;

    /// Step ends once it has added this many display lines.
    static constexpr int kLinesPerStep = 256;

    /// The text of a line stays while this many other lines are read.
    static constexpr std::size_t kReadLinesKept = ZQTextViewerLines::kKeptGroups - 1;

    static constexpr int kMaxLineWidth = 1024;
    static constexpr int kMaxTabWidth = 32;

    ZQTextViewerModel() = default;
    virtual ~ZQTextViewerModel() = default;
    ZQTextViewerModel(const ZQTextViewerModel&) = delete;
    ZQTextViewerModel& operator=(const ZQTextViewerModel&) = delete;

    /// Opens `path` (program grammar) and prepares it from the start.
    /// False when the file cannot be opened or is empty; the model is then
    /// done with no lines.
    bool Open(const std::string& path);
    /// Prepares the file again from its start with the current settings.
    void Reset();
    /// Prepares source lines until at least kLinesPerStep display lines
    /// were added or the file is finished.
    void Step();
    /// Steps until the file is finished.
    void StepToEnd();
    /// Stops preparing: the lines so far are all there will be.
    void SetDone() { m_done = true; }
    void Close();

    bool IsDone() const { return m_done; }
    /// The display lines, with the end-of-file line once done. More than
    /// an int holds: a file of 2 GB of line ends has 2^31 lines.
    std::int64_t GetLineCount() const;
    /// The text of display line `index`; empty outside the lines and for
    /// the end-of-file line. Valid until the next Step, Reset or Close, and
    /// while no more than kReadLinesKept other lines are asked for.
    std::string_view GetLine(std::int64_t index) const;
    /// True for the end-of-file line.
    bool IsEndOfFileLine(std::int64_t index) const;
    /// True when the source line ends with display line `index`; false for
    /// a line that wraps into the next (it has reached the line width) and
    /// for the end-of-file line.
    bool EndsSourceLine(std::int64_t index) const;

    /// Clamped to 1..kMaxTabWidth. Takes effect at the next Reset.
    void SetTabSize(int width);
    int GetTabSize() const { return m_tabSize; }
    /// Display columns per line, clamped to 1..kMaxLineWidth. Takes effect
    /// at the next Reset.
    void SetColPerLine(int width);
    int GetColPerLine() const { return m_colPerLine; }
    /// One of kDecodeAuto..kDecodeUtf8; others count as kDecodeAuto. Takes
    /// effect at the next Reset.
    void SetDecodeSetting(int setting);
    int GetDecodeSetting() const { return m_decodeSetting; }
    /// The decoding in use: the setting, or what the automatic choice found
    /// so far (kDecodeAuto while it cannot tell).
    int GetDecoding() const { return m_decoding; }

    /// The decoding that one source line points to: kDecodeUtf8 for valid
    /// UTF-8 with bytes above 0x7F, kDecodeJis for JIS escape sequences in
    /// seven-bit text, else kDecodeShiftJis or kDecodeEucJp by which reading
    /// finds fewer invalid bytes; kDecodeAuto when nothing tells them apart.
    static int GuessDecoding(std::string_view line);

private:
    struct LaidOut {
        std::size_t pos;
        /// The display line has ended: at a line end, or where the sink
        /// stops.
        bool ended;
    };
    /// Where the layout puts what it shows; see LayOut.
    struct FileSink;
    struct GroupSink;
    struct DecodedPart {
        std::size_t part = SIZE_MAX;
        std::string text;
    };

    /// Makes the next part of the file the text to lay out, decoded where
    /// it must be; false at the end of the file.
    bool Decode();
    bool DecodeUndecided();
    void DecodeInto(std::string_view bytes, int decoding);
    /// The text of a part decoded with `decoding` (0: the bytes as they
    /// are) from `mode`, the index of a JIS escape sequence plus 1 (0: none).
    static std::string DecodePart(std::string_view bytes, int decoding, int mode);
    /// The end of the next part to decode: whole lines of at most a block,
    /// or a piece of a longer line.
    std::size_t NextPart();
    /// The end of the first line when it ends within a block, else 0.
    std::size_t FirstLine(std::string_view bytes) const;
    /// The end of the last line that ends within a block, else 0.
    std::size_t WholeLines(std::string_view bytes) const;
    /// The end of the line whose terminator starts at `index`; 0 when that
    /// cannot be known before more bytes are read.
    std::size_t LineEndAfter(std::string_view bytes, std::size_t index) const;
    /// Lays out the text up to the end of one source line; the display
    /// lines started.
    int LayOutLine();
    /// Lays out `text` from `pos`, whose display line has `column` columns
    /// so far, into `sink`: up to the end of the source line, of the text,
    /// or of a display line where the sink stops there.
    template <class Sink>
    LaidOut LayOut(std::string_view text, std::size_t pos, int& column, Sink& sink) const;
    /// The group of lines that holds line `index`, kept or laid out again.
    const ZQTextViewerLines::Group& GroupOf(std::int64_t index) const;
    const ZQTextViewerLines::Group& LayOutGroup(std::int64_t index) const;
    /// The lines before the end-of-file line.
    std::int64_t TextLineCount() const { return m_lines.Count() - (m_closed ? 1 : 0); }
    /// The text of part `part`; valid until the part after the next is
    /// asked for.
    std::string_view PartText(std::size_t part) const;
    /// The mark of a display line that starts at `pos` of the text.
    std::uint64_t MarkAt(std::size_t pos) const;
    void AddPart(std::string_view bytes, int decoding, int mode);
    /// ZQTextWidth's columns of a character, kept for the basic plane: the
    /// width table answers behind a once-only check at every call, and a
    /// text has few distinct characters.
    int ColumnsOf(char32_t code) const;
    void UseFileBytes(std::string_view bytes);
    void UseDecoded();
    void StartDisplayLine(std::size_t pos);
    void Finish();

    int m_tabSize = 4;
    int m_colPerLine = 80;
    int m_decodeSetting = kDecodeAuto;
    int m_decoding = kDecodeAuto;
    bool m_done = true;
    /// The end-of-file line has been added.
    bool m_closed = false;

    ZQTextViewerSource m_source;
    ZQTextViewerLines m_lines;

    /// Text not laid out yet, and how far it has been: the file's own
    /// bytes where they need no decoding, else m_decoded.
    std::string_view m_text;
    std::size_t m_textPos = 0;
    std::string m_decoded;
    /// Columns of the basic plane's characters; 0 where not asked yet.
    static constexpr char32_t kBasicPlane = 0x10000;
    mutable std::unique_ptr<std::uint8_t[]> m_columns;
    bool m_atLineStart = true;
    /// Columns of the display line being written.
    int m_column = 0;
    /// The last JIS escape sequence read: the mode the next block starts in.
    std::string m_jisMode;

    /// The parts of the file laid out, one after the other: where each
    /// starts in the file, how it is decoded and from which JIS mode.
    std::vector<std::uint64_t> m_parts;
    /// Where the last part ends in the file.
    std::uint64_t m_partsEnd = 0;
    /// The last two parts decoded, or read where there is no view, for
    /// laying out again.
    mutable std::array<DecodedPart, 2> m_decodedParts;
    mutable std::size_t m_nextDecoded = 0;
};
