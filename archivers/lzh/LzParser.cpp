/*
 * Splits buffered input into literals and back-references and hands each decision to an LzSink.
 * Feed appends input to a buffer of two windows plus lookahead, slides it down one window when it
 * is full, and runs Process, which parses only while at least maxMatch + 2 bytes lie ahead; Finish
 * parses what is left. Hash chains link each position to the previous one with the same three-byte
 * hash: m_head holds one head per hash, and m_prev holds one link per position modulo the window.
 * Each position's best match stays pending for one step and goes out only when the next position
 * finds nothing longer.
 */
#include "archivers/lzh/LzParser.h"

#include <algorithm>
#include <cstring>

namespace zqarc {
namespace {

constexpr unsigned kHashBits = 15;
constexpr std::int32_t kNone = -1;

unsigned Hash(const std::uint8_t* bytes)
{
    const unsigned value = static_cast<unsigned>(bytes[0]) << 16 | static_cast<unsigned>(bytes[1]) << 8 | bytes[2];
    // Multiplies the three bytes packed into 24 bits and keeps the top kHashBits bits, so every
    // result indexes one of m_head's 32768 slots.
    return (value * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

LzParser::LzParser(const LzParameters& parameters)
    : m_parameters(parameters),
      m_windowSize(std::size_t{1} << parameters.windowBits),
      m_lookaheadNeed(parameters.maxMatch + 2),
      m_buffer(2 * m_windowSize + m_lookaheadNeed),
      m_head(std::size_t{1} << kHashBits, kNone),
      m_prev(m_windowSize, kNone)
{
    // The clamp lets LongestMatch's early stop on niceLength be reached even when niceLength
    // exceeds maxMatch.
    m_parameters.niceLength = std::min(m_parameters.niceLength, m_parameters.maxMatch);
}

void LzParser::Feed(const std::uint8_t* data, std::size_t size, LzSink& sink)
{
    while (size > 0) {
        // Only a full buffer slides. Process has then left fewer than m_lookaheadNeed bytes
        // unparsed, so m_position lies past the window that is dropped.
        if (m_end == m_buffer.size())
            Slide();
        const std::size_t take = std::min(size, m_buffer.size() - m_end);
        std::memcpy(m_buffer.data() + m_end, data, take);
        m_end += take;
        data += take;
        size -= take;
        Process(sink, false);
    }
}

void LzParser::Finish(LzSink& sink)
{
    Process(sink, true);
    // After a finishing Process the parser has reached m_end, so a pending position left here had
    // fewer than kMinMatch bytes ahead and its length is 0; it goes out as a literal.
    if (m_pending) {
        sink.Literal(m_buffer[m_position - 1]);
        m_pending = false;
    }
}

void LzParser::Slide()
{
    // Only the last window's worth of history can still be referred to.
    const std::size_t shift = m_windowSize;
    // With m_end at 2 * window + lookahead, this keeps the last window + lookahead bytes.
    std::memmove(m_buffer.data(), m_buffer.data() + shift, m_end - shift);
    m_end -= shift;
    m_position -= shift;
    m_inserted -= shift;
    m_pendingMatch = m_pendingMatch >= shift ? m_pendingMatch - shift : 0;
    const auto rebase = [shift](std::int32_t& entry) {
        // Chain entries that point into the dropped window become kNone, so every chain ends at
        // the new buffer start.
        entry = entry >= static_cast<std::int32_t>(shift) ? entry - static_cast<std::int32_t>(shift) : kNone;
    };
    std::for_each(m_head.begin(), m_head.end(), rebase);
    std::for_each(m_prev.begin(), m_prev.end(), rebase);
}

void LzParser::Insert(std::size_t position)
{
    // A position with fewer than kMinMatch bytes held cannot be hashed, so it stays out of the
    // chains.
    if (position + kMinMatch > m_end)
        return;
    const unsigned hash = Hash(m_buffer.data() + position);
    // The old head moves into this position's m_prev slot. Slots are reused modulo the window,
    // which is why LongestMatch checks each candidate's range.
    m_prev[position & (m_windowSize - 1)] = m_head[hash];
    m_head[hash] = static_cast<std::int32_t>(position);
}

unsigned LzParser::LongestMatch(std::size_t position, std::size_t available, std::size_t* matchPosition) const
{
    const unsigned limit = static_cast<unsigned>(std::min<std::size_t>(available, m_parameters.maxMatch));
    if (limit < kMinMatch)
        return 0;
    const std::uint8_t* current = m_buffer.data() + position;
    // Keeps every distance at or below window - 1. For example, a window of 8192 and a position of
    // 10000 give a lowest of 1809.
    const std::size_t lowest = position > m_windowSize - 1 ? position - (m_windowSize - 1) : 0;
    unsigned best = 0;
    // Process inserts the position first, so its m_prev slot holds the previous position with the
    // same hash, not the position itself.
    std::int32_t candidate = m_prev[position & (m_windowSize - 1)];
    for (unsigned chain = m_parameters.chainLimit; candidate != kNone && chain > 0; --chain) {
        const auto at = static_cast<std::size_t>(candidate);
        // A candidate below the window, or one at or past the position because its slot was
        // reused, ends the search.
        if (at < lowest || at >= position)
            break;
        const std::uint8_t* earlier = m_buffer.data() + at;
        // The byte at offset best is tested first: a candidate that differs there cannot beat the
        // current best.
        if (earlier[best] == current[best] && earlier[0] == current[0]) {
            unsigned length = 0;
            while (length < limit && earlier[length] == current[length])
                ++length;
            if (length > best) {
                best = length;
                *matchPosition = at;
                if (length >= m_parameters.niceLength || length >= limit)
                    break;
            }
        }
        candidate = m_prev[at & (m_windowSize - 1)];
    }
    return best >= kMinMatch ? best : 0;
}

void LzParser::Process(LzSink& sink, bool finishing)
{
    while (m_position < m_end && (finishing || m_end - m_position >= m_lookaheadNeed)) {
        const std::size_t available = m_end - m_position;
        Insert(m_position);
        m_inserted = m_position + 1;
        std::size_t matchAt = 0;
        unsigned length = 0;
        // A pending match of lazyLimit or more is taken without a search; length stays 0, so the
        // check below keeps that match.
        if (!m_pending || m_pendingLength < m_parameters.lazyLimit)
            length = LongestMatch(m_position, available, &matchAt);
        // For example, a pending length of 5 against a current length of 4 sends the 5-byte match
        // starting one byte back and resumes parsing 4 bytes past the current position.
        if (m_pending && m_pendingLength >= kMinMatch && length <= m_pendingLength) {
            // The match found one byte back wins: emit it and skip its bytes.
            const std::size_t start = m_position - 1;
            sink.Match(m_pendingLength, static_cast<unsigned>(start - m_pendingMatch));
            const std::size_t end = start + m_pendingLength;
            // The current position was inserted above, so insertion resumes at the next one, and
            // every byte the match covers gets into the chains.
            for (std::size_t at = m_position + 1; at < end; ++at)
                Insert(at);
            m_position = end;
            m_inserted = end;
            m_pending = false;
            continue;
        }
        // A pending position that lost, or that had no match of kMinMatch, goes out as a literal
        // before the current position becomes pending.
        if (m_pending)
            sink.Literal(m_buffer[m_position - 1]);
        m_pending = true;
        m_pendingLength = length;
        m_pendingMatch = matchAt;
        ++m_position;
    }
}

}  // namespace zqarc
