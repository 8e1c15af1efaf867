#include "bench/ZQRatioReporter.h"

#include <algorithm>
#include <cstdio>

void ZQRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
            continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        m_seconds[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
    }
}

double ZQRatioReporter::Median(const std::string& name) const
{
    const auto found = m_seconds.find(name);
    if (found == m_seconds.end() || found->second.empty())
        return 0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

void ZQRatioReporter::PrintRatio(const std::string& what, const std::string& ours, const std::string& baseline,
                                 const std::string& aim) const
{
    const double mine = Median(ours);
    const double base = Median(baseline);
    if (mine <= 0 || base <= 0) {
        std::printf("%s: not measured\n", what.c_str());
        return;
    }
    const std::string aimText = aim.empty() ? std::string() : "; aim: " + aim;
    std::printf("%s: ratio %.2f (%.1f ms vs %.1f ms%s)\n", what.c_str(), mine / base, mine * 1e3, base * 1e3,
                aimText.c_str());
}

void RunInterleaved(int argc, char** argv, ZQRatioReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
