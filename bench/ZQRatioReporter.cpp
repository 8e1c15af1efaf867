#include "bench/ZQRatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

void ZQRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
            continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        Add(name, run.real_accumulated_time / static_cast<double>(run.iterations));
    }
}

void ZQRatioReporter::Add(const std::string& name, double seconds)
{
    if (seconds > 0)
        m_seconds[name].push_back(seconds);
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
    const std::size_t runs = std::min(m_seconds.at(ours).size(), m_seconds.at(baseline).size());
    const std::string aimText = aim.empty() ? std::string() : "; aim: " + aim;
    std::printf("%s: ratio %.2f (%.1f ms vs %.1f ms, medians of %zu%s)\n", what.c_str(), mine / base, mine * 1e3,
                base * 1e3, runs, aimText.c_str());
    std::fflush(stdout);
}

void InitializeInterleaved(int argc, char** argv)
{
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

void RunInterleaved(ZQRatioReporter& reporter)
{
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

double RunFreshProcess(const std::string& flag)
{
    const std::string command = "'/proc/" + std::to_string(::getpid()) + "/exe' " + flag;
    FILE* child = ::popen(command.c_str(), "r");
    double seconds = 0;
    if (child == nullptr || std::fscanf(child, "%lf", &seconds) != 1)
        seconds = 0;
    if (child != nullptr)
        ::pclose(child);
    return seconds;
}

bool IsFreshProcess(int argc, char** argv, const std::string& flag)
{
    return argc == 2 && argv[1] == flag;
}
