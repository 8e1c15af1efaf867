#pragma once
// The display lines of the text viewer, by where they start: the number of
// lines, and for the first line of every group of kLinesPerGroup a mark,
// the model's own number from which it lays that line out again together
// with the rest of its group. The other lines are found from the file when
// they are read. So the lines cost 8 bytes a group, whatever they hold: a
// file of nothing but line ends takes an eighth of its size, ordinary text
// a few thousandths.
//
// The text of the groups laid out last is kept, so that lines read in a
// row (painting, a search) cost one layout a group.
//
// A value owned by its model; one thread.

#include <array>
#include <cstddef>
#include <deque>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZQTextViewerLines {
public:
    static constexpr std::int64_t kLinesPerGroup = 64;
    static constexpr std::size_t kKeptGroups = 8;
    /// The most bytes of one line; what goes beyond is dropped.
    static constexpr std::size_t kMaxLineBytes = (std::size_t{1} << 15) - 2;

    /// The text of a group's lines laid out again: back to back, with where
    /// each ends and whether it wraps into the next. Lines after the last
    /// end read as empty lines that end their source line.
    struct Group {
        /// The group's first line; -1 while it holds none.
        std::int64_t first = -1;
        /// When it was last read, counted in reads; 0: never.
        std::uint64_t read = 0;
        std::string text;
        std::vector<std::uint32_t> ends;
        std::vector<bool> wraps;

        std::string_view Line(std::int64_t index) const;
        bool Wraps(std::int64_t index) const;
    };

    /// Drops every line and every kept group.
    void Clear();
    /// Adds a line that starts where `mark` says.
    void Add(std::uint64_t mark)
    {
        if (m_count % kLinesPerGroup == 0)
            m_marks.push_back(mark);
        ++m_count;
    }
    std::int64_t Count() const { return m_count; }
    /// The mark of the first line of the group that holds `line`.
    std::uint64_t MarkOf(std::int64_t line) const { return m_marks[static_cast<std::size_t>(line / kLinesPerGroup)]; }

    /// The kept group that holds `line`, or null.
    const Group* Kept(std::int64_t line) const;
    /// An empty group for the lines of the group of `line`, to be laid out
    /// into: the one read least recently goes.
    Group& KeepNew(std::int64_t line) const;
    /// Forgets the kept groups (the lines they hold may change).
    void ForgetKept() const;

private:
    /// In blocks, not one array: growing never holds the old marks and
    /// the new at once.
    std::deque<std::uint64_t> m_marks;
    std::int64_t m_count = 0;
    mutable std::array<Group, kKeptGroups> m_kept;
    mutable std::uint64_t m_reads = 0;
    /// The slot read last: most reads ask for it again.
    mutable std::size_t m_last = 0;
};
