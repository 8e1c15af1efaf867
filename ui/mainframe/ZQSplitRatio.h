#pragma once
// The arithmetic of the main window's splits. Shares are in 1/10000 of
// the split's length; a share outside 0-10000 counts as its nearest end
// wherever it becomes pixels.

#include <utility>

class ZQSplitRatio {
public:
    ZQSplitRatio() = delete;

    /// The two cells' new lengths: the total is both cells plus the part
    /// of the splitter they do not cover (`rest`, not below 0); the first
    /// gets its share of the total, the second what is left of the two
    /// cells, at least `leastSecond`.
    /// (100, 100, 0, 7500, 1) ⇒ (150, 50); (100, 100, 0, 10000, 1) ⇒ (200, 1).
    static std::pair<int, int> Split(int first, int second, int rest, int percent, int leastSecond);

    /// The share of `first` in `total`; a total that is not positive
    /// counts as 1: (150, 200) ⇒ 7500, (5, 0) ⇒ 50000.
    static int ShareOf(int first, int total);

    /// One step (500) up; at exactly 10000 it wraps to 0, above 10000 it
    /// is 10000: 9800 ⇒ 10000, 10000 ⇒ 0.
    static int StepUp(int percent);
    /// One step (500) down; at exactly 0 it wraps to 10000, below 0 it is
    /// 0: 300 ⇒ 0, 0 ⇒ 10000.
    static int StepDown(int percent);

    /// The first file area's share after `pane` became active with the
    /// active pane enlarged: the pane that is smaller gets the larger
    /// share. (0, 3000) ⇒ 7000, (0, 7000) ⇒ 7000, (1, 7000) ⇒ 3000.
    static int Enlarge(int pane, int percent);
};
