#pragma once
// Splits a byte stream into literals and back-references (length,
// distance) for the LZH methods: hash chains over a sliding window, with
// one step of lazy matching. Input comes in pieces; output goes to a sink
// as soon as it is certain.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zqarc {

class LzSink {
public:
    virtual void Literal(std::uint8_t byte) = 0;
    /// `distance` counts back from the current position (1 = the byte before).
    virtual void Match(unsigned length, unsigned distance) = 0;

protected:
    ~LzSink() = default;
};

struct LzParameters {
    unsigned windowBits;  ///< distances stay below 1 << windowBits
    unsigned maxMatch;
    unsigned chainLimit = 128;  ///< candidates looked at per position
    unsigned niceLength = 128;  ///< a match this long ends the search
    unsigned lazyLimit = 16;    ///< no lazy look for matches this long
};

class LzParser {
public:
    static constexpr unsigned kMinMatch = 3;

    explicit LzParser(const LzParameters& parameters);

    void Feed(const std::uint8_t* data, std::size_t size, LzSink& sink);
    void Finish(LzSink& sink);

private:
    void Process(LzSink& sink, bool finishing);
    void Insert(std::size_t position);
    unsigned LongestMatch(std::size_t position, std::size_t available, std::size_t* matchPosition) const;
    void Slide();

    LzParameters m_parameters;
    std::size_t m_windowSize;
    std::size_t m_lookaheadNeed;
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::int32_t> m_head;
    std::vector<std::int32_t> m_prev;
    std::size_t m_position = 0;  ///< next byte to parse
    std::size_t m_end = 0;       ///< bytes held
    std::size_t m_inserted = 0;  ///< positions below this are in the hash chains
    // The match found at the previous position, kept for the lazy decision.
    bool m_pending = false;
    unsigned m_pendingLength = 0;
    std::size_t m_pendingMatch = 0;
};

}  // namespace zqarc
