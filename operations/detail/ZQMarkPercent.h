#pragma once
// The percent a command body shows: the items processed against the mark
// count, in single precision; 0 without marks.

#include <algorithm>

namespace zqoperations::detail {

/// (1, 3) ⇒ 33; (3, 3) ⇒ 100; (2, 0) ⇒ 0.
inline int MarkPercent(int processed, int marks)
{
    if (marks <= 0)
        return 0;
    return std::min(100, static_cast<int>(static_cast<float>(processed) / static_cast<float>(marks) * 100));
}

}  // namespace zqoperations::detail
