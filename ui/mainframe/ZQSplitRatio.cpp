/*
 * Turns split shares in 1/10000 units into pixel lengths and back, widening to long long so that a
 * pixel total times 10000 cannot overflow int.
 */
#include "ui/mainframe/ZQSplitRatio.h"

#include <algorithm>

namespace {

constexpr int kWhole = 10000;
constexpr int kStep = 500;

}  // namespace

std::pair<int, int> ZQSplitRatio::Split(int first, int second, int rest, int percent, int leastSecond)
{
    const long long cells = static_cast<long long>(first) + second;
    const long long total = cells + std::max(rest, 0);
    const long long share = std::clamp(percent, 0, kWhole);
    // (100, 100, 0, 7500, 1): total 200, first 150, second max(1, 50) = 50; at 10000 the second
    // becomes max(1, 0) = 1, so the pair can exceed the two cells.
    const long long newFirst = total * share / kWhole;
    const long long newSecond = std::max<long long>(leastSecond, cells - newFirst);
    return {static_cast<int>(newFirst), static_cast<int>(newSecond)};
}

int ZQSplitRatio::ShareOf(int first, int total)
{
    return static_cast<int>(static_cast<long long>(first) * kWhole / (total > 0 ? total : 1));
}

int ZQSplitRatio::StepUp(int percent)
{
    // Only exactly 10000 wraps; any larger value is clamped to 10000 by the min below.
    if (percent == kWhole)
        return 0;
    return std::min(percent + kStep, kWhole);
}

int ZQSplitRatio::StepDown(int percent)
{
    if (percent == 0)
        return kWhole;
    return std::max(percent - kStep, 0);
}

int ZQSplitRatio::Enlarge(int pane, int percent)
{
    if ((pane == 1 && percent > kWhole / 2) || (pane == 0 && percent < kWhole / 2))
        return kWhole - percent;
    return percent;
}
